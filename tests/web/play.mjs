// The browser tests' moves in a game: screenshots and the status line read
// off them, a high score played for, a key held while the ship is in play,
// and a game's replay played in kravolt-sim against the page's own lines.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {
    WAIT_MS, dismissNotice, downloadsTo, runSim, state, waitForDownload, waitForGame, waitForState,
} from './harness.mjs';
import { decodePng, expectedStatusLine, loadCells, readStatusLine } from './pictures.mjs';
import { inPlay, lines, sameLifeInPlay } from './state_line.mjs';

let loadedCells = null;
function cells() {
    loadedCells ??= loadCells();
    return loadedCells;
}

export async function screenshot(page) {
    const canvas = await page.$('#canvas');
    // Within the viewport as it is: a larger capture would resize the page.
    return decodePng(Buffer.from(await canvas.screenshot({ type: 'png', captureBeyondViewport: false })));
}

// Takes screenshots until test(shot) holds and returns that one.
export async function waitForScreenshot(page, test, what) {
    const deadline = Date.now() + WAIT_MS;
    for (;;) {
        const shot = await screenshot(page);
        if (test(shot))
            return shot;
        if (Date.now() > deadline)
            throw new Error(`timed out waiting for a screenshot of ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

export function trimBlanks(line) {
    const out = [...line];
    while (out.length && out[out.length - 1] === 'blank')
        out.pop();
    return out;
}

// The strip as a screenshot shows it, taken while the values it shows stay
// put (a frame may run between the picture and the state).
export async function statusLineSettled(page, scale = 1) {
    const deadline = Date.now() + WAIT_MS;
    for (;;) {
        const before = await state(page);
        const shot = await screenshot(page);
        const afterShot = await state(page);
        const shown = readStatusLine(shot, cells(), { scale });
        const want = expectedStatusLine(afterShot);
        if (JSON.stringify(expectedStatusLine(before)) === JSON.stringify(want))
            return { shown, want, state: afterShot };
        if (Date.now() > deadline)
            throw new Error('the status values never held still for a screenshot');
    }
}

// Fires while turning until something is hit; a game then ends (New Game)
// and its score becomes the high score. Returns the state that shows it.
export async function playForHighScore(page) {
    await page.keyboard.down('Space');
    await page.keyboard.down('ArrowLeft');
    await waitForState(page, (s) => s.score > 0, 'a score');
    await page.keyboard.up('ArrowLeft');
    await page.keyboard.up('Space');
    await page.click('#new-game');
    return waitForState(page, (s) => s.highScore > 0, 'a high score');
}

// Holds a key over a few frames of play and returns the states before and
// while held. The ship may be lost at any moment: then it tries again.
export async function holdInPlay(page, key, frames, check) {
    const deadline = Date.now() + WAIT_MS;
    for (;;) {
        const start = await waitForState(page, inPlay, 'the ship in play');
        await page.keyboard.down(key);
        let held;
        try {
            held = await waitForState(page, (s) => s.frame >= start.frame + frames, `${frames} frames`);
        } finally {
            await page.keyboard.up(key);
        }
        if (sameLifeInPlay(start, held) && check(start, held))
            return { start, held };
        if (Date.now() > deadline)
            throw new Error(`${key} never showed its effect; last ${JSON.stringify(held)}`);
    }
}

// Save replay, then the file in kravolt-sim: the very state lines the page
// had, frame for frame. Returns the replay's text.
export async function expectReplayMatches(browser, context, page) {
    const dir = await downloadsTo(browser, context);
    try {
        await page.click('#save-replay');
        const file = await waitForDownload(dir);
        const pageLines = lines(await page.evaluate(() => window.kravolt.stateLines()));
        const replay = fs.readFileSync(file, 'utf8');
        const frames = Number(/--frames (\d+)/.exec(replay.split('\n')[0])[1]);
        const run = runSim(['--replay', file, '--trace']);
        assert.equal(run.status, 0, run.stderr);
        const simLines = lines(run.stdout);
        assert.equal(simLines.length, frames + 1);
        assert.ok(pageLines.length >= frames + 1, `the page kept ${pageLines.length} lines`);
        for (let i = 0; i <= frames; i++)
            assert.equal(simLines[i], pageLines[i], `state line ${i}`);
        return replay;
    } finally {
        fs.rmSync(dir, { recursive: true, force: true });
    }
}

// Watch replay with text as the file picked in the page's own chooser.
// Returns whether the page took it (it plays it, and no message refuses
// it) and its message.
export async function watchReplayFile(page, text) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kravolt-replay-'));
    try {
        const file = path.join(dir, 'replay.keys');
        fs.writeFileSync(file, text, 'utf8');
        const [chooser] = await Promise.all([
            page.waitForFileChooser({ timeout: WAIT_MS }),
            page.click('#watch-replay'),
        ]);
        await chooser.accept([file]);
        // The page empties the chooser once it has read the file.
        await page.waitForFunction(() => document.getElementById('replay-file').value === '',
            { timeout: WAIT_MS });
        return page.evaluate(() => {
            const message = document.getElementById('message').textContent;
            return { taken: window.kravolt.watching() && !/^(Not a replay|The game stopped)/.test(message),
                message };
        });
    } finally {
        fs.rmSync(dir, { recursive: true, force: true });
    }
}

// Tells the page it is being left, as the browser does when its tab is
// closed or navigated away; the page runs on.
export async function pageHidden(page) {
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide')));
}

// A page in a profile of its own, or in the context given: its local
// storage holding the settings text, or the items of storage, when given
// (set before the page first loads in the profile), prepare(arg) run in
// every new document after that, the first-run notice closed unless kept,
// the state lines kept unless the query says otherwise, touch when asked.
export async function openFresh(browser, url, { context = null, settings = null, storage = null,
    prepare = null, arg, keepNotice = false, query = '?state-lines', width = 800, height = 640,
    touch = false } = {}) {
    context ??= await browser.createBrowserContext();
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (err) => errors.push(`page: ${err.message}`));
    page.on('console', (msg) => msg.type() === 'error' && errors.push(`console: ${msg.text()}`));
    const items = settings !== null ? { 'kravolt.ini': settings } : storage;
    if (items !== null) {
        // (Every new document runs it, the blank one first too, which has no
        // storage: touch in the viewport loads that again.)
        await page.evaluateOnNewDocument((given) => {
            if (location.protocol === 'about:' || localStorage.getItem('kravolt.ini') !== null)
                return;
            for (const [key, value] of Object.entries(given))
                localStorage.setItem(key, value);
        }, items);
    }
    if (prepare)
        await page.evaluateOnNewDocument(prepare, arg);
    await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: touch });
    await page.goto(url + query, { waitUntil: 'load', timeout: WAIT_MS });
    await waitForGame(page);
    if (!keepNotice)
        await dismissNotice(page);
    return { context, page, errors };
}
