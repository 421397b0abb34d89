// Fullscreen: the Fullscreen button and Alt+Enter put the field (with the
// strip and the touch controls) on the whole screen, again to leave; the
// canvas is laid out afresh either way, the strip at a whole factor. What
// the bar would tell meanwhile goes over the field: the high score at the
// strip's end, the message at the foot, the notes with it.
(function () {
  'use strict';

  const page = Module.kravoltPage;

  const full = () => document.fullscreenElement === page.stage;

  function toggle() {
    if (full()) {
      document.exitFullscreen().catch(() => {});
    } else if (page.stage.requestFullscreen) {
      page.stage.requestFullscreen({ navigationUI: 'hide' }).catch((e) => {
        page.showMessage(`Fullscreen was refused: ${e.message}`);
      });
    } else {
      page.showMessage('This browser has no fullscreen for pages.');
    }
  }

  const message = document.getElementById('message');
  const hint = document.getElementById('hint');

  function carry(into) {
    if (into) {
      page.stage.appendChild(message);
    } else if (message.parentNode !== hint.parentNode) {
      hint.parentNode.insertBefore(message, hint);
    }
    const notes = document.getElementById('notes');
    if (notes)
      (into ? page.stage : document.body).appendChild(notes);
    page.call('WebShowHighScore', into ? 1 : 0);
  }

  page.starts.push(() => {
    const button = document.getElementById('fullscreen');
    button.onclick = toggle;
    document.addEventListener('keydown', (event) => {
      if (event.altKey && !event.ctrlKey && !event.metaKey && event.code === 'Enter' &&
          !event.repeat && !page.boxOpen()) {
        event.preventDefault();
        toggle();
      }
    });
    document.addEventListener('fullscreenchange', () => {
      button.setAttribute('aria-pressed', full() ? 'true' : 'false');
      button.textContent = full() ? 'Leave fullscreen' : 'Fullscreen';
      carry(full());
      page.relayout();
      page.focusGame();
    });
  });
})();
