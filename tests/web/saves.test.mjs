// What the page keeps of the player's, in headless Chromium: a game that is
// over counts whatever the player does next (and one of no points never
// enters the table); and with the faults made for real: the browser killed
// with SIGKILL
// after a game and started again on the same profile; two tabs of the game
// closed at once, round after round; a tab that read the storage before
// another saved writing over it; a storage too full to keep a copy of a
// settings text the game could not read.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { WAIT_MS, launchBrowser, state, useBrowser, waitForGame, waitForState } from './harness.mjs';
import { openFresh } from './play.mjs';

// Short games: quick frames and the largest objects in a crowded field.
const SHORT_GAMES = '[Kravolt]\nLicenseRead=dword:1\nDrawDelay=10\nFieldSize=8\n';
// However slow the machine, the ship is lost in the end.
const GAME_OVER_MS = WAIT_MS * 3;

const web = useBrowser();

async function pollPage(page, f, arg, what) {
    const deadline = Date.now() + GAME_OVER_MS;
    while (!(await page.evaluate(f, arg))) {
        if (Date.now() > deadline)
            throw new Error(`timed out waiting for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 200));
    }
}

const ended = (page) => page.evaluate(() => window.kravoltBest.ended());
const games = (page) => page.evaluate(() => window.kravoltBest.games());

// Fires while turning until something is hit, then lets the ship be lost:
// a game of some points has ended when this returns.
async function scoreAndLose(page) {
    const before = await ended(page);
    await page.keyboard.down('Space');
    await page.keyboard.down('ArrowLeft');
    try {
        await waitForState(page, (s) => s.score > 0, 'a score');
    } finally {
        await page.keyboard.up('ArrowLeft');
        await page.keyboard.up('Space');
    }
    await pollPage(page, (n) => window.kravoltBest.ended() > n, before, 'the game to end');
}

function fnv1a64(text) {
    let h = 14695981039346656037n;
    for (const byte of Buffer.from(text, 'utf8'))
        h = ((h ^ BigInt(byte)) * 1099511628211n) & 0xFFFFFFFFFFFFFFFFn;
    return h.toString(16).padStart(16, '0');
}

const replayName = (text) => `best-${fnv1a64(text)}.keys`;
const listed = (table) => [...(table ?? '').matchAll(/^Replay=(\S+)$/gm)].map((m) => m[1]);
const scoresOf = (table) => [...(table ?? '').matchAll(/^Score=(\d+)$/gm)].map((m) => Number(m[1]));
const highScoreOf = (ini) => Number(/^HiScore=dword:(\d+)$/m.exec(ini ?? '')?.[1] ?? 0);

const storedItem = (page, key) => page.evaluate((k) => localStorage.getItem(k), key);

// Whether the profile's local storage on disk holds every text of texts,
// in either of the encodings the browser stores a value in.
function onDisk(profile, texts) {
    const dir = path.join(profile, 'Default', 'Local Storage', 'leveldb');
    if (!fs.existsSync(dir))
        return false;
    const files = fs.readdirSync(dir).map((f) => {
        try {
            return fs.readFileSync(path.join(dir, f));
        } catch (e) {
            return Buffer.alloc(0);  // gone while listed
        }
    });
    return texts.every((t) => files.some((b) =>
        b.includes(Buffer.from(t, 'latin1')) || b.includes(Buffer.from(t, 'utf16le'))));
}

// Fires while turning until the game has points, then lets go.
async function score(page) {
    await page.keyboard.down('Space');
    await page.keyboard.down('ArrowLeft');
    try {
        return await waitForState(page, (s) => s.score > 0 && s.ship[6] > 0, 'a score');
    } finally {
        await page.keyboard.up('ArrowLeft');
        await page.keyboard.up('Space');
    }
}

const overCases = [
    ['the tab is closed at GAME OVER', true, (page) => page.close()],
    ['New Game is pressed at GAME OVER', true, (page) => page.click('#new-game')],
    ['a best game is watched at GAME OVER', true, async (page) => {
        await page.click('#best-games');
        await page.click('#best-rows tr:first-child .best-watch');
    }],
    ['a size key is pressed at GAME OVER', true, (page) => page.keyboard.press('NumpadAdd')],
    ['the tab is closed just after New Game', false, async (page) => {
        await page.click('#new-game');
        await waitForState(page, (s) => s.ship[6] === 0, 'New Game\'s message');
        await page.close();
    }],
];

for (const [what, toTheEnd, action] of overCases) {
    test(`a game counts when ${what}`, async () => {
        const context = await web.browser.createBrowserContext();
        try {
            const { page } = await openFresh(web.browser, web.url,
                { context, settings: SHORT_GAMES, keepNotice: true });
            let scored = await score(page);
            if (toTheEnd)
                scored = await waitForState(page, (s) => s.ship[6] === 0, 'GAME OVER');
            await action(page);
            const reader = await context.newPage();
            await reader.goto(web.url + 'no-game-here', { waitUntil: 'load', timeout: WAIT_MS });
            // (Shots still in flight may add points after the state read.)
            const table = await storedItem(reader, 'kravolt.best');
            const kept = scoresOf(table);
            assert.ok(kept.some((n) => n >= scored.score), `the game of ${scored.score} in ${table}`);
            assert.equal(highScoreOf(await storedItem(reader, 'kravolt.ini')), Math.max(...kept),
                'the high score');
        } finally {
            await context.close();
        }
    });
}

test('a game of no points never enters the best games', async () => {
    const context = await web.browser.createBrowserContext();
    try {
        const { page } = await openFresh(web.browser, web.url,
            { context, settings: SHORT_GAMES, keepNotice: true });
        // No key is pressed (the ship may still ram a few points now and then).
        await waitForState(page, (s) => s.ship[6] === 0 && s.score === 0, 'GAME OVER of no points');
        const before = await ended(page);
        await pollPage(page, (n) => window.kravoltBest.ended() > n, before, 'the game to end');
        assert.ok((await games(page)).every((g) => g.score > 0));
        await page.reload({ waitUntil: 'load', timeout: WAIT_MS });
        await waitForGame(page);
        const table = await storedItem(page, 'kravolt.best');
        assert.equal(scoresOf(table).length, listed(table).length);
        assert.ok(scoresOf(table).every((n) => n > 0), `a game of no points in ${table}`);
    } finally {
        await context.close();
    }
});

test('a browser killed after a game keeps its high score and best game on the same profile', async () => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kravolt-profile-'));
    let chromium = await launchBrowser(profile);
    try {
        const context = chromium.browser.defaultBrowserContext();
        const { page } = await openFresh(chromium.browser, web.url,
            { context, settings: SHORT_GAMES, keepNotice: true });
        await scoreAndLose(page);
        const table = await games(page);
        const game = table.find((g) => g.score > 0);
        assert.ok(game, 'a game of some points in the table');
        const high = Math.max(...table.map((g) => g.score));
        assert.equal(highScoreOf(await storedItem(page, 'kravolt.ini')), high,
            'the high score stored as the game ended');
        assert.ok(listed(await storedItem(page, 'kravolt.best')).includes(replayName(game.replay)),
            'the game stored as it ended');

        // The browser writes its storage to disk on its own time (once a
        // minute at most); once the page's save is there, nothing the page
        // could do is left to do. The help box holds the game meanwhile, so
        // that no later game changes what is to be found.
        await page.click('#help');
        const deadline = Date.now() + GAME_OVER_MS;
        const texts = [`HiScore=dword:${high}`, `Replay=${replayName(game.replay)}`];
        while (!onDisk(profile, texts)) {
            if (Date.now() > deadline)
                throw new Error('the saves never reached the profile on disk');
            await new Promise((resolve) => setTimeout(resolve, 200));
        }
        const browserProcess = chromium.browser.process();
        const gone = new Promise((resolve) => browserProcess.once('exit', resolve));
        browserProcess.kill('SIGKILL');
        await gone;
        chromium.browser.disconnect();

        chromium = await launchBrowser(profile);
        const again = await chromium.browser.newPage();
        await again.goto(web.url + '?state-lines', { waitUntil: 'load', timeout: WAIT_MS });
        await waitForGame(again);
        const kept = await games(again);
        assert.ok(kept.some((g) => g.replay === game.replay), 'the game is in the table again');
        assert.equal((await state(again)).highScore, high, 'the high score is the game\'s');
    } finally {
        await chromium.close().catch(() => {});
        fs.rmSync(profile, { recursive: true, force: true });
    }
});

test('two tabs of the game closed at once keep the games of both, round after round', async () => {
    const context = await web.browser.createBrowserContext();
    try {
        const reader = await context.newPage();
        for (let round = 0; round < 6; round++) {
            // Each plays in front in turn (a tab out of sight runs no frames).
            const a = (await openFresh(web.browser, web.url,
                { context, settings: SHORT_GAMES, keepNotice: true })).page;
            const b = (await openFresh(web.browser, web.url,
                { context, settings: SHORT_GAMES, keepNotice: true })).page;
            await a.bringToFront();
            await scoreAndLose(a);
            await b.bringToFront();
            await scoreAndLose(b);
            const played = [...await games(a), ...await games(b)];
            // A page where no game runs hears every write of the table.
            await reader.goto(web.url + 'no-game-here', { waitUntil: 'load', timeout: WAIT_MS });
            await reader.evaluate(() => {
                window.heard = { table: 0, marker: false };
                window.addEventListener('storage', (e) => {
                    if (e.key === 'kravolt.best')
                        window.heard.table++;
                    window.heard.marker ||= e.key === 'marker';
                });
            });
            await Promise.all([a.close(), b.close()]);
            // A write made after both have gone, heard after any of theirs.
            const marker = await context.newPage();
            await marker.goto(web.url + 'no-game-here', { waitUntil: 'load', timeout: WAIT_MS });
            await marker.evaluate((r) => localStorage.setItem('marker', String(r)), round);
            await marker.close();
            await reader.waitForFunction(() => window.heard.marker, { timeout: WAIT_MS });
            assert.equal(await reader.evaluate(() => window.heard.table), 0,
                `round ${round}: a tab closed wrote the table as it last read it`);

            const table = await storedItem(reader, 'kravolt.best');
            const names = listed(table), scores = scoresOf(table);
            const lowest = names.length < 10 ? -1 : Math.min(...scores);
            for (const g of played)
                if (g.score > lowest)
                    assert.ok(names.includes(replayName(g.replay)),
                        `round ${round}: the game of ${g.score} points is lost from ${table}`);
            assert.equal(highScoreOf(await storedItem(reader, 'kravolt.ini')),
                Math.max(...played.map((g) => g.score)), `round ${round}: the high score`);
        }
    } finally {
        await context.close();
    }
});

test('a tab that writes an old table over a game of another tab\'s is mended by that tab', async () => {
    const context = await web.browser.createBrowserContext();
    try {
        const a = (await openFresh(web.browser, web.url,
            { context, settings: SHORT_GAMES, keepNotice: true })).page;
        const b = (await openFresh(web.browser, web.url,
            { context, settings: SHORT_GAMES, keepNotice: true })).page;
        const old = (await storedItem(a, 'kravolt.best')) ?? '';
        await b.bringToFront();
        await scoreAndLose(b);
        const game = (await games(b)).find((g) => g.score > 0);
        const name = replayName(game.replay);
        assert.ok(listed(await storedItem(a, 'kravolt.best')).includes(name));
        // Tab a saves the table as it read it before b's game ended.
        await a.evaluate((text) => localStorage.setItem('kravolt.best', text), old);
        await pollPage(a, (n) => (localStorage.getItem('kravolt.best') ?? '').includes(`Replay=${n}`),
            name, 'the game written back');
        assert.ok(await storedItem(a, `kravolt.best.${name}`), 'its replay is stored');
        // Tab a takes b's games into its own table too.
        assert.ok((await games(a)).some((g) => g.replay === game.replay));
    } finally {
        await context.close();
    }
});

test('a bad settings text too large to copy into a full storage is left as it is', async () => {
    const context = await web.browser.createBrowserContext();
    try {
        // About 4 MB of a storage that keeps about 5: no copy fits.
        const bad = SHORT_GAMES + 'HiScore=dword:300\n' + `Junk=${'x'.repeat(4 << 20)}\n`;
        const { page } = await openFresh(web.browser, web.url,
            { context, settings: bad, keepNotice: true });
        const note = await page.waitForSelector('#note-settings', { timeout: WAIT_MS });
        assert.match(await note.evaluate((e) => e.textContent), /left as it is/);
        assert.equal(await page.$('#note-storage'), null,
            'a storage that keeps things is not said to keep nothing');
        await scoreAndLose(page);
        await page.reload({ waitUntil: 'load', timeout: WAIT_MS });
        await waitForGame(page);
        const now = await page.evaluate(() => {
            const text = localStorage.getItem('kravolt.ini') ?? '';
            return { length: text.length, head: text.slice(0, 200), bad: localStorage.getItem('kravolt.ini.bad') };
        });
        assert.equal(now.length, bad.length, 'the text is kept whole');
        assert.equal(now.head, bad.slice(0, 200));
        assert.equal(now.bad, null);
        // The games themselves are kept beside it.
        assert.ok(listed(await storedItem(page, 'kravolt.best')).length >= 1);
    } finally {
        await context.close();
    }
});

test('with every kept name taken, the oldest copy makes way and the saves go on', async () => {
    const context = await web.browser.createBrowserContext();
    try {
        const storage = { 'kravolt.ini': `${SHORT_GAMES}HiScore=dword:300\nno equals sign here\n`,
            'kravolt.best': '[Game 1]\nScore=lots\n' };
        for (const key of ['kravolt.ini', 'kravolt.best'])
            for (let n = 1; n <= 99; n++)
                storage[`${key}.bad${n > 1 ? `.${n}` : ''}`] = `${key} copy ${n}`;
        const { page } = await openFresh(web.browser, web.url, { context, storage, keepNotice: true });
        const note = await page.waitForSelector('#note-settings', { timeout: WAIT_MS });
        assert.match(await note.evaluate((e) => e.textContent), /kept as kravolt\.ini\.bad\.99 /);
        // New Game ends the game: the page saves the table, keeping the
        // stored one aside.
        await page.click('#new-game');
        await pollPage(page, (table) => localStorage.getItem('kravolt.best.bad.99') === table,
            storage['kravolt.best'], 'the table kept aside');
        const best = await page.$('#note-best');
        assert.doesNotMatch(best ? await best.evaluate((e) => e.textContent) : '', /did not keep/);
        const kept = await page.evaluate(() => Object.fromEntries(Object.entries(localStorage)
            .filter(([k]) => /\.bad/.test(k))));
        for (const key of ['kravolt.ini', 'kravolt.best']) {
            assert.equal(kept[`${key}.bad`], `${key} copy 2`, 'the oldest copy is gone');
            assert.equal(kept[`${key}.bad.98`], `${key} copy 99`);
            assert.equal(kept[`${key}.bad.99`], storage[key], 'the newest copy is kept');
            assert.equal(Object.keys(kept).filter((k) => k.startsWith(`${key}.bad`)).length, 99);
        }
        // The settings' save goes over the text now that a copy is kept.
        await page.reload({ waitUntil: 'load', timeout: WAIT_MS });
        await waitForGame(page);
        const ini = await storedItem(page, 'kravolt.ini');
        assert.doesNotMatch(ini, /no equals sign/);
        assert.equal(highScoreOf(ini), 300);
        assert.equal(await page.$('#note-settings'), null);
    } finally {
        await context.close();
    }
});
