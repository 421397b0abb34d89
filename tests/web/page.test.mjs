// The page in headless Chromium: it loads clean, shows the status cells,
// takes the keys, restarts at a level, keeps the high score across a
// reload, and its buttons do what they say.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { before, describe, test } from 'node:test';

import {
    WAIT_MS, dismissNotice, downloadsTo, openPage, pageDir, state, useBrowser, waitForDownload,
    waitForGame, waitFrames,
} from './harness.mjs';
import { expectedStatusLine, loadCells, pixelAt } from './pictures.mjs';
import {
    holdInPlay, playForHighScore, screenshot, statusLineSettled, trimBlanks, waitForScreenshot,
} from './play.mjs';
import { ship } from './state_line.mjs';

let cells;

before(async () => {
    for (const file of ['index.html', 'kravolt.js'])
        assert.ok(fs.existsSync(path.join(pageDir, file)), `the page lacks ${file}: build it first`);
    cells = loadCells();
});

const web = useBrowser();

// Each test in a profile of its own: its own local storage. The page
// reports its state lines, which the tests read the game's state from. The
// first-run notice is closed with its OK, as a player does, unless kept.
async function freshPage(query = '?state-lines', { keepNotice = false } = {}) {
    const context = await web.browser.createBrowserContext();
    const opened = await openPage(context, web.url + query);
    if (!keepNotice)
        await dismissNotice(opened.page);
    return { context, ...opened };
}

test('the expected strip of a fresh game, written out', () => {
    const start = { level: 1, fieldSize: 12288, score: 0, ship: [0, 0, 0, 0, 64, 0, 3, 7],
        shieldsLeft: 3, bombsLeft: 3 };
    assert.deepEqual(expectedStatusLine(start), [
        'level', 'digit_0', 'digit_1', 'blank', 'size', 'blank', 'digit_0', 'blank',
        'score', 'digit_0', 'digit_0', 'digit_0', 'digit_0', 'digit_0', 'digit_0', 'digit_0',
        'blank', 'life', 'life', 'life', 'blank', 'blank', 'shield', 'shield', 'shield',
        'blank', 'blank', 'bomb', 'bomb', 'bomb', 'blank', 'blank']);
    // Level 12, two steps larger, a waiting ship with seven lives.
    const later = { level: 12, fieldSize: 12288 + 2048, score: 1234567, ship: [0, 0, 0, 0, 0, 0, -7, 3],
        shieldsLeft: 0, bombsLeft: 5 };
    assert.deepEqual(expectedStatusLine(later), [
        'level', 'digit_1', 'digit_2', 'blank', 'size', 'minus', 'digit_2', 'blank',
        'score', 'digit_1', 'digit_2', 'digit_3', 'digit_4', 'digit_5', 'digit_6', 'digit_7',
        'blank', 'life', 'life', 'life', 'life', 'more', 'blank', 'blank', 'blank', 'blank',
        'blank', 'bomb', 'bomb', 'bomb', 'bomb', 'bomb']);
});

describe('the page', () => {
    test('loads with no console error and runs frames', async () => {
        // The page as a player gets it, without the state lines.
        const { context, page, errors } = await freshPage('');
        try {
            const frames = () => page.evaluate(() => window.kravolt.frames());
            await page.waitForFunction(() => window.kravolt.frames() >= 10,
                { timeout: WAIT_MS, polling: 50 });
            assert.ok(await frames() >= 10);
            assert.equal(await page.evaluate(() => window.kravolt.stateLine()), '');
            assert.deepEqual(errors, []);
            assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas',
                'the canvas has the keys on load');
            const size = await page.$eval('#canvas', (c) => {
                const r = c.getBoundingClientRect();
                return { width: r.width, bottom: r.bottom, inner: window.innerWidth,
                         innerHeight: window.innerHeight };
            });
            assert.equal(size.width, size.inner, 'the canvas fills the window');
            assert.equal(size.bottom, size.innerHeight, 'the canvas fills the window');
        } finally {
            await context.close();
        }
    });

    test('shows the status cells of the game in a screenshot', async () => {
        const { context, page } = await freshPage();
        try {
            await waitFrames(page, 3);
            const { shown, want, state: s } = await statusLineSettled(page);
            assert.ok(shown, 'no LEVEL cell in the top of the canvas');
            assert.deepEqual(trimBlanks(shown.line), trimBlanks(want));
            assert.ok(s.frame >= 1);
            assert.ok(shown.y < 40, 'the strip is above the field');
        } finally {
            await context.close();
        }
    });

    test('on a screen of twice the density the cells are drawn twice as large, sharp', async () => {
        const context = await web.browser.createBrowserContext();
        try {
            const page = await context.newPage();
            await page.setViewport({ width: 700, height: 500, deviceScaleFactor: 2 });
            await page.goto(web.url + '?state-lines', { waitUntil: 'load', timeout: WAIT_MS });
            await page.waitForFunction(() => window.kravolt && window.kravolt.ready(),
                { timeout: WAIT_MS });
            await dismissNotice(page);
            // Every canvas pixel is a screen pixel: twice the page's size.
            const size = await page.$eval('#canvas', (c) => [c.width, c.height, c.clientWidth]);
            assert.equal(size[0], 2 * size[2]);
            await waitFrames(page, 3);
            const { shown, want } = await statusLineSettled(page, 2);
            assert.ok(shown, 'no LEVEL cell of twice the size');
            assert.deepEqual(trimBlanks(shown.line), trimBlanks(want));
        } finally {
            await context.close();
        }
    });

    test('the arrow keys turn the ship both ways', async () => {
        const { context, page } = await freshPage();
        try {
            // Left is "Clockwise": the heading grows, and the spin that a
            // held key builds up (8 a frame, halved) settles at 7.
            const left = await holdInPlay(page, 'ArrowLeft', 6, (a, b) => ship(b, 'spin') > 0);
            assert.equal(ship(left.held, 'spin'), 7);
            assert.ok(ship(left.held, 'heading') !== ship(left.start, 'heading'));
            const right = await holdInPlay(page, 'ArrowRight', 6, (a, b) => ship(b, 'spin') < 0);
            assert.equal(ship(right.held, 'spin'), -7);
        } finally {
            await context.close();
        }
    });

    test('Space fires shots', async () => {
        const { context, page } = await freshPage();
        try {
            const first = await state(page);
            assert.equal(first.lists.shot[0], 0, 'no shot before any key');
            const { held } = await holdInPlay(page, 'Space', 6, (a, b) => b.lists.shot[0] > 0);
            assert.ok(held.lists.shot[0] >= 1);
        } finally {
            await context.close();
        }
    });

    test('a key moved in the stored Keys settings is the one that fires', async () => {
        const context = await web.browser.createBrowserContext();
        try {
            const page = await context.newPage();
            // Fire on F (virtual key 70) instead of Space.
            await page.evaluateOnNewDocument(() => localStorage.setItem('kravolt.ini',
                '[Kravolt]\nLicenseRead=dword:1\n[Keys]\nFire=70\n'));
            await page.goto(web.url + '?state-lines', { waitUntil: 'load', timeout: WAIT_MS });
            await waitForGame(page);
            await holdInPlay(page, 'Space', 6, (a, b) => b.lists.shot[0] === 0);
            const { held } = await holdInPlay(page, 'KeyF', 6, (a, b) => b.lists.shot[0] > 0);
            assert.ok(held.lists.shot[0] >= 1);
        } finally {
            await context.close();
        }
    });

    test('F5 restarts at level 5 and the strip shows LEVEL 05', async () => {
        const { context, page } = await freshPage();
        try {
            // Function keys are refused while a message shows: press again
            // until one lands.
            const deadline = Date.now() + WAIT_MS;
            let s = await state(page);
            while (s.level !== 5) {
                if (Date.now() > deadline)
                    throw new Error(`never reached level 5: ${JSON.stringify(s)}`);
                if (s.transitionPending === 0 && s.level !== 4) {
                    await page.keyboard.press('F5');
                }
                await waitFrames(page, 1);
                s = await state(page);
            }
            const { shown } = await statusLineSettled(page);
            assert.deepEqual(shown.line.slice(0, 3), ['level', 'digit_0', 'digit_5']);
        } finally {
            await context.close();
        }
    });

    test('the high score survives a reload', async () => {
        const { context, page } = await freshPage();
        try {
            const scored = await playForHighScore(page);
            await page.reload({ waitUntil: 'load', timeout: WAIT_MS });
            await page.waitForFunction(() => window.kravolt && window.kravolt.ready(),
                { timeout: WAIT_MS });
            const reloaded = await state(page);
            assert.ok(reloaded.highScore >= scored.highScore,
                `high score ${reloaded.highScore} after the reload, ${scored.highScore} before`);
            const stored = await page.evaluate(() => localStorage.getItem('kravolt.ini'));
            assert.match(stored, new RegExp(`^HiScore=dword:${reloaded.highScore}$`, 'm'));
        } finally {
            await context.close();
        }
    });

    test('a second page of the game, left later, keeps the first one\'s high score', async () => {
        const context = await web.browser.createBrowserContext();
        try {
            // Both read the same empty storage; the second is left last.
            const second = (await openPage(context, web.url + '?state-lines')).page;
            const first = (await openPage(context, web.url + '?state-lines')).page;
            await dismissNotice(first);
            const scored = await playForHighScore(first);
            await first.goto('about:blank');
            const storedHigh = async (page) => Number(/^HiScore=dword:(\d+)$/m.exec(
                await page.evaluate(() => localStorage.getItem('kravolt.ini')))?.[1] ?? 0);
            // The first page's save reaches the other page's storage in a
            // moment, not at once: waited for, within the tests' time.
            await second.waitForFunction((want) => {
                const m = /^HiScore=dword:(\d+)$/m.exec(localStorage.getItem('kravolt.ini') ?? '');
                return m !== null && Number(m[1]) >= want;
            }, { timeout: WAIT_MS }, scored.highScore).catch(() => {});
            const high = await storedHigh(second);
            assert.ok(high >= scored.highScore, `stored ${high}, scored ${scored.highScore}`);
            assert.ok((await state(second)).highScore < high, 'the second page scored as high');
            await second.goto(web.url + '?state-lines', { waitUntil: 'load', timeout: WAIT_MS });
            await waitForGame(second);
            assert.equal(await storedHigh(second), high);
            assert.equal((await state(second)).highScore, high);
        } finally {
            await context.close();
        }
    });

    test('the first-run notice is a box the game stands still behind, shown once', async () => {
        const { context, page } = await freshPage('?state-lines', { keepNotice: true });
        try {
            const notice = await page.waitForSelector('#first-run[open]', { timeout: WAIT_MS });
            const text = await notice.evaluate((e) => e.textContent);
            assert.match(text, /^\s*Kravolt is free\./);
            assert.match(text, /The buttons above the game start a new game/);
            assert.doesNotMatch(text, /Ctrl\+N/);
            // The keys are the box's: no frame runs, the arrows do nothing
            // (Space or Enter would press its OK).
            const before = await state(page);
            await page.keyboard.down('ArrowLeft');
            await new Promise((resolve) => setTimeout(resolve, 1000));
            await page.keyboard.up('ArrowLeft');
            assert.equal((await state(page)).frame, before.frame, 'frames ran behind the notice');
            assert.ok(await page.$('#first-run[open]'), 'an arrow closed the notice');
            await page.click('#first-run-ok');
            assert.equal(await page.$('#first-run[open]'), null);
            await page.waitForFunction(() => document.activeElement.id === 'canvas',
                { timeout: WAIT_MS });
            await waitFrames(page, 3);  // and goes on after it
            await page.reload({ waitUntil: 'load', timeout: WAIT_MS });
            await page.waitForFunction(() => window.kravolt && window.kravolt.ready(),
                { timeout: WAIT_MS });
            assert.equal(await page.$('#first-run[open]'), null, 'shown again after a reload');
            const stored = await page.evaluate(() => localStorage.getItem('kravolt.ini'));
            assert.match(stored, /^LicenseRead=dword:1$/m);
        } finally {
            await context.close();
        }
    });

    test('Help shows the keys and then the settings', async () => {
        const { context, page, errors } = await freshPage();
        try {
            await page.click('#help');
            const keys = await page.$eval('#help-text', (e) => e.textContent);
            assert.match(keys, /F1-F12 \.+ restart game at level 1-12/);
            assert.match(await page.$eval('#help-caption', (e) => e.textContent), /^Kravolt help$/);
            await page.click('#help-next');
            assert.match(await page.$eval('#help-text', (e) => e.textContent), /DrawDelay = <ms>/);
            await page.click('#help-ok');
            await page.waitForFunction(() => document.activeElement.id === 'canvas',
                { timeout: WAIT_MS });
            assert.deepEqual(errors, []);
        } finally {
            await context.close();
        }
    });

    test('Esc hides the field under PAUSED and stops the frames until pressed again', async () => {
        const { context, page } = await freshPage();
        try {
            const fieldDrawn = (shot, strip) => {
                for (let y = strip.y + 16 + 2; y < shot.height; y++)
                    for (let x = 0; x < shot.width; x++)
                        if (pixelAt(shot, x, y).some((c) => c !== 0))
                            return true;
                return false;
            };
            // Paused, the field holds the notice's yellow strokes on black
            // and nothing of the game.
            const pauseNoticeOnly = (shot, strip) => {
                let notice = 0;
                for (let y = strip.y + 16 + 2; y < shot.height; y++)
                    for (let x = 0; x < shot.width; x++) {
                        const [r, g, b] = pixelAt(shot, x, y);
                        if (r === 255 && g === 255 && b === 0)
                            notice++;
                        else if (r !== 0 || g !== 0 || b !== 0)
                            return false;
                    }
                return notice > 500;
            };
            await waitFrames(page, 3);
            const { shown: strip } = await statusLineSettled(page);
            assert.ok(fieldDrawn(await screenshot(page), strip), 'nothing drawn in the field');
            await page.keyboard.press('Escape');
            const paused = await state(page);
            assert.ok(await page.evaluate(() => window.kravolt.paused()));
            // Frames would have run by now at any speed the page keeps;
            // waiting longer can only miss a fault, never make one.
            await new Promise((resolve) => setTimeout(resolve, 1000));
            assert.equal((await state(page)).frame, paused.frame, 'frames ran while paused');
            await waitForScreenshot(page, (shot) => pauseNoticeOnly(shot, strip),
                'the pause notice alone in the field');
            assert.match(await page.$eval('#message', (e) => e.textContent), /Paused/);
            await page.keyboard.press('Escape');
            await waitFrames(page, 3);
            assert.ok(fieldDrawn(await screenshot(page), strip), 'the field stays hidden');
            assert.equal(await page.$eval('#message', (e) => e.style.display), 'none');
        } finally {
            await context.close();
        }
    });

    test('Watch replay refuses a file that is not a replay and the game goes on', async () => {
        const { context, page, errors } = await freshPage();
        const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kravolt-not-a-replay-'));
        try {
            const file = path.join(dir, 'notes.keys');
            fs.writeFileSync(file, '# my notes\n1-40 Fire\n');
            const [chooser] = await Promise.all([
                page.waitForFileChooser({ timeout: WAIT_MS }),
                page.click('#watch-replay'),
            ]);
            await chooser.accept([file]);
            await page.waitForFunction(() => document.getElementById('message').textContent !== '',
                { timeout: WAIT_MS });
            assert.match(await page.$eval('#message', (e) => e.textContent), /^Not a replay: \S/);
            assert.equal(await page.evaluate(() => window.kravolt.watching()), false);
            await waitFrames(page, 3);
            assert.deepEqual(errors, []);
        } finally {
            fs.rmSync(dir, { recursive: true, force: true });
            await context.close();
        }
    });

    test('Save replay downloads the game played so far', async () => {
        const { context, page } = await freshPage();
        try {
            const dir = await downloadsTo(web.browser, context);
            await waitFrames(page, 5);
            await page.click('#save-replay');
            const file = await waitForDownload(dir);
            const text = fs.readFileSync(file, 'utf8');
            fs.rmSync(dir, { recursive: true, force: true });
            assert.match(text.split('\n')[0],
                /^# kravolt replay: --seed \d+ --frames \d+ --width \d+ --height \d+ --field -?\d+ --draw-delay \d+ --hiscore \d+$/);
            assert.equal(path.extname(file), '.keys');
        } finally {
            await context.close();
        }
    });
});
