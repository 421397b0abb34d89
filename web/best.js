// The page's best games, run after the page's script (web/page.js): the
// Best games button and its table (Watch and Export for each game), the
// table read at start and saved (web/saves.js says when; before a watch
// too), the games another page of the game stores taken in, and a note
// when the storage refuses or holds a table that cannot be read whole.
// window.kravoltBest is the view of its games for web/board.js and the
// tests.
(function () {
  'use strict';

  const page = () => Module.kravoltPage;
  const call = (name, ...args) => page().call(name, ...args);
  const text = (pointer) => UTF8ToString(pointer);

  // A note beside the game, which runs on, among the page's others.
  function notify(message) {
    kravoltNotes.show('best', message, () => page().focusGame());
  }

  let lastNotes = '';

  function load() {
    const problems = call('WebBestLoad');
    if (problems > 0) {
      lastNotes = 'Some of the best games kept in this browser could not be read:\n' +
        text(call('WebBestNotes')) + '\nThe games that could be read are shown. Nothing is ' +
        'removed: when the table is next saved, the stored one is kept under kravolt.best.bad.';
      notify(lastNotes);
    }
  }

  let unsaved = false;  // a game has ended since the table was last stored whole

  // Over what the storage holds now; the failures as a note.
  function save() {
    const failures = call('WebBestSave');
    unsaved = failures > 0;
    if (failures === 0)
      return '';
    lastNotes = 'The browser\'s storage did not keep all of the best games (it may be full):\n' +
      text(call('WebBestNotes'));
    notify(lastNotes);
    return lastNotes;
  }

  function games() {
    const list = [];
    const n = call('WebBestCount');
    for (let i = 0; i < n; i++) {
      list.push({
        score: call('WebBestScore', i),
        level: call('WebBestLevel', i),
        date: text(call('WebBestDate', i)),
        exportName: text(call('WebBestExportName', i)),
        start: call('WebBestStart', i),
        replay: text(call('WebBestReplay', i)),
        state: text(call('WebBestState', i)),
        replayLevel: call('WebBestReplayLevel', i),
      });
    }
    return list;
  }

  function exportGame(game) {
    page().download(game.exportName, game.replay);
  }

  const box = () => document.getElementById('best-box');

  // The watched game replaces the player's, which is saved first (the
  // page's Watch replay saves the settings); its earlier games in the
  // session's replay run through at once.
  function watch(index) {
    const game = games()[index];
    call('WebCountGameOver');  // the game just over is kept, not thrown away
    save();
    box().close();
    if (page().watchReplay(game.replay))
      call('WebBestSkipTo', game.start);
  }

  function show() {
    const rows = document.getElementById('best-rows');
    rows.textContent = '';
    const list = games();
    list.forEach((game, i) => {
      const row = rows.insertRow();
      for (const value of [i + 1, game.score, game.level, game.date])
        row.insertCell().textContent = value;
      const actions = row.insertCell();
      const button = (label, act) => {
        const b = document.createElement('button');
        b.type = 'button';
        b.textContent = label;
        b.className = 'best-' + label.toLowerCase();
        b.onclick = act;
        actions.appendChild(b);
      };
      button('Watch', () => watch(i));
      button('Export', () => exportGame(game));
      if (window.kravoltBoard)
        kravoltBoard.addActions(actions, game);
    });
    document.getElementById('best-empty').style.display = list.length ? 'none' : 'block';
    document.getElementById('best-note').textContent = lastNotes;
    if (window.kravoltBoard)
      kravoltBoard.showSettings();
    box().showModal();
  }

  const pageStart = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    pageStart();
    load();
    document.getElementById('best-games').onclick = show;
    box().onclose = () => page().focusGame();
    window.addEventListener('storage', (event) => {
      if ((event.key === null || event.key === 'kravolt.best') && !page().failed() &&
          call('WebBestMerge'))
        kravoltStorage.exclusive(save);
    });
  };

  // For web/saves.js: the save when a game is over, and the one when the
  // page is left or hidden, of only what may not be stored yet (a game over
  // whose save has not run, one the storage refused): two pages closed
  // together would each write the table as they last read it.
  Module.kravoltPage.bestGames = {
    gameOver() {
      unsaved = true;
      save();
    },
    leaving() {
      if (unsaved || call('WebGameOver'))
        save();
    },
  };

  window.kravoltBest = {
    ended: () => call('WebBestEnded'),
    games: () => games(),
  };
})();
