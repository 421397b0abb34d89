// The board that serves the page (kravolt-board, the page under its /play/):
// each New Game is played from a ticket the board issues, so that its best
// games can be ranked; Submit in the Best games table sends one, and each
// new best game too when the player chose so. A submission's fate shows in
// its row and in a note: queued, ranked with its place, or refused with the
// board's reason. A page served any other way sends nothing.
(function () {
  'use strict';

  const page = () => Module.kravoltPage;
  const call = (name, ...args) => page().call(name, ...args);

  const served = /^https?:$/.test(location.protocol) &&
    /\/play\/(index\.html)?$/.test(location.pathname);
  const api = (path) => new URL('../api/' + path, location.href).href;

  // The player's name and the automatic submission: the page's own
  // settings, beside the game's.
  const KEY = 'kravolt.board';
  function settings() {
    try {
      const kept = JSON.parse(window.localStorage.getItem(KEY) || '{}');
      return { name: typeof kept.name === 'string' ? kept.name : '', auto: kept.auto === true };
    } catch (e) {
      return { name: '', auto: false };
    }
  }
  function keepSettings(values) {
    try {
      window.localStorage.setItem(KEY, JSON.stringify(values));
    } catch (e) {
      // A browser that keeps nothing: the values last as long as the page.
    }
  }

  // The board's rule for names: printable ASCII, no space at either end.
  function nameProblem(name) {
    if (name.length < 1 || name.length > 24)
      return 'a player name of 1 to 24 characters is needed (Best games)';
    if (!/^[ -~]+$/.test(name) || name.trim() !== name)
      return 'the player name takes letters, digits and signs, no space at either end';
    return '';
  }

  const fates = new Map();  // a game's replay -> what the board said of it
  const cells = new Map();

  function tell(game, text) {
    fates.set(game.replay, text);
    const cell = cells.get(game.replay);
    if (cell && cell.isConnected)
      cell.textContent = text;
  }

  function fateText(answer) {
    if (answer.status === 'ranked')
      return 'Ranked #' + answer.rank;
    if (answer.status === 'verified')
      return 'Verified (played without a ticket, not ranked)';
    if (answer.status === 'queued')
      return 'Queued';
    return 'Refused: ' + (answer.reason || 'no reason given');
  }

  async function answerOf(response) {
    try {
      return await response.json();
    } catch (e) {
      return { status: 'refused', reason: 'the board answered ' + response.status };
    }
  }

  let ticketsPlayed = 0;

  const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

  async function submit(game, noted) {
    const name = settings().name;
    const problem = nameProblem(name);
    if (problem) {
      tell(game, 'Not sent: ' + problem);
      return;
    }
    tell(game, 'Sending');
    let answer;
    try {
      const response = await fetch(api('submissions'), {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ name, build: 'web', replay: game.replay, score: game.score,
                               level: game.replayLevel, state: game.state }),
      });
      answer = await answerOf(response);
      // The board plays the game again; its fate is asked until it is known.
      for (let wait = 250; answer.status === 'queued' && answer.id !== undefined;
        wait = Math.min(wait * 2, 4000)) {
        tell(game, fateText(answer));
        await sleep(wait);
        answer = await answerOf(await fetch(api('submissions/' + answer.id)));
      }
    } catch (e) {
      answer = { status: 'refused', reason: 'the board cannot be reached' };
    }
    const text = fateText(answer);
    tell(game, text);
    if (noted)
      kravoltNotes.show('board', 'Best game of ' + game.score + ': ' + text,
        () => page().focusGame());
  }

  function addActions(actions, game) {
    if (!served)
      return;
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = 'Submit';
    b.className = 'best-submit';
    // Only a game played here since the page was opened has the final line
    // the board checks.
    b.disabled = !game.state;
    b.title = game.state ? '' : 'played before this page was opened';
    b.onclick = () => submit(game, false);
    actions.appendChild(b);
    const fate = document.createElement('span');
    fate.className = 'best-fate';
    fate.textContent = fates.get(game.replay) || '';
    cells.set(game.replay, fate);
    actions.appendChild(fate);
  }

  function showSettings() {
    const box = document.getElementById('board-settings');
    box.hidden = !served;
    const values = settings();
    const name = document.getElementById('board-name');
    const auto = document.getElementById('board-auto');
    name.value = values.name;
    auto.checked = values.auto;
    name.onchange = auto.onchange = () => keepSettings({ name: name.value, auto: auto.checked });
  }

  // A new game from the board's ticket; without one (the board does not
  // answer) the game goes on as any other.
  async function ticketGame() {
    let ticket;
    try {
      const response = await fetch(api('tickets'), { method: 'POST' });
      if (response.status !== 201)
        return;
      ticket = await response.json();
    } catch (e) {
      return;
    }
    if (page().watching() || typeof ticket.ticket !== 'string' ||
        !Number.isInteger(ticket.seed) || ticket.seed < 0 || ticket.seed > 0xffffffff)
      return;
    page().relayout();
    page().withText(ticket.ticket, (p) => call('WebStartTicketGame', ticket.seed >>> 0, p));
    page().focusGame();
    ticketsPlayed++;
  }

  // Each new best game, sent when the player chose so.
  let endedSeen = 0;
  function watchForBestGames() {
    const ended = call('WebBestEnded');
    if (ended === endedSeen)
      return;
    endedSeen = ended;
    const place = call('WebBestLastPlace');
    if (place > 0 && settings().auto && !page().watching())
      submit(kravoltBest.games()[place - 1], true);
  }

  const pageStart = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    if (served)
      call('WebKeepFinalLines', 1);  // before the first game starts
    pageStart();
    if (!served)
      return;
    const button = document.getElementById('new-game');
    const newGame = button.onclick;
    button.onclick = () => {
      newGame();
      ticketGame();
    };
    page().beforeFrames.push(watchForBestGames);
    ticketGame();
  };

  window.kravoltBoard = {
    served: () => served,
    ticketsPlayed: () => ticketsPlayed,
    addActions,
    showSettings,
    fate: (game) => fates.get(game.replay) || '',
  };
})();
