// The page's side of the browser build, run before the game's module: the
// canvas's size, the buttons, the settings in local storage (web/storage.js),
// replays in and out, a game that fails, and window.kravolt, the page's view
// of the game for its tests. The page's parts in the other web/*.js scripts,
// run after it, reach it through Module.kravoltPage.
(function () {
  'use strict';

  const params = new URLSearchParams(window.location.search);
  // The runner's state line of every frame, for comparing a game with its
  // replay in kravolt-sim: only when asked for, as an hour of play would be
  // some tens of megabytes of them.
  const keepStateLines = params.has('state-lines');

  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const message = document.getElementById('message');

  let ready = false;
  let watching = false;    // a replay plays: not the player's game
  let playerSettings = ''; // the settings as saved before a replay began
  let lastLine = '';
  let shown = null;        // the canvas size the shell was last told
  let failure = '';        // what stopped the game, once something has
  // A stored text the game could not wholly read, of which no copy could be
  // kept: the note says it is left as it is, so no save of the game's goes
  // over it (the panel's Save, which the player chooses, still does).
  let keepStoredText = false;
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
    const kept = kravoltStorage.write(text);
    if (!kept)
      tellRefusedStorage();
    return kept;
  }

  // The settings as read at start: every line the game understood counts;
  // the others are told beside the game, and the text as it was is kept.
  function loadStoredSettings() {
    const stored = readStoredSettings();
    kravoltStorage.probe();
    withText(stored, (p, n) => call('WebLoadSettings', p, n));
    // Names the game does not know are told too, and kept as they are.
    const good = call('WebSettingsGood') !== 0;
    const kept = good ? '' : kravoltStorage.keep(stored);
    keepStoredText = !good && kept === '';
    const notice = withText(kept, (p) => UTF8ToString(call('WebSettingsNotice', p)));
    if (notice)
      kravoltNotes.show('settings', notice);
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

  // The save when a game is over and when the page is left or hidden
  // (web/saves.js), and before a watch. A replay's high score is not the
  // player's. Values the settings panel saved for the next start are kept
  // as they are: the game's own field size would write over them. A text
  // that would not change is not written again, so that pages of the game
  // closed together write as little as they can over each other.
  function saveSettings() {
    if (!ready || watching || failure)
      return;
    call('WebCountGameOver');  // a game that is over counts, left or not
    if (keepStoredText)
      return;
    const stored = readStoredSettings();
    let text = savedSettings();
    if (settingsWaiting) {
      const saved = text;
      text = withText(stored, (p, n) => withText(saved,
        (q, m) => UTF8ToString(call('WebKeepPanelValues', p, n, q, m))));
    }
    if (text !== stored)
      storeSettings(text);
  }

  const showMessage = kravoltMessage.show;

  // The canvas fills the stage below the buttons in device pixels, so that
  // the field's pixels are the screen's; the strip scales by whole factors.
  // A watched replay is drawn into the same canvas, its field fitted in:
  // never a canvas of the size its file names.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.max(1, Math.floor(ratio));
    // The stage's own size, not rounded up past the window's edge.
    const room = stage.getBoundingClientRect();
    const width = Math.max(1, Math.floor(room.width * ratio));
    const strip = call('WebStripHeight', width, scale);
    const height = Math.max(strip + 1, Math.floor(room.height * ratio));
    canvas.style.width = width / ratio + 'px';
    canvas.style.height = height / ratio + 'px';
    return { width, height, scale };
  }

  // The view to the game, with the screen it is on in device pixels: the
  // field's mapping follows GDI's, which measures the screen's aspect.
  function resize(view) {
    const ratio = window.devicePixelRatio || 1;
    call('WebSetDisplay', Math.round(screen.width * ratio), Math.round(screen.height * ratio));
    call('WebResize', view.width, view.height, view.scale);
  }

  function relayout() {
    const view = layout();
    resize(view);
    return view;
  }

  function seed() {
    return Date.now() >>> 0;  // as the millisecond tick count seeds it
  }

  // A new game on the view as it is now; the view, which the shell was told.
  // The page's parts hear of each (a board plays it from a ticket).
  const gameStarts = [];
  function startGame() {
    const view = relayout();
    lines.length = 0;
    call('WebStartGame', seed());
    for (const f of gameStarts)
      f();
    return view;
  }

  // A game started by start(), afresh from the settings as they are saved
  // now: the game's high score and field size are kept first, as at exit,
  // and values the panel saved count from it.
  function startAfresh(start) {
    saveSettings();
    settingsWaiting = false;
    loadStoredSettings();
    lines.length = 0;
    start();
  }

  Module.kravoltStateLine = function (line) {
    lastLine = line;
    if (keepStateLines)
      lines.push(line);
  };

  const highScore = document.getElementById('high-score');
  function showHighScore() {
    const text = UTF8ToString(call('WebHighScoreText'));
    if (highScore.textContent !== text)
      highScore.textContent = text;
  }

  // After the frames of an animation frame: how many ran, and the time
  // they were run at (ms of performance.now()).
  Module.kravoltFrameRan = function (frames, time) {
    if (failure)
      return;
    showHighScore();
    if (watching && call('WebReplayFinished'))
      showMessage('The replay has ended. New Game plays again.');
    for (const f of afterFrames)
      f();
  };
  const afterFrames = [];

  // Before the frames of every animation frame: the page's parts (game
  // controllers, focus), and the pause told whenever it changes, whoever
  // made it (Esc, a pad's Start, the touch Pause, a lost focus).
  const beforeFrames = [];
  const PAUSED = 'Paused. Esc goes on.';
  let pausedShown = false;
  Module.kravoltBeforeFrames = function () {
    if (failure)
      return;  // the parts ask a failed module nothing
    for (const f of beforeFrames)
      f();
    const paused = ready && !failure && call('WebPaused') !== 0;
    if (paused !== pausedShown) {
      pausedShown = paused;
      if (paused)
        showMessage(PAUSED);
      else if (message.textContent === PAUSED)
        showMessage('');
    }
  };

  // The canvas takes the keys back, unless a box has them.
  function focusGame() {
    if (!document.querySelector('dialog[open]'))
      canvas.focus({ preventScroll: true });
  }

  // Settings saved by the panel since the game started wait for the next
  // New Game, which then starts up again from them.
  let settingsWaiting = false;

  function newGame() {
    if (failure) {
      window.location.reload();
      return;
    }
    if (watching) {
      // Back from a replay: start-up again with the player's own settings.
      watching = false;
      settingsWaiting = false;
      withText(playerSettings, (p, n) => call('WebLoadSettings', p, n));
      shown = startGame();
    } else if (settingsWaiting) {
      startAfresh(() => {
        shown = startGame();
      });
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

  // A text file downloaded under name.
  function download(name, text) {
    const blob = new Blob([text], { type: 'text/plain' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  function saveReplay() {
    download(`kravolt-${stamp()}.keys`, replayText());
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

  // Shown once, as a box: the game stands still until it is closed, by its
  // OK or by Esc.
  function showFirstRunNotice() {
    const box = document.getElementById('first-run');
    const text = UTF8ToString(call('WebFirstRunNotice')).replace(/\r/g, '');
    document.getElementById('first-run-text').textContent = text;
    box.addEventListener('close', () => call('WebLicenseShown'), { once: true });
    box.showModal();
  }

  Module.onRuntimeInitialized = function () {
    showHighScore();  // the bar at its height before the field is sized
    call('WebKeepStateLines', keepStateLines ? 1 : 0);
    loadStoredSettings();
    // Only a real change of size repaints: the field's erase clears it.
    shown = startGame();
    if (!call('WebLicenseRead'))
      showFirstRunNotice();

    document.getElementById('new-game').onclick = newGame;
    document.getElementById('save-replay').onclick = saveReplay;
    const file = document.getElementById('replay-file');
    document.getElementById('watch-replay').onclick = () => file.click();
    file.onchange = async () => {
      if (file.files.length > 0)
        watchReplay(await file.files[0].text());
      file.value = '';
    };
    window.addEventListener('resize', () => {
      kravoltMessage.fit();
      page.relayout();
    });
    // The stage changes size with the bar too (its rows, its texts).
    new ResizeObserver(() => page.relayout()).observe(stage);
    ready = true;
    showHighScore();  // the stored one, now that the game has it
    for (const f of page.starts)
      f();
    focusGame();
  };

  // The page's parts in the other scripts: their start once the game runs,
  // their work before each animation frame's frames.
  const page = Module.kravoltPage = {
    call, withText, showMessage, focusGame, newGame, download, readStoredSettings, storeSettings,
    canvas, stage,
    starts: [],
    gameStarts,
    startAfresh,
    beforeFrames,
    watching: () => watching,
    failed: () => failure !== '',
    afterFrames,
    saveSettings,
    watchReplay,
    // The panel saved values for the next New Game.
    settingsSaved(text) {
      settingsWaiting = true;
      keepStoredText = false;
      if (watching)
        playerSettings = text;
    },
    relayout() {
      const view = layout();
      if (view.width === shown.width && view.height === shown.height && view.scale === shown.scale)
        return;
      shown = view;
      resize(view);
    },
  };

  // What the tests see of the game. Only views: the tests play through the
  // page's own controls and events, as a player and the browser do.
  window.kravolt = {
    ready: () => ready,
    frames: () => call('WebFrameCount'),
    display: () => [0, 1, 2, 3].map((i) => call('WebFieldScreen', i)),
    stateLine: () => lastLine,
    stateLines: () => lines.join(''),
    keepsStateLines: () => keepStateLines,
    replayText: () => replayText(),
    watching: () => watching,
    paused: () => call('WebPaused') !== 0,
    replayFinished: () => watching && call('WebReplayFinished') !== 0,
    failure: () => failure,
    settingsWaiting: () => settingsWaiting,
  };
})();
