// A game played in the page with every kind of key and command, saved with
// Save replay, gives in kravolt-sim the very state lines the page had; the
// page's Watch replay plays the same file to the same lines again.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before, test } from 'node:test';

import {
    WAIT_MS, downloadsTo, runSim, simPath, state, useBrowser, waitForDownload, waitFrames,
} from './harness.mjs';
import { lines } from './state_line.mjs';

// Quick frames, so that thousands of them take under a minute.
const SETTINGS = '[Kravolt]\nDrawDelay=10\nLicenseRead=dword:1\n';
const FRAMES = 3000;

const cleanUp = [];

before(async () => {
    assert.ok(fs.existsSync(simPath), `no headless runner at ${simPath}: build it first`);
});

after(async () => {
    for (const dir of cleanUp)
        fs.rmSync(dir, { recursive: true, force: true });
});

const web = useBrowser();

async function pageWithSettings(context, query) {
    const page = await context.newPage();
    await page.evaluateOnNewDocument((text) => {
        if (!localStorage.getItem('kravolt.ini'))
            localStorage.setItem('kravolt.ini', text);
    }, SETTINGS);
    return page;
}

const sleepFrames = (page, n) => waitFrames(page, n);

// Every control held for a while, alone and together; the function keys,
// the size keys, New Game, a resized window and a pause among them.
async function play(page) {
    const k = page.keyboard;
    const hold = async (keys, frames) => {
        for (const key of keys)
            await k.down(key);
        await sleepFrames(page, frames);
        for (const key of keys)
            await k.up(key);
    };
    await hold(['Space', 'ArrowLeft'], 40);
    await hold(['ArrowDown'], 15);
    await hold(['ArrowUp', 'ArrowRight'], 20);
    await hold(['Tab'], 5);
    await hold(['KeyS'], 3);
    // A function key while a message shows is refused, as in the game: the
    // replay holds it either way.
    await k.press('F3');
    await sleepFrames(page, 30);
    await k.press('F5');
    await hold(['Space', 'ArrowRight'], 120);
    await k.press('+');  // the character, as Shift with "=" or the keypad types it
    await sleepFrames(page, 20);
    await k.press('Minus');
    await sleepFrames(page, 20);
    await k.press('KeyN');
    await sleepFrames(page, 20);
    await k.press('N');
    await hold(['Space', 'ArrowLeft', 'ArrowDown'], 60);
    // Hidden and back: no frame runs meanwhile, and none is made up after.
    await k.press('Escape');
    await new Promise((resolve) => setTimeout(resolve, 300));
    await k.press('Escape');
    await page.click('#new-game');
    await hold(['Space'], 30);
    await page.setViewport({ width: 640, height: 520, deviceScaleFactor: 1 });
    await hold(['Space', 'ArrowLeft', 'Tab'], 60);
    await page.focus('#canvas');
    await k.press('F12');
    await hold(['Space', 'ArrowRight', 'KeyS'], 80);
    // Then the rest of the frames: fire while turning, thrusting now and then.
    while ((await state(page)).frame < FRAMES) {
        await hold(['Space', 'ArrowLeft'], 50);
        await hold(['ArrowDown', 'Space'], 10);
    }
}

test('a replay saved by the page plays in kravolt-sim to the page\'s state lines', async () => {
    const context = await web.browser.createBrowserContext();
    try {
        const page = await pageWithSettings(context);
        const errors = [];
        page.on('pageerror', (err) => errors.push(err.message));
        await page.setViewport({ width: 800, height: 640, deviceScaleFactor: 1 });
        await page.goto(web.url + '?state-lines', { waitUntil: 'load', timeout: WAIT_MS });
        await page.waitForFunction(() => window.kravolt && window.kravolt.ready(), { timeout: WAIT_MS });
        await play(page);

        const dir = await downloadsTo(web.browser, context);
        await page.click('#save-replay');
        const file = await waitForDownload(dir);
        cleanUp.push(dir);
        const pageLines = lines(await page.evaluate(() => window.kravolt.stateLines()));
        const replay = fs.readFileSync(file, 'utf8');
        const heading = replay.split('\n')[0];
        const frames = Number(/--frames (\d+)/.exec(heading)[1]);
        assert.ok(frames >= FRAMES, `the replay holds ${frames} frames`);
        assert.match(replay, /\bSize=640x\d+\b/, 'the resize is in the replay');
        for (const name of ['F5', 'F12', '+', '-', 'n', 'NewGame', 'Fire', 'Bomb', 'Shield',
            'Thrust', 'RevThrust', 'Clockwise', 'CtrClockwise'])
            assert.match(replay, new RegExp(`[ ,]${name.replace('+', '\\+')}(,|$)`, 'm'), `${name} in the replay`);

        const run = runSim(['--replay', file, '--trace']);
        assert.equal(run.status, 0, run.stderr);
        const simLines = lines(run.stdout);
        assert.equal(simLines.length, frames + 1);
        assert.ok(pageLines.length >= frames + 1, `the page kept ${pageLines.length} lines`);
        for (let i = 0; i <= frames; i++)
            assert.equal(simLines[i], pageLines[i], `state line ${i}`);
        const last = JSON.parse(simLines[frames]);
        assert.equal(last.score, JSON.parse(pageLines[frames]).score);
        assert.deepEqual(errors, []);

        // Watch replay, through the page's own file chooser, plays the same
        // game again at its own speed.
        const watcher = await pageWithSettings(context);
        await watcher.goto(web.url + '?state-lines', { waitUntil: 'load', timeout: WAIT_MS });
        await watcher.waitForFunction(() => window.kravolt && window.kravolt.ready(), { timeout: WAIT_MS });
        const [chooser] = await Promise.all([
            watcher.waitForFileChooser({ timeout: WAIT_MS }),
            watcher.click('#watch-replay'),
        ]);
        await chooser.accept([file]);
        await watcher.waitForFunction(() => window.kravolt.watching() ||
            document.getElementById('message').textContent !== '', { timeout: WAIT_MS });
        assert.equal(await watcher.$eval('#message', (e) => e.textContent), '');
        // At game speed: as long as the game took, and the slowest page keeps.
        await watcher.waitForFunction(() => window.kravolt.replayFinished(),
            { timeout: WAIT_MS * 2, polling: 100 });
        const watched = lines(await watcher.evaluate(() => window.kravolt.stateLines()));
        assert.equal(watched.length, frames + 1);
        for (let i = 0; i <= frames; i++)
            assert.equal(watched[i], simLines[i], `watched state line ${i}`);
    } finally {
        await context.close();
    }
});
