// The page served by a board (kravolt-board serve --page), in headless
// Chromium as a player opens it: each game is played from the board's
// ticket, Submit in the Best games table sends a lost game, whose row then
// shows it ranked with its place, and a second submission of the same
// ticket shows the board's refusal; the automatic submission tells its
// fate in a note. The same page served elsewhere sends nothing.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { WAIT_MS, animationFrames, launchBrowser, pageDir, serveDirectory } from './harness.mjs';
import { NEUTRAL, scriptGamepads, setPad } from './pads.mjs';
import { openFresh } from './play.mjs';
import {
    GAME_OVER_MS, SHORT_GAMES, openBestGames, pollPage, startBoard, withFire,
} from './board.mjs';

let board, chromium;

before(async () => {
    board = await startBoard();
    chromium = await launchBrowser();
});

after(async () => {
    await chromium?.close();
    await board?.stop();
});

const bestGameKept = (page) => withFire(page, () => pollPage(page,
    () => window.kravoltBest.games().length >= 1, null, 'a game lost with points'));

// The page's board settings are lines of its settings text.
const openBoardPage = (board, lines = '', prepare = null) => openFresh(chromium.browser,
    `${board.url}/play/`, { settings: SHORT_GAMES + lines, query: '', prepare });

const heading = async (page) => (await page.evaluate(() => window.kravolt.replayText()))
    .split('\n')[0];
const ticketOf = (line) => / --ticket (\S+)$/.exec(line)?.[1];

// The fate shown in row i of the open Best games table.
const rowFate = (page, i) => page.evaluate(
    (row) => document.querySelectorAll('#best-rows .best-fate')[row]?.textContent || '', i);

test('a lost game submitted from the table is ranked; its ticket again is refused', async () => {
    const { context, page, errors } = await openBoardPage(board, 'BoardName=Web Ace\n');
    try {
        await pollPage(page, () => window.kravoltBoard.ticketsPlayed() >= 1, null, 'a ticket');
        const first = await heading(page);
        assert.match(first, / --rules 1 --ticket [0-9a-f]{32}$/);
        await bestGameKept(page);
        await openBestGames(page);
        // The table's settings show the stored name.
        assert.equal(await page.$eval('#board-name', (e) => e.value), 'Web Ace');
        assert.equal(await page.$eval('#board-settings', (e) => e.hidden), false);
        const game = (await page.evaluate(() => window.kravoltBest.games()))[0];
        assert.ok(game.replay.split('\n')[0].endsWith(` --ticket ${ticketOf(first)}`));
        assert.ok(game.state.startsWith('{"frame":'), game.state);
        await page.click('#best-rows .best-submit');
        const ranked = await pollPage(page, () => {
            const f = document.querySelector('#best-rows .best-fate').textContent;
            return f.startsWith('Ranked') || f.startsWith('Refused') ? f : null;
        }, null, 'the submission\'s fate');
        assert.equal(ranked, 'Ranked #1');
        const top = await (await fetch(`${board.url}/api/top`)).json();
        assert.equal(top.total, 1);
        assert.equal(top.entries[0].name, 'Web Ace');
        assert.equal(top.entries[0].score, game.score);
        assert.equal(top.entries[0].build, 'web');

        // The same game again: the board has used its ticket.
        await page.click('#best-rows .best-submit');
        await pollPage(page, () => document.querySelector('#best-rows .best-fate').textContent
            .startsWith('Refused'), null, 'the refusal');
        assert.equal(await rowFate(page, 0), 'Refused: ticket already used');
        // Chromium tells the refusal's 422 in the console; nothing else.
        assert.deepEqual(errors.filter((e) => !e.includes('status of 422')), []);
    } finally {
        await context.close();
    }
});

test('with automatic submission a new best game tells its fate in a note', async () => {
    const { context, page, errors } = await openBoardPage(board,
        'BoardName=AUTO\nBoardAutoSubmit=1\n');
    try {
        await pollPage(page, () => window.kravoltBoard.ticketsPlayed() >= 1, null, 'a ticket');
        const note = await withFire(page, () => pollPage(page, () => {
            const n = document.getElementById('note-board');
            return n && /Ranked|Refused/.test(n.textContent) ? n.textContent : null;
        }, null, 'the note of a submission'));
        assert.match(note, /^Best game of \d+: Ranked #\d+/);
        const top = await (await fetch(`${board.url}/api/top`)).json();
        assert.ok(top.entries.some((e) => e.name === 'AUTO'));
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

test('a name the board would refuse is not sent', async () => {
    const { context, page } = await openBoardPage(board);
    try {
        await bestGameKept(page);
        await openBestGames(page);
        await page.click('#best-rows .best-submit');
        assert.match(await rowFate(page, 0), /^Not sent: a player name of 1 to 24 characters/);
    } finally {
        await context.close();
    }
});

test('the page served elsewhere asks no ticket and offers no Submit', async () => {
    const server = await serveDirectory(pageDir);
    const { context, page, errors } = await openFresh(chromium.browser, server.url, {
        settings: SHORT_GAMES + 'BoardName=X\nBoardAutoSubmit=1\n', query: '',
    });
    const asked = [];
    page.on('request', (r) => asked.push(r.url()));
    try {
        assert.equal(await page.evaluate(() => window.kravoltBoard.served()), false);
        await bestGameKept(page);
        await openBestGames(page);
        assert.equal(await page.$('#best-rows .best-submit'), null);
        assert.equal(await page.$eval('#board-settings', (e) => e.hidden), true);
        assert.doesNotMatch(await heading(page), /--ticket|--rules/);
        assert.deepEqual(asked.filter((u) => u.includes('/api/')), []);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
        await server.close();
    }
});

// The board's own record of the games ranked under name, from the download
// an auditor takes.
async function rankedAs(name) {
    const whole = await (await fetch(`${board.url}/api/board`)).json();
    return whole.entries.filter((e) => e.name === name);
}

test('games lost one after another, New Game never pressed, are each ranked from a ticket of their own', async () => {
    const { context, page, errors } = await openBoardPage(board,
        'BoardName=ON AND ON\nBoardAutoSubmit=1\n');
    try {
        await pollPage(page, () => window.kravoltBoard.ticketsPlayed() >= 1, null, 'a ticket');
        const games = await withFire(page, async () => {
            const deadline = Date.now() + GAME_OVER_MS;
            for (;;) {
                const ranked = await rankedAs('ON AND ON');
                if (ranked.length >= 2)
                    return ranked;
                const fate = await page.evaluate(
                    () => document.getElementById('note-board')?.textContent || '');
                assert.doesNotMatch(fate, /Refused/);
                assert.ok(Date.now() < deadline, 'timed out waiting for two games ranked');
                await new Promise((resolve) => setTimeout(resolve, 500));
            }
        });
        const tickets = games.map((e) => e.ticket);
        assert.notEqual(tickets[0], tickets[1]);
        for (const e of games) {
            assert.match(e.ticket, /^[0-9a-f]{32}$/);
            assert.ok(e.replay.split('\n')[0].endsWith(` --ticket ${e.ticket}`), e.replay);
        }
        // Each game kept starts its own replay, with nothing played before it.
        const kept = await page.evaluate(() => window.kravoltBest.games());
        assert.ok(kept.length >= 2);
        for (const game of kept) {
            assert.equal(game.start, 0);
            assert.match(game.replay.split('\n')[0], / --ticket [0-9a-f]{32}$/);
        }
        assert.equal(new Set(kept.map((g) => ticketOf(g.replay.split('\n')[0]))).size, kept.length);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

// What ends a game other than its last life, and the field the next one
// is played on: the next is a ticket's too.
async function padBack(page) {
    await setPad(page, 0, NEUTRAL);  // plugged in
    await animationFrames(page);
    await setPad(page, 0, { buttons: { 8: 1 } });
    await page.waitForFunction(() => /NewGame/.test(window.kravolt.replayText()),
        { timeout: WAIT_MS });
    await setPad(page, 0, NEUTRAL);
}

const ENDINGS = [
    ['the New Game button', (page) => page.click('#new-game'), '8'],
    ['a game controller\'s Back', padBack, '8'],
    ['a size key', (page) => page.keyboard.press('Minus'), '7'],
];

for (const [what, end, field] of ENDINGS) {
    test(`after ${what} the next game is played from a new ticket`, async () => {
        const { context, page, errors } = await openBoardPage(board, '', scriptGamepads);
        try {
            await pollPage(page, () => window.kravoltBoard.ticketsPlayed() >= 1, null, 'a ticket');
            const before = await heading(page);
            await end(page);
            await pollPage(page, () => window.kravoltBoard.ticketsPlayed() >= 2, null,
                'the next ticket');
            const next = await heading(page);
            assert.notEqual(ticketOf(next), ticketOf(before));
            assert.match(next, / --ticket [0-9a-f]{32}$/);
            const fieldOf = (line) => / --field (-?\d+)/.exec(line)[1];
            assert.equal(fieldOf(before), '8');
            assert.equal(fieldOf(next), field);
            assert.deepEqual(errors, []);
        } finally {
            await context.close();
        }
    });
}
