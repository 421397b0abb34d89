// Who has the keys on the page: the game, wherever the focus is, unless a
// box of the page is open (the game then stands still behind it) or the
// focus is in a text field; and whether the page has the keyboard at all
// (the window in front and shown), which the shell is told.
(function () {
  'use strict';

  const page = Module.kravoltPage;
  let boxOpen = false;
  let inFront = null;  // what the shell was last told
  let focused = null;  // whether the game has the keys

  function inTextField() {
    const e = document.activeElement;
    if (!e)
      return false;
    if (e.isContentEditable || e.tagName === 'TEXTAREA' || e.tagName === 'SELECT')
      return true;
    return e.tagName === 'INPUT' && !['button', 'checkbox', 'color', 'file', 'radio', 'range',
      'reset', 'submit'].includes(e.type);
  }

  // Every dialog of the page is a box, whoever opened it.
  function anyBoxOpen() {
    return document.querySelector('dialog[open]') !== null;
  }

  function update() {
    const open = anyBoxOpen();
    if (open !== boxOpen) {
      boxOpen = open;
      page.call('WebHold', open ? 1 : 0);
      if (!open)
        page.focusGame();
    }
    // A box of the page's own is not a lost focus: it holds the game, and
    // only the page going behind another window or tab pauses it.
    const front = document.visibilityState === 'visible' && document.hasFocus();
    if (front !== inFront) {
      inFront = front;
      page.call('WebFocusChanged', front ? 1 : 0);
    }
    const now = front && !boxOpen;
    if (now !== focused) {
      focused = now;
      for (const f of page.keysChanged)
        f(now);
    }
  }

  page.keysChanged = [];
  page.hasKeyboard = () => focused === true;
  page.boxOpen = () => boxOpen;

  // Asked by the module at every key going down and up.
  Module.kravoltGameHasKeys = () => !boxOpen && !inTextField();

  page.starts.push(() => {
    new MutationObserver(update).observe(document.body,
      { subtree: true, childList: true, attributes: true, attributeFilter: ['open'] });
    window.addEventListener('focus', update);
    window.addEventListener('blur', update);
    document.addEventListener('visibilitychange', update);
    page.beforeFrames.push(update);

    // A button pressed with the mouse or a finger does not take the focus,
    // so that it never keeps Space or Enter; and after any click outside a
    // box the canvas has it again.
    document.addEventListener('mousedown', (event) => {
      if (event.target.closest('button') && !event.target.closest('dialog'))
        event.preventDefault();
    });
    document.addEventListener('click', () => {
      if (!anyBoxOpen() && !inTextField())
        page.focusGame();
    });
    update();
  });
})();
