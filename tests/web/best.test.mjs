// The page's best games in headless Chromium: games played firing while
// turning go into the table (a game of no points never does); the Best
// games dialog lists them, Export downloads a
// replay that kravolt-sim plays to the page's own state lines, Watch plays
// a later game of the session from its start; the table outlives a reload
// and its top is the stored high score; a stored table with a bad entry is
// told and kept aside; a storage that refuses the replays is told; two
// pages saving keep the games of both.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before, test } from 'node:test';

import {
    WAIT_MS, downloadsTo, runSim, simPath, useBrowser, waitForDownload, waitForGame,
} from './harness.mjs';
import { openFresh } from './play.mjs';
import { lines, ship } from './state_line.mjs';

// Short games: quick frames and the largest objects in a crowded field,
// where the ship is lost within seconds with no key held.
const SHORT_GAMES = '[Kravolt]\nLicenseRead=dword:1\nDrawDelay=10\nFieldSize=8\n';
// However slow the machine, the ship with no key pressed is lost in the end.
const GAME_OVER_MS = WAIT_MS * 3;

const cleanUp = [];

before(async () => {
    assert.ok(fs.existsSync(simPath), `no headless runner at ${simPath}: build it first`);
});

after(async () => {
    for (const dir of cleanUp)
        fs.rmSync(dir, { recursive: true, force: true });
});

const web = useBrowser();

// A page of the game with storage prepared (once, before its first load).
const openGame = (context, storage = { 'kravolt.ini': SHORT_GAMES }, script = null) =>
    openFresh(web.browser, web.url, { context, storage, prepare: script, keepNotice: true });

// Polls f in the page until it is true, for as long as a game may take.
async function pollPage(page, f, arg, what) {
    const deadline = Date.now() + GAME_OVER_MS;
    while (!(await page.evaluate(f, arg))) {
        if (Date.now() > deadline)
            throw new Error(`timed out waiting for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 200));
    }
}

// Fires while turning, game after game, until n games of this page's own
// session are in the table: the ship is lost in the end all the same.
async function gamesKept(page, n) {
    await page.keyboard.down('Space');
    await page.keyboard.down('ArrowLeft');
    try {
        await pollPage(page, (count) => {
            const seed = /--seed (\d+) /.exec(window.kravolt.replayText())[1];
            return window.kravoltBest.games().filter((g) => g.replay.includes(`--seed ${seed} `))
                .length >= count;
        }, n, `${n} games kept`);
    } finally {
        await page.keyboard.up('ArrowLeft');
        await page.keyboard.up('Space');
    }
}

const games = (page) => page.evaluate(() => window.kravoltBest.games());

function framesOf(replay) {
    return Number(/--frames (\d+)/.exec(replay.split('\n')[0])[1]);
}

function fnv1a64(text) {
    let h = 14695981039346656037n;
    for (const byte of Buffer.from(text, 'utf8'))
        h = ((h ^ BigInt(byte)) * 1099511628211n) & 0xFFFFFFFFFFFFFFFFn;
    return h.toString(16).padStart(16, '0');
}

const replayName = (text) => `best-${fnv1a64(text)}.keys`;

test('lost games are listed; Export verifies in kravolt-sim; Watch plays a later one', async () => {
    const context = await web.browser.createBrowserContext();
    try {
        const { page, errors } = await openGame(context);
        await gamesKept(page, 2);
        // Both at one moment: a game's entry may be replaced as frames run
        // (points that came during its GAME OVER).
        const [table, shown] = await page.evaluate(
            () => [window.kravoltBest.games(), window.kravolt.stateLines()]);
        const played = lines(shown);
        assert.ok(table.length >= 2);
        for (const g of table) {
            const end = framesOf(g.replay);
            assert.equal(g.score, JSON.parse(played[end]).score, 'the score of its last frame');
            assert.equal(ship(JSON.parse(played[end]), 'counter'), 0, 'its last frame is GAME OVER');
            assert.equal(g.level, Math.max(...played.slice(g.start, end + 1)
                .map((l) => JSON.parse(l).level)));
            assert.match(g.date, /^\d{4}-\d\d-\d\d \d\d:\d\d$/);
        }
        const row = table.findIndex((g) => g.start > 0);
        assert.ok(row >= 0, 'a game that began after the first');
        const chosen = table[row];

        await page.click('#best-games');
        assert.ok(await page.$eval('#best-box', (b) => b.open));
        const cells = await page.$$eval('#best-rows tr', (rows) =>
            rows.map((r) => [...r.cells].slice(0, 4).map((c) => c.textContent)));
        assert.equal(cells.length, table.length);
        assert.deepEqual(cells[row], [String(row + 1), String(chosen.score), String(chosen.level),
            chosen.date]);
        const stood = await page.evaluate(() => window.kravolt.frames());
        await new Promise((resolve) => setTimeout(resolve, 1000));
        assert.equal(await page.evaluate(() => window.kravolt.frames()), stood,
            'the table stands the game still');
        assert.equal(await page.evaluate(() => window.kravolt.paused()), false,
            'the table paused the game for the player');

        const dir = await downloadsTo(web.browser, context);
        cleanUp.push(dir);
        await page.click(`#best-rows tr:nth-child(${row + 1}) .best-export`);
        const file = await waitForDownload(dir);
        const replay = fs.readFileSync(file, 'utf8');
        assert.equal(replay, chosen.replay);
        const run = runSim(['--replay', file, '--trace']);
        assert.equal(run.status, 0, run.stderr);
        const simLines = lines(run.stdout);
        const end = framesOf(replay);
        assert.equal(simLines.length, end + 1);
        for (let i = 0; i <= end; i++)
            assert.equal(simLines[i], played[i], `state line ${i}`);
        assert.equal(JSON.parse(simLines[end]).score, chosen.score);

        await page.click(`#best-rows tr:nth-child(${row + 1}) .best-watch`);
        assert.ok(!(await page.$eval('#best-box', (b) => b.open)));
        await pollPage(page, () => window.kravolt.replayFinished(), null, 'the watch to end');
        const watched = lines(await page.evaluate(() => window.kravolt.stateLines()));
        assert.equal(watched.length, end + 1);
        for (let i = 0; i <= end; i++)
            assert.equal(watched[i], simLines[i], `watched state line ${i}`);

        // The watch saved the table; a reload reads it back, and its top is
        // the high score kept with the settings. (The game over when the
        // watch began counts then with every point it had: its entry may
        // differ from the one read above.)
        const saved = await games(page);
        assert.ok(saved.length >= table.length);
        const stored = await page.evaluate(() => localStorage.getItem('kravolt.best'));
        for (const g of saved)
            assert.ok(stored.includes(`Replay=${replayName(g.replay)}`), 'listed in the storage');
        await page.reload({ waitUntil: 'load', timeout: WAIT_MS });
        await waitForGame(page);
        const reloaded = await games(page);
        assert.deepEqual(reloaded.slice(0, saved.length).map((g) => g.replay),
            saved.map((g) => g.replay));
        const ini = await page.evaluate(() => localStorage.getItem('kravolt.ini'));
        const high = Number(/^HiScore=dword:(\d+)$/m.exec(ini)?.[1] ?? 0);
        assert.equal(high, reloaded[0].score);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

const GOOD_REPLAY = '# kravolt replay: --seed 5 --frames 40 --width 800 --height 600 ' +
    '--field 0 --draw-delay 50 --hiscore 0\n1-20 Fire\n';

function entry(n, score, replay) {
    return `[Game ${n}]\nScore=${score}\nLevel=2\nDate=2024-02-03 04:05\nStart=0\n` +
        `Replay=${replayName(replay)}\n`;
}

test('a stored table with a bad entry is told, read in part and kept aside', async () => {
    const context = await web.browser.createBrowserContext();
    try {
        const table = entry(1, 777, GOOD_REPLAY) + '\n[Game 2]\nScore=lots\nLevel=1\nStart=0\n' +
            'Replay=best-00000000000000aa.keys\n';
        const { page } = await openGame(context, {
            'kravolt.ini': SHORT_GAMES,
            'kravolt.best': table,
            [`kravolt.best.${replayName(GOOD_REPLAY)}`]: GOOD_REPLAY,
            'kravolt.best.best-00000000000000aa.keys': 'something of the player\'s',
        });
        const note = await page.waitForSelector('#note-best', { timeout: WAIT_MS });
        const told = await note.evaluate((e) => e.textContent);
        assert.match(told, /could not be read/);
        assert.match(told, /Score="lots" is not a number/);
        assert.deepEqual((await games(page)).map((g) => g.score), [777]);
        // Nothing is replaced before the save; the save before a watch keeps
        // it aside, and stores all it has.
        assert.equal(await page.evaluate(() => localStorage.getItem('kravolt.best')), table);
        await page.click('#best-games');
        await page.click('#best-rows tr:first-child .best-watch');
        await page.waitForFunction(() => window.kravolt.watching(), { timeout: WAIT_MS });
        assert.doesNotMatch(await note.evaluate((e) => e.textContent), /did not keep/);
        const after = await page.evaluate(() => ({
            bad: localStorage.getItem('kravolt.best.bad'),
            table: localStorage.getItem('kravolt.best'),
            other: localStorage.getItem('kravolt.best.best-00000000000000aa.keys'),
        }));
        assert.equal(after.bad, table);
        assert.match(after.table, /Score=777/);
        assert.doesNotMatch(after.table, /lots/);
        assert.equal(after.other, 'something of the player\'s');
    } finally {
        await context.close();
    }
});

test('a storage that refuses the replays is told, and the games stay on the page', async () => {
    const context = await web.browser.createBrowserContext();
    try {
        const refuse = () => {
            const set = Storage.prototype.setItem;
            Storage.prototype.setItem = function (key, value) {
                if (String(key).startsWith('kravolt.best.best-'))
                    throw new DOMException('full', 'QuotaExceededError');
                return set.call(this, key, value);
            };
        };
        const { page } = await openGame(context, { 'kravolt.ini': SHORT_GAMES }, refuse);
        // The save as the game ended is told.
        await gamesKept(page, 1);
        const note = await page.waitForSelector('#note-best', { timeout: WAIT_MS });
        const told = await note.evaluate((e) => e.textContent);
        assert.match(told, /storage did not keep/);
        assert.match(told, /could not be stored/);
        // The stored table names no replay it lacks; the page still has them.
        const stored = await page.evaluate(() => localStorage.getItem('kravolt.best'));
        assert.doesNotMatch(stored ?? '', /Replay=/);
        assert.ok((await games(page)).length >= 1);
    } finally {
        await context.close();
    }
});

test('two pages of the game saving in turn keep the games of both', async () => {
    const context = await web.browser.createBrowserContext();
    try {
        // Both read the same empty storage, then each plays in front in
        // turn (a page out of sight runs no frames; hidden, it saves).
        const a = (await openGame(context)).page;
        const b = (await openGame(context)).page;
        await a.bringToFront();
        await gamesKept(a, 1);
        await b.bringToFront();
        await gamesKept(b, 1);
        const mineA = await games(a), mineB = await games(b);
        // Each saved as its game ended, b over what a had stored.
        const names = [...mineA, ...mineB].map((g) => replayName(g.replay));
        await pollPage(b, (all) => all.every((n) =>
            (localStorage.getItem('kravolt.best') ?? '').includes(`Replay=${n}`)), names,
        'the games of both stored');
        for (const tab of [a, b])
            assert.equal(await tab.$('#note-best'), null, 'a save was refused');
        const stored = await b.evaluate(() => localStorage.getItem('kravolt.best'));
        const listed = [...stored.matchAll(/^Replay=(\S+)$/gm)].map((m) => m[1]);
        assert.equal(new Set(listed).size, listed.length, 'each game once');
        assert.ok(mineA.length > 0 && mineB.length > 0);
        for (const g of [...mineA, ...mineB])
            assert.ok(listed.includes(replayName(g.replay)), 'a game of either page');
        // The page that saved last plays on with the merged table.
        const merged = await games(b);
        assert.equal(merged.length, listed.length);
        for (const name of listed)
            assert.ok(await b.evaluate((key) => localStorage.getItem(key) !== null,
                `kravolt.best.${name}`), name);
    } finally {
        await context.close();
    }
});
