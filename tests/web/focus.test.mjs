// Who has the keys: after any button or click the game does, a button never
// keeps Space or Enter, a box of the page stands the game still and it goes
// on after it without a burst, and PauseOnFocusLoss pauses the game while
// the window is not in front, not when a button is clicked.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { WAIT_MS, animationFrames, state, useBrowser, waitFrames } from './harness.mjs';
import { holdInPlay, openFresh } from './play.mjs';
import { ship } from './state_line.mjs';

let dir;

before(async () => {
    dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kravolt-focus-'));
});

after(async () => {
    fs.rmSync(dir, { recursive: true, force: true });
});

const web = useBrowser();

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The game has the keys: the arrows spin the ship, Space fires and presses
// no button (no file chooser opens, no new game starts).
async function expectGameHasKeys(page, what) {
    assert.notEqual(await page.evaluate(() => document.activeElement.tagName), 'BUTTON',
        `a button kept the focus ${what}`);
    await waitFrames(page, 2);  // what the click itself queued has run
    const chooser = page.waitForFileChooser({ timeout: 1500 }).then(() => true, () => false);
    const newGames = (await page.evaluate(() => window.kravolt.replayText())).match(/NewGame/g)?.length ?? 0;
    await page.keyboard.press('Space');
    await page.keyboard.press('Enter');
    assert.equal(await chooser, false, `Space or Enter opened the file chooser ${what}`);
    await holdInPlay(page, 'ArrowLeft', 6, (a, b) => ship(b, 'spin') > 0);
    await holdInPlay(page, 'Space', 6, (a, b) => b.lists.shot[0] > 0);
    const after = (await page.evaluate(() => window.kravolt.replayText())).match(/NewGame/g)?.length ?? 0;
    assert.equal(after, newGames, `Space or Enter pressed New Game again ${what}`);
}

test('after Watch replay is cancelled or given a wrong file, the keys are the game\'s', async () => {
    const { context, page, errors } = await openFresh(web.browser, web.url);
    try {
        const wrong = path.join(dir, 'notes.keys');
        fs.writeFileSync(wrong, 'nothing of a replay\n');
        for (const [what, answer] of [['after a cancel', (c) => c.cancel()],
            ['after a wrong file', (c) => c.accept([wrong])]]) {
            const [chooser] = await Promise.all([
                page.waitForFileChooser({ timeout: WAIT_MS }),
                page.click('#watch-replay'),
            ]);
            await answer(chooser);
            await sleep(200);
            await expectGameHasKeys(page, what);
        }
        assert.match(await page.$eval('#message', (e) => e.textContent), /^Not a replay/);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

test('after a click on the hint, the high score or a button, the keys are the game\'s', async () => {
    const { context, page } = await openFresh(web.browser, web.url);
    try {
        for (const target of ['#hint', '#high-score', '#new-game', '#stage']) {
            await page.click(target);
            await expectGameHasKeys(page, `after a click on ${target}`);
        }
    } finally {
        await context.close();
    }
});

// The frames the page ran at each animation frame that ran any, from now.
async function recordFrames(page) {
    await page.evaluate(() => {
        window.ranAt = [];
        const ran = Module.kravoltFrameRan;
        Module.kravoltFrameRan = (frames, time) => {
            window.ranAt.push([frames, performance.now()]);
            ran(frames, time);
        };
    });
}

test('the game stands still behind Help, the settings and the best games, and goes on without a burst', async () => {
    const { context, page } = await openFresh(web.browser, web.url);
    try {
        await recordFrames(page);
        for (const [open, close] of [['#help', '#help-ok'], ['#settings', '#settings-cancel'],
            ['#best-games', '#best-close']]) {
            await waitFrames(page, 2);
            await page.click(open);
            const stood = await state(page);
            // Some twenty seconds' worth of reading, shortened: the frames
            // would have run by now at any speed the page keeps.
            await sleep(2000);
            assert.equal((await state(page)).frame, stood.frame, `frames ran behind ${open}`);
            assert.equal(await page.evaluate(() => window.kravolt.paused()), false,
                'the box paused the game for the player');
            const closedAt = await page.evaluate(() => { window.ranAt.length = 0; return performance.now(); });
            await page.click(close);
            await waitFrames(page, 3);
            await sleep(500);
            const ran = await page.evaluate(() => window.ranAt);
            assert.ok(ran.length > 0);
            assert.equal(ran[0][0], 1, `the first animation frame after ${open} ran ${ran[0][0]} frames`);
            // At 50 ms a frame: at most one a period from the close, give or
            // take one; the 40 frames of the time stood still never come.
            const last = ran[ran.length - 1][1];
            const frames = ran.reduce((n, r) => n + r[0], 0);
            assert.ok(frames <= (last - closedAt) / 50 + 2,
                `${frames} frames in the ${Math.round(last - closedAt)} ms after ${open} closed`);
            assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
        }
    } finally {
        await context.close();
    }
});

// The page has seen itself go behind: no focus, and the game told so (the
// page's keys gone with it). A page behind another tab is hidden and runs
// no animation frames, so this, not frames, shows it was looked at.
const lostFront = () => !document.hasFocus() && !Module.kravoltPage.hasKeyboard();

test('PauseOnFocusLoss pauses while another window is in front, not for a button', async () => {
    const { context, page } = await openFresh(web.browser, web.url,
        { settings: '[Kravolt]\nPauseOnFocusLoss=1\nLicenseRead=dword:1\n' });
    try {
        const paused = () => page.evaluate(() => window.kravolt.paused());
        await waitFrames(page, 2);
        // Buttons and boxes of the page keep the window's focus.
        await page.click('#new-game');
        await page.click('#hint');
        await page.click('#help');
        await animationFrames(page);  // the page has looked at its focus
        assert.equal(await paused(), false, 'the page\'s own box counted as a lost focus');
        assert.doesNotMatch(await page.$eval('#message', (e) => e.textContent), /Paused/);
        await page.click('#help-ok');
        await waitFrames(page, 2);
        assert.equal(await paused(), false, 'a click on the page paused the game');

        const other = await context.newPage();
        await other.bringToFront();
        await page.waitForFunction(() => window.kravolt.paused(), { timeout: WAIT_MS });
        await page.bringToFront();
        await page.waitForFunction(() => !window.kravolt.paused(), { timeout: WAIT_MS });
        await waitFrames(page, 3);

        // A pause the player set stays set when the window comes back.
        await page.keyboard.press('Escape');
        assert.equal(await paused(), true);
        await other.bringToFront();
        await page.waitForFunction(lostFront, { timeout: WAIT_MS, polling: 50 });
        await page.bringToFront();
        await page.waitForFunction(() => document.hasFocus(), { timeout: WAIT_MS });
        await animationFrames(page);  // the page has looked at its focus
        assert.equal(await paused(), true, 'the player\'s pause was lifted by the focus');
        assert.match(await page.$eval('#message', (e) => e.textContent), /Paused/);
        await page.keyboard.press('Escape');
        await waitFrames(page, 3);
        await other.close();
    } finally {
        await context.close();
    }
});

test('without PauseOnFocusLoss another window in front does not pause the game', async () => {
    const { context, page } = await openFresh(web.browser, web.url);
    try {
        const other = await context.newPage();
        await other.bringToFront();
        await page.waitForFunction(lostFront, { timeout: WAIT_MS, polling: 50 });
        assert.equal(await page.evaluate(() => window.kravolt.paused()), false);
        await page.bringToFront();
        await waitFrames(page, 3);
        await other.close();
    } finally {
        await context.close();
    }
});
