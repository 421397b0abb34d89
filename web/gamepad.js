// The browser's game controllers (the Gamepad API in its standard mapping),
// read at every animation frame, before its frames, whether plugged in
// before the page or during play; each pad's state goes to the shell at a
// change, which turns it into the frame's controls (shell/session/gamepad.h).
(function () {
  'use strict';

  const page = Module.kravoltPage;

  // The PadButton bits of shell/session/gamepad.h by the standard mapping's buttons.
  const BUTTONS = [
    [0, 1 << 0],   // A: fire
    [1, 1 << 1],   // B: shield
    [2, 1 << 2],   // X: smartbomb
    [3, 1 << 3],   // Y: smartbomb
    [8, 1 << 4],   // Back / Select: new game
    [9, 1 << 5],   // Start: pause
    [12, 1 << 6],  // D-pad up: thrust
    [13, 1 << 7],  // D-pad down: reverse thrust
    [14, 1 << 8],  // D-pad left: spin left
    [15, 1 << 9],  // D-pad right: spin right
  ];
  const AXIS_MAX = 32767;
  const LEFT_TRIGGER = 6, RIGHT_TRIGGER = 7;

  let slots = 0;     // the pads' slots; the touch controls have the last
  let sent = [];     // the state each slot was last given, or null

  const scaled = (v, low) => Math.max(low, Math.min(AXIS_MAX, Math.round((Number(v) || 0) * AXIS_MAX)));

  function stateOf(pad) {
    let buttons = 0;
    // (No destructuring in the loop's head: the build's optimiser loses it.)
    for (const b of BUTTONS)
      if (pad.buttons[b[0]] && pad.buttons[b[0]].pressed)
        buttons |= b[1];
    const trigger = (i) => (pad.buttons[i] ? scaled(pad.buttons[i].value, 0) : 0);
    return [buttons, scaled(pad.axes[0], -AXIS_MAX - 1), trigger(LEFT_TRIGGER), trigger(RIGHT_TRIGGER)];
  }

  function poll() {
    if (!navigator.getGamepads || !page.hasKeyboard() || page.boxOpen())
      return;
    let pads;
    try {
      pads = navigator.getGamepads();
    } catch (e) {
      return;  // refused, as without a secure context
    }
    for (let i = 0; i < slots; i++) {
      const pad = pads[i];
      if (!pad || !pad.connected) {
        if (sent[i])
          page.call('WebPadGone', i);
        sent[i] = null;
        continue;
      }
      const state = stateOf(pad);
      if (!sent[i] || state.some((v, k) => v !== sent[i][k])) {
        page.call('WebSetPad', i, ...state);
        sent[i] = state;
      }
    }
  }

  page.starts.push(() => {
    slots = page.call('WebPadSlots') - 1;
    sent = new Array(slots).fill(null);
    page.beforeFrames.push(poll);
    // The shell let every pad go with the keyboard: tell it again.
    page.keysChanged.push(() => sent.fill(null));
    window.addEventListener('gamepaddisconnected', (event) => {
      const i = event.gamepad.index;
      if (i < slots && sent[i]) {
        page.call('WebPadGone', i);
        sent[i] = null;
      }
    });
  });
})();
