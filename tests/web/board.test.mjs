// The page served by a board (kravolt-board serve --page), in headless
// Chromium as a player opens it: each game is played from the board's
// ticket, Submit in the Best games table sends a lost game, whose row then
// shows it ranked with its place, and a second submission of the same
// ticket shows the board's refusal; the automatic submission tells its
// fate in a note. The same page served elsewhere sends nothing.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
    WAIT_MS, launchBrowser, pageDir, repoRoot, serveDirectory,
} from './harness.mjs';
import { openFresh } from './play.mjs';

const boardPath = path.resolve(process.env.KRAVOLT_BOARD ||
    path.join(repoRoot, 'build', 'native', 'kravolt-board'));
// Ports of the board tests of the page: a range of their own.
const PORTS = [19000, 19024];

// Quick frames and a crowded field: the ship with no key held is lost
// within seconds, however slow the machine in the end.
const SHORT_GAMES = '[Kravolt]\nLicenseRead=dword:1\nDrawDelay=10\nFieldSize=8\n';
const GAME_OVER_MS = WAIT_MS * 3;

function portFree(port) {
    return new Promise((resolve) => {
        const probe = net.createServer();
        probe.once('error', () => resolve(false));
        probe.listen(port, '127.0.0.1', () => probe.close(() => resolve(true)));
    });
}

async function freePort() {
    for (let port = PORTS[0]; port <= PORTS[1]; port++)
        if (await portFree(port))
            return port;
    throw new Error('no free port for the board');
}

// A board on SQLite in a folder of its own, serving the built page, started
// as its operator does; resolves once it says it serves.
async function startBoard() {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'kravolt-board-page-'));
    const port = await freePort();
    const proc = spawn(boardPath, ['serve', '--data', data, '--listen', `127.0.0.1:${port}`,
        '--page', pageDir], { stdio: ['ignore', 'pipe', 'pipe'] });
    let log = '';
    await new Promise((resolve, reject) => {
        const seen = (chunk) => {
            log += chunk;
            if (log.includes('serving on'))
                resolve();
        };
        proc.stdout.on('data', seen);
        proc.stderr.on('data', seen);
        proc.once('exit', (code) => reject(new Error(`kravolt-board ended (${code}): ${log}`)));
    });
    return {
        url: `http://127.0.0.1:${port}`,
        stop: async () => {
            const ended = new Promise((resolve) => proc.once('exit', resolve));
            proc.kill('SIGTERM');
            await ended;
            fs.rmSync(data, { recursive: true, force: true });
        },
    };
}

let board, chromium;

before(async () => {
    assert.ok(fs.existsSync(boardPath), `no kravolt-board at ${boardPath}: build it first`);
    board = await startBoard();
    chromium = await launchBrowser();
});

after(async () => {
    await chromium?.close();
    await board?.stop();
});

async function pollPage(page, f, arg, what) {
    const deadline = Date.now() + GAME_OVER_MS;
    for (;;) {
        const value = await page.evaluate(f, arg);
        if (value)
            return value;
        if (Date.now() > deadline)
            throw new Error(`timed out waiting for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 200));
    }
}

// Space held until a game that scored is in the table (a game of no points
// is never kept), or until what is waited for comes.
async function withFire(page, f) {
    await page.keyboard.down('Space');
    try {
        return await f();
    } finally {
        await page.keyboard.up('Space');
    }
}

const bestGameKept = (page) => withFire(page, () => pollPage(page,
    () => window.kravoltBest.games().length >= 1, null, 'a game lost with points'));

const openBoardPage = (board, values) => openFresh(chromium.browser, `${board.url}/play/`, {
    storage: { 'kravolt.ini': SHORT_GAMES, 'kravolt.board': JSON.stringify(values) },
    query: '',
});

// The fate shown in row i of the open Best games table.
const rowFate = (page, i) => page.evaluate(
    (row) => document.querySelectorAll('#best-rows .best-fate')[row]?.textContent || '', i);

test('a lost game submitted from the table is ranked; its ticket again is refused', async () => {
    const { context, page, errors } = await openBoardPage(board, { name: 'Web Ace', auto: false });
    try {
        await pollPage(page, () => window.kravoltBoard.ticketsPlayed() >= 1, null, 'a ticket');
        const heading = (await page.evaluate(() => window.kravolt.replayText())).split('\n')[0];
        assert.match(heading, / --rules 1 --ticket [0-9a-f]{32}$/);
        await bestGameKept(page);
        await page.click('#best-games');
        // The table's settings show the stored name.
        assert.equal(await page.$eval('#board-name', (e) => e.value), 'Web Ace');
        assert.equal(await page.$eval('#board-settings', (e) => e.hidden), false);
        const game = (await page.evaluate(() => window.kravoltBest.games()))[0];
        const ticket = / --ticket (\S+)$/.exec(heading)[1];
        assert.ok(game.replay.split('\n')[0].endsWith(` --ticket ${ticket}`));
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
    const { context, page, errors } = await openBoardPage(board, { name: 'AUTO', auto: true });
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
    const { context, page } = await openBoardPage(board, { name: '', auto: false });
    try {
        await bestGameKept(page);
        await page.click('#best-games');
        await page.click('#best-rows .best-submit');
        assert.match(await rowFate(page, 0), /^Not sent: a player name of 1 to 24 characters/);
    } finally {
        await context.close();
    }
});

test('the page served elsewhere asks no ticket and offers no Submit', async () => {
    const server = await serveDirectory(pageDir);
    const { context, page, errors } = await openFresh(chromium.browser, server.url, {
        storage: { 'kravolt.ini': SHORT_GAMES, 'kravolt.board': '{"name":"X","auto":true}' },
        query: '',
    });
    const asked = [];
    page.on('request', (r) => asked.push(r.url()));
    try {
        assert.equal(await page.evaluate(() => window.kravoltBoard.served()), false);
        await bestGameKept(page);
        await page.click('#best-games');
        assert.equal(await page.$('#best-rows .best-submit'), null);
        assert.equal(await page.$eval('#board-settings', (e) => e.hidden), true);
        const heading = (await page.evaluate(() => window.kravolt.replayText())).split('\n')[0];
        assert.doesNotMatch(heading, /--ticket|--rules/);
        assert.deepEqual(asked.filter((u) => u.includes('/api/')), []);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
        await server.close();
    }
});
