// The Help box and the bar's hint: the keys as they are bound now (the
// player may have changed the ship's in the settings), the page's buttons,
// the game controller and the touch controls; then the settings as the
// page keeps them.
(function () {
  'use strict';

  const page = Module.kravoltPage;

  function text(which) {
    return UTF8ToString(page.call('WebPageHelp', which)).replace(/\r/g, '');
  }

  // A key as the player reads it, as the settings panel names it.
  const keyName = (vk) => (vk > 0 ? UTF8ToString(page.call('WebKeyLabel', vk)) : 'no key');

  // The KeyBindings order: shield, clockwise, counter-clockwise, thrust,
  // reverse thrust, fire, smartbomb.
  const bound = () => [0, 1, 2, 3, 4, 5, 6].map((c) => page.call('WebKeyBinding', c));
  const ARROWS = [37, 39, 40, 38];  // left, right, down, up: the default turns and thrusts

  const entry = (keys, does) => `    ${keys} ${'.'.repeat(Math.max(3, 26 - keys.length))} ${does}`;

  function keysHelp() {
    const k = bound().map((vk) => (vk === 32 ? 'Space Bar' : keyName(vk)));
    const notes = text(1);
    return ['The following keys control your ship:', '',
      entry(`${k[1]}, ${k[2]}`, 'spin left or right'),
      entry(`${k[3]}, ${k[4]}`, 'forward or reverse thrust'),
      entry(k[5], 'fire!'),
      entry(k[0], 'shields'),
      entry(k[6], 'smartbomb'), '',
      'The following keys control the game:', '',
      entry('Esc', 'pause (again to go on)'),
      entry('F1-F12', 'restart game at level 1-12'),
      entry('-,+', 'shrink or expand all objects'),
      entry('n, N', 'restore object size to normal'),
      entry('Alt+Enter', 'fullscreen, and back'), '',
      'The ship\'s keys can be changed with the Settings button above the game.', '',
      notes.slice(notes.indexOf('Note:'))].join('\n');
  }

  function hint(keys) {
    const k = keys.map(keyName);
    const turns = ARROWS.every((vk, i) => keys[i + 1] === vk) ? 'Arrows turn and thrust'
      : `${k[1]} and ${k[2]} turn, ${k[3]} and ${k[4]} thrust`;
    return `${turns}, ${k[5]} fires, ${k[0]} shields, ${k[6]} smartbomb; ` +
      'F1\u2013F12 level, + \u2212 n size, Esc pause, Alt+Enter fullscreen';
  }

  // The bindings change when the game starts again from saved settings.
  let hinted = '';
  function showHint() {
    const keys = bound();
    if (keys.join() === hinted)
      return;
    hinted = keys.join();
    document.getElementById('hint').textContent = hint(keys);
  }

  function showHelp() {
    const box = document.getElementById('help-box');
    const caption = document.getElementById('help-caption');
    const body = document.getElementById('help-text');
    const next = document.getElementById('help-next');
    caption.textContent = text(0);
    body.textContent = [keysHelp(), text(2), text(3), text(4)].join('\n\n');
    next.hidden = false;
    next.onclick = (event) => {
      event.preventDefault();
      caption.textContent = text(5);
      body.textContent = text(6);
      body.parentElement.scrollTop = 0;
      next.hidden = true;
      document.getElementById('help-ok').focus();
    };
    box.showModal();
    box.scrollTop = 0;
  }

  page.starts.push(() => {
    document.getElementById('help').onclick = showHelp;
    showHint();
    page.beforeFrames.push(showHint);
  });
})();
