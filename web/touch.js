// The touch controls: on a touch screen, buttons over the corners of the
// field that play as a game controller of their own (the shell's last pad
// slot), each held while a finger is on it, as many at once as there are
// fingers; and the size keys' two, so that a small screen can bring the
// objects up close. The field shows through them. Shown only where there
// is touch.
(function () {
  'use strict';

  const page = Module.kravoltPage;

  // Label, PadButton bit (shell/session/gamepad.h) or the size key's
  // character, corner, text, grid row and column: turning and thrust under
  // the left thumb, the weapons under the right, the pause and the size at
  // the top.
  const CONTROLS = [
    ['Thrust', 1 << 6, 'left', 'Thrust', '1', '1'],
    ['Reverse thrust', 1 << 7, 'left', 'Reverse', '1', '2'],
    ['Spin left', 1 << 8, 'left', 'Left', '2', '1'],
    ['Spin right', 1 << 9, 'left', 'Right', '2', '2'],
    ['Smartbomb', 1 << 2, 'right', 'Bomb', '1', '1'],
    ['Shield', 1 << 1, 'right', 'Shield', '1', '2'],
    ['Fire', 1 << 0, 'right', 'Fire', '2', 'wide'],
    ['Smaller objects', '-', 'top', '\u2212', '1', '1'],
    ['Larger objects', '+', 'top', '+', '1', '2'],
    ['Pause', 1 << 5, 'top', 'Pause', '1', '3'],
  ];

  let slot = -1;
  let layer = null;
  let held = 0;       // the bits the fingers hold now
  let sentBits = -1;  // what the shell was last given
  const fingers = new Map();  // pointerId: the bit it holds

  function send() {
    held = 0;
    for (const bit of fingers.values())
      held |= bit;
    if (held !== sentBits) {
      page.call('WebSetPad', slot, held, 0, 0, 0);
      sentBits = held;
    }
    for (const b of layer.querySelectorAll('button[data-bit]'))
      b.classList.toggle('held', (held & Number(b.dataset.bit)) !== 0);
  }

  function press(event) {
    event.preventDefault();
    const b = event.currentTarget;
    if (b.dataset.key) {
      // A size key is a press, as typed: it starts the game again at the new size.
      page.call('WebTypeChar', b.dataset.key.charCodeAt(0));
      return;
    }
    try {
      b.setPointerCapture(event.pointerId);
    } catch (e) {
      // a pointer already gone
    }
    fingers.set(event.pointerId, Number(b.dataset.bit));
    send();
  }

  function release(event) {
    if (fingers.delete(event.pointerId))
      send();
  }

  function build() {
    layer = document.createElement('div');
    layer.id = 'touch-controls';
    layer.hidden = true;
    for (const corner of ['left', 'right', 'top']) {
      const group = document.createElement('div');
      group.className = `touch-${corner}`;
      layer.append(group);
    }
    CONTROLS.forEach(([label, bit, corner, text, row, column]) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = text;
      if (typeof bit === 'string')
        b.dataset.key = bit;
      else
        b.dataset.bit = String(bit);
      b.setAttribute('aria-label', label);
      b.style.gridRow = row;
      if (column === 'wide')
        b.className = 'wide';  // both columns where the screen has room (index.html)
      else
        b.style.gridColumn = column;
      b.addEventListener('pointerdown', press);
      for (const end of ['pointerup', 'pointercancel', 'lostpointercapture'])
        b.addEventListener(end, release);
      b.addEventListener('contextmenu', (event) => event.preventDefault());
      layer.querySelector(`.touch-${corner}`).append(b);
    });
    page.stage.append(layer);
  }

  function show() {
    layer.hidden = false;
  }

  const touchScreen = () => window.matchMedia('(any-pointer: coarse)').matches ||
    navigator.maxTouchPoints > 0 || 'ontouchstart' in window;

  page.starts.push(() => {
    slot = page.call('WebPadSlots') - 1;
    build();
    if (touchScreen())
      show();
    // A screen found to be touched later shows them from then on.
    window.matchMedia('(any-pointer: coarse)').addEventListener('change', () => touchScreen() && show());
    document.addEventListener('pointerdown', (event) => event.pointerType === 'touch' && show(),
      { capture: true, passive: true });
    // The shell let go of every pad with the keyboard: so do the fingers.
    page.keysChanged.push((has) => {
      if (!has) {
        fingers.clear();
        sentBits = 0;
        send();
      }
    });
  });
})();
