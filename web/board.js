// The board that serves the page (kravolt-board, the page under its /play/):
// each game is played from a ticket of its own that the board issues, so
// that its best games can be ranked: the first, each after a game ends, and
// each the page starts afresh. Submit in the Best games table sends one, and
// each new best game too when the player chose so. A submission's fate shows in
// its row and in a note: queued, ranked with its place, or refused with the
// board's reason. A page served any other way sends nothing.
(function () {
  'use strict';

  const page = () => Module.kravoltPage;
  const call = (name, ...args) => page().call(name, ...args);

  const served = /^https?:$/.test(location.protocol) &&
    /\/play\/(index\.html)?$/.test(location.pathname);
  const api = (path) => new URL('../api/' + path, location.href).href;

  // The player's name and the automatic submission: rows of the page's
  // settings (kravolt.ini) that the module reads and sets through the
  // table of settings, as the panel's; the Best games table shows them.
  let rows = null;  // [the name's, the automatic submission's]
  const boardRows = () => rows || (rows = kravoltSettings.rows('WebBoardSettingRows'));
  // What a browser that keeps nothing holds for the page while it is open.
  let unkept = null;

  function settingsText() {
    return unkept !== null ? unkept : page().readStoredSettings();
  }

  function settings() {
    const [name, auto] = boardRows();
    return kravoltSettings.withText(settingsText(), () => ({
      name: kravoltSettings.value(name),
      auto: kravoltSettings.value(auto) === '1',
    }));
  }

  // Each text given to its row and stored at once, unless the module
  // refuses one; why it is refused, or ''.
  function keepSettings(values) {
    return kravoltSettings.withText(settingsText(), () => {
      for (const given of values) {
        const why = kravoltSettings.set(given[0], given[1]);
        if (why)
          return why;
      }
      const kept = kravoltSettings.text();
      unkept = page().storeSettings(kept) ? null : kept;
      return '';
    });
  }

  // The settings an older page kept apart, under a key of their own: taken
  // over once into the settings' text, unless that text cannot be wholly
  // read now (it is not written over unasked). A name the board would
  // refuse is let go.
  const OLD_KEY = 'kravolt.board';
  function takeOverOldSettings() {
    let old = null;
    try {
      old = window.localStorage.getItem(OLD_KEY);
    } catch (e) {
      return;
    }
    if (old === null || !kravoltSettings.begin(page().readStoredSettings()))
      return;
    let values = {};
    try {
      values = JSON.parse(old) || {};
    } catch (e) {
      // nothing to take but the key
    }
    const [name, auto] = boardRows();
    const chosen = [auto, values.auto === true ? '1' : '0'];
    if (keepSettings([[name, typeof values.name === 'string' ? values.name : ''], chosen]))
      keepSettings([chosen]);
    if (unkept === null)
      window.localStorage.removeItem(OLD_KEY);
  }

  // The board's rule for names is the row's; a name is stored only when
  // it keeps it, so that only its absence stops a submission.
  function nameProblem(name) {
    const row = boardRows()[0];
    return name ? '' : `a ${row.label.toLowerCase()} of ${row.low} to ${row.high} characters ` +
      'is needed (Best games)';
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

  // The rows' fields in the Best games table, made once from the rows: a
  // text for the name, a box to tick for the automatic submission. A value
  // the module refuses is told under them in its own words, and the field
  // shows the stored one again.
  let fields = null;
  function makeFields(box) {
    const [name, auto] = boardRows();
    const text = Object.assign(document.createElement('input'),
      { id: 'board-name', type: 'text', maxLength: name.high, size: 16 });
    const tick = Object.assign(document.createElement('input'), { id: 'board-auto', type: 'checkbox' });
    const why = Object.assign(document.createElement('p'), { id: 'board-why' });
    why.setAttribute('role', 'alert');
    const label = (...parts) => {
      const l = document.createElement('label');
      l.append(...parts);
      return l;
    };
    box.append(label(name.label + ' ', text), ' ', label(tick, ' ' + auto.label), why);
    text.onchange = () => {
      const refused = keepSettings([[name, text.value]]);
      why.textContent = refused ? `${name.label}: not "${text.value}"; ${refused}.` : '';
      fill();
    };
    tick.onchange = () => {
      why.textContent = keepSettings([[auto, tick.checked ? '1' : '0']]);
      fill();
    };
    return { text, tick, why };
  }

  function fill() {
    const values = settings();
    fields.text.value = values.name;
    fields.tick.checked = values.auto;
  }

  function showSettings() {
    const box = document.getElementById('board-settings');
    box.hidden = !served;
    if (!served)
      return;
    fields = fields || makeFields(box);
    fields.why.textContent = '';
    fill();
  }

  // A ticket from the board, or null when it gives none.
  async function fetchTicket() {
    try {
      const response = await fetch(api('tickets'), { method: 'POST' });
      const ticket = response.status === 201 ? await response.json() : null;
      return ticket && typeof ticket.ticket === 'string' && Number.isInteger(ticket.seed) &&
        ticket.seed >= 0 && ticket.seed <= 0xffffffff ? ticket : null;
    } catch (e) {
      return null;
    }
  }

  // Each game is played from a ticket of its own, which the board takes
  // for one game only. The next game's is asked as soon as a game is over
  // (its message showing), so that it is there when the next game begins;
  // that one then starts afresh from it at once, or when it comes. Without
  // one (the board does not answer) the game goes on as any other. Only the
  // ticket asked last counts.
  let asking = 0;
  let inFlight = false;
  let ticket = null;     // the one asked last, once it came
  let waiting = false;   // a game began that is to start from it

  async function askTicket() {
    const mine = ++asking;
    ticket = null;
    inFlight = true;
    const got = await fetchTicket();
    if (mine !== asking)
      return;
    inFlight = false;
    ticket = got;
    if (waiting && ticket)
      startTicketGame();
  }

  function startTicketGame() {
    const given = ticket;
    ticket = null;
    waiting = false;
    if (page().watching() || page().failed())
      return;
    page().startAfresh(() => {
      page().relayout();
      page().withText(given.ticket, (p) => call('WebStartTicketGame', given.seed >>> 0, p));
    });
    page().focusGame();
    ticketsPlayed++;
  }

  function playFromTicket() {
    if (ticket) {
      startTicketGame();
      return;
    }
    waiting = true;
    if (!inFlight)
      askTicket();
  }

  // A game the page starts (its first, after a replay, from settings
  // saved), from a ticket asked now: one kept meanwhile may be old.
  function freshTicketGame() {
    waiting = true;
    askTicket();
  }

  // Each game that ends (GAME OVER, the game's own New Game, a size key),
  // entered in the table by then: sent when it is a new best game and the
  // player chose so, and the next game is played from a ticket of its own.
  let endedSeen = 0;
  let overSeen = false;
  function seeGameEnd() {
    const over = !page().watching() && call('WebGameOver') !== 0;
    if (over && !overSeen && !ticket && !inFlight)
      askTicket();
    overSeen = over;
    const ended = call('WebBestEnded');
    if (ended === endedSeen)
      return;
    endedSeen = ended;
    if (page().watching())
      return;
    const place = call('WebBestLastPlace');
    if (place > 0 && settings().auto)
      submit(kravoltBest.games()[place - 1], true);
    playFromTicket();
  }

  const pageStart = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    if (served)
      call('WebKeepFinalLines', 1);  // before the first game starts
    pageStart();
    takeOverOldSettings();
    if (!served)
      return;
    // A game the page starts afresh (after a replay, from settings saved).
    page().gameStarts.push(freshTicketGame);
    page().beforeFrames.push(seeGameEnd);
    freshTicketGame();
  };

  window.kravoltBoard = {
    served: () => served,
    ticketsPlayed: () => ticketsPlayed,
    addActions,
    showSettings,
    fate: (game) => fates.get(game.replay) || '',
  };
})();
