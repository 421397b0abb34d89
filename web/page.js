// The page's side of the browser build, run before the game's module: the
// canvas's size, the buttons, the settings in local storage (web/storage.js),
// replays in and out, a game that fails, and window.kravolt, the page's view
// of the game for its tests.
(function () {
  'use strict';

  const params = new URLSearchParams(window.location.search);
  // The runner's state line of every frame, for comparing a game with its
  // replay in kravolt-sim: only when asked for, as an hour of play would be
  // some tens of megabytes of them.
  const keepStateLines = params.has('state-lines');

  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const context = canvas.getContext('2d', { alpha: false });
  const message = document.getElementById('message');

  let ready = false;
  let watching = false;    // a replay plays: not the player's game
  let playerSettings = ''; // the settings as saved before a replay began
  let lastLine = '';
  let shown = null;        // the canvas size the shell was last told
  let failure = '';        // what stopped the game, once something has
  const lines = [];

  function call(name, ...args) {
    return Module['_' + name](...args);
  }

  // Runs f with text copied into the module's memory as (pointer, length).
  function withText(text, f) {
    const length = lengthBytesUTF8(text);
    const pointer = call('malloc', length + 1);
    try {
      stringToUTF8(text, pointer, length + 1);
      return f(pointer, length);
    } finally {
      call('free', pointer);
    }
  }

  // Storage refused gives the defaults, as an unreadable file does; the
  // player is told that nothing will be kept.
  function readStoredSettings() {
    return kravoltStorage.read();
  }

  function tellRefusedStorage() {
    if (kravoltStorage.refusal())
      kravoltNotes.show('storage', 'This browser does not let the page keep anything (' +
        kravoltStorage.refusal() + '): the settings and the high score will not be kept ' +
        'when the page is closed.');
  }

  function storeSettings(text) {
    if (!kravoltStorage.write(text))
      tellRefusedStorage();
  }

  // The settings as read at start: every line the game understood counts;
  // the others are told beside the game, and the text as it was is kept.
  function loadStoredSettings() {
    const stored = readStoredSettings();
    kravoltStorage.probe();
    withText(stored, (p, n) => call('WebLoadSettings', p, n));
    if (!call('WebSettingsGood')) {
      const kept = kravoltStorage.keep(stored);
      const notice = withText(kept, (p) => UTF8ToString(call('WebSettingsNotice', p)));
      kravoltNotes.show('settings', notice);
    }
    tellRefusedStorage();
  }

  // Anything that stops the game's module (a fault, memory refused) is
  // told in the bar; the module cannot be trusted after it, so New Game
  // starts the page afresh, and nothing more is saved from it.
  function fail(error) {
    if (failure)
      return;
    failure = (error && error.message) || String(error) || 'an error';
    showMessage('The game stopped (' + failure + '). New Game starts it again.');
  }
  window.addEventListener('error', (event) => {
    // The game's own script and module: kravolt.js holds them both.
    if (event.error instanceof WebAssembly.RuntimeError || /kravolt\.js$/.test(event.filename || ''))
      fail(event.error || event.message);
  });
  Module.onAbort = fail;

  // The settings to store, saved over what the storage holds now (another
  // page of the game may have saved since this one read it).
  function savedSettings() {
    return withText(readStoredSettings(), (p, n) => UTF8ToString(call('WebSaveSettings', p, n)));
  }

  // The save at exit. A replay's high score is not the player's.
  function saveSettings() {
    if (!ready || watching || failure)
      return;
    storeSettings(savedSettings());
  }

  function showMessage(text) {
    message.textContent = text;
    message.style.display = text ? 'block' : 'none';
  }

  // The canvas fills the stage below the buttons in device pixels, so that
  // the field's pixels are the screen's; the strip scales by whole factors.
  // A watched replay is drawn into the same canvas, its field fitted in:
  // never a canvas of the size its file names.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.max(1, Math.floor(ratio));
    const strip = call('WebStripHeight', scale);
    const width = Math.max(1, Math.floor(stage.clientWidth * ratio));
    const height = Math.max(strip + 1, Math.floor(stage.clientHeight * ratio));
    canvas.style.width = width / ratio + 'px';
    canvas.style.height = height / ratio + 'px';
    return { width, height, scale, fieldHeight: height - strip };
  }

  function relayout() {
    const view = layout();
    call('WebResize', view.width, view.height, view.scale);
    return view;
  }

  function seed() {
    return Date.now() >>> 0;  // as the millisecond tick count seeds it
  }

  function startGame() {
    const view = relayout();
    lines.length = 0;
    call('WebStartGame', seed(), view.width, view.fieldHeight);
  }

  // The shell's picture, straight from the module's memory.
  let image = null;
  let imagePointer = 0;
  Module.kravoltPresent = function (pointer, width, height, pitch) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      image = null;
    }
    const rowBytes = width * 4;
    if (pitch === rowBytes) {
      if (!image || image.data.buffer !== HEAPU8.buffer || imagePointer !== pointer) {
        image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pointer, rowBytes * height),
                              width, height);
        imagePointer = pointer;
      }
    } else {
      if (!image || image.width !== width || image.height !== height)
        image = new ImageData(width, height);
      for (let y = 0; y < height; y++)
        image.data.set(HEAPU8.subarray(pointer + y * pitch, pointer + y * pitch + rowBytes),
                       y * rowBytes);
      imagePointer = 0;
    }
    context.putImageData(image, 0, 0);
  };

  Module.kravoltStateLine = function (line) {
    lastLine = line;
    if (keepStateLines)
      lines.push(line);
  };

  Module.kravoltFrameRan = function () {
    if (watching && call('WebReplayFinished'))
      showMessage('The replay has ended. New Game plays again.');
  };

  function focusGame() {
    canvas.focus({ preventScroll: true });
  }

  function newGame() {
    if (failure) {
      window.location.reload();
      return;
    }
    if (watching) {
      // Back from a replay: start-up again with the player's own settings.
      watching = false;
      withText(playerSettings, (p, n) => call('WebLoadSettings', p, n));
      startGame();
      shown = layout();
    } else {
      call('WebNewGame');
    }
    showMessage('');
    focusGame();
  }

  function replayText() {
    const length = call('WebReplayText', 0, 0);
    const pointer = call('malloc', length + 1);
    try {
      call('WebReplayText', pointer, length + 1);
      return UTF8ToString(pointer, length);
    } finally {
      call('free', pointer);
    }
  }

  function stamp() {
    const d = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return `${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}-` +
           `${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}`;
  }

  function saveReplay() {
    const blob = new Blob([replayText()], { type: 'text/plain' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = `kravolt-${stamp()}.keys`;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    focusGame();
  }

  function watchReplay(text) {
    if (!watching) {
      saveSettings();
      playerSettings = savedSettings();
    }
    const errorSize = 256;
    const error = call('malloc', errorSize);
    try {
      HEAPU8[error] = 0;
      lines.length = 0;
      const ok = withText(text, (p, n) => call('WebStartReplay', p, n, error, errorSize));
      if (!ok) {
        showMessage('Not a replay: ' + UTF8ToString(error));
        return false;
      }
    } catch (e) {
      fail(e);
      return false;
    } finally {
      call('free', error);
    }
    watching = true;
    showMessage('');
    focusGame();
    return true;
  }

  function showHelp() {
    const box = document.getElementById('help-box');
    const caption = document.getElementById('help-caption');
    const body = document.getElementById('help-text');
    const plain = (which) => UTF8ToString(call('WebHelpText', which)).replace(/\r/g, '');
    caption.textContent = plain(0);
    body.textContent = plain(1);
    document.getElementById('help-next').onclick = (event) => {
      event.preventDefault();
      caption.textContent = plain(2);
      body.textContent = plain(3);
    };
    box.onclose = focusGame;
    box.showModal();
  }

  // Shown once, beside the game, which runs on and keeps the keys.
  function showFirstRunNotice() {
    const notice = document.createElement('div');
    notice.id = 'first-run';
    notice.style.cssText = 'position:absolute;right:12px;bottom:12px;max-width:32em;' +
      'background:#f0f0f0;color:#000;padding:10px;white-space:pre-wrap;font:13px sans-serif';
    const text = UTF8ToString(call('WebFirstRunNotice')).replace(/\r/g, '');
    notice.textContent = text + '\n\n';
    const ok = document.createElement('button');
    ok.textContent = 'OK';
    ok.onclick = () => {
      notice.remove();
      call('WebLicenseShown');
      focusGame();
    };
    notice.appendChild(ok);
    document.body.appendChild(notice);
  }

  Module.onRuntimeInitialized = function () {
    call('WebKeepStateLines', keepStateLines ? 1 : 0);
    loadStoredSettings();
    startGame();
    if (!call('WebLicenseRead'))
      showFirstRunNotice();

    document.getElementById('new-game').onclick = newGame;
    document.getElementById('help').onclick = showHelp;
    document.getElementById('save-replay').onclick = saveReplay;
    const file = document.getElementById('replay-file');
    document.getElementById('watch-replay').onclick = () => file.click();
    file.onchange = async () => {
      if (file.files.length > 0)
        watchReplay(await file.files[0].text());
      file.value = '';
    };
    // Only a real change of size repaints: the field's erase clears it.
    shown = layout();
    window.addEventListener('resize', () => {
      const view = layout();
      if (view.width === shown.width && view.height === shown.height && view.scale === shown.scale)
        return;
      shown = view;
      call('WebResize', view.width, view.height, view.scale);
    });
    window.addEventListener('pagehide', saveSettings);
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden')
        saveSettings();
    });
    // After the game's own handler: Esc has paused or resumed by now.
    canvas.addEventListener('keydown', (event) => {
      if (event.code === 'Escape' && !failure)
        showMessage(call('WebPaused') ? 'Paused. Esc goes on.' : '');
    });
    ready = true;
    focusGame();
  };

  // What the tests see and do; the buttons do the same.
  window.kravolt = {
    ready: () => ready,
    frames: () => call('WebFrameCount'),
    stateLine: () => lastLine,
    stateLines: () => lines.join(''),
    keepsStateLines: () => keepStateLines,
    replayText: () => replayText(),
    watchReplay: (text) => watchReplay(text),
    watching: () => watching,
    paused: () => call('WebPaused') !== 0,
    replayFinished: () => watching && call('WebReplayFinished') !== 0,
    failure: () => failure,
    saveSettings: () => saveSettings(),
  };
})();
