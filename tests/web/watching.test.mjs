// What watching a replay shows on the page: WATCHING along the top of the
// field while it plays and its speed after 1, 2 and 4, REPLAY ENDED at its
// end, the bar's message and high score (the player's, not the replay's);
// Esc stops it and the player's game starts again; the state lines stay
// those of kravolt-sim whatever was shown or pressed.
//
// The replays watched are of a thin window (40 x 600): fitted into the
// canvas it is a column in the middle, and everything else of the field is
// black but for what the page draws over it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { WAIT_MS, runSim, state, useBrowser, waitForState } from './harness.mjs';
import { openFresh, screenshot, watchReplayFile } from './play.mjs';

const web = useBrowser();
const SETTINGS = '[Kravolt]\nLicenseRead=dword:1\nHiScore=dword:42\n';
const STRIP = 20;

const thinReplay = (frames, delay) =>
    `# kravolt replay: --seed 5 --frames ${frames} --width 40 --height 600 --field 0 ` +
    `--draw-delay ${delay} --hiscore 99999\n1-20 Fire\n30-60 Clockwise\n`;

// The field's pixels beside the watched column that are not black: their
// rows (0 at the field's top), how many, and how wide they spread. The
// page's message, when it lies over the field's foot, is the page's own.
function drawnOver(shot) {
    const rows = new Set();
    let count = 0, left = shot.width, right = -1;
    const over = shot.message;
    for (let y = STRIP; y < shot.height; y++) {
        for (let x = 0; x < shot.width; x++) {
            if (Math.abs(x - Math.floor(shot.width / 2)) <= 24)
                continue;
            if (over && x >= over.left && x < over.right && y >= over.top && y < over.bottom)
                continue;
            const i = (y * shot.width + x) * 4;
            if (shot.pixels[i] || shot.pixels[i + 1] || shot.pixels[i + 2]) {
                rows.add(y - STRIP);
                count++;
                left = Math.min(left, x);
                right = Math.max(right, x);
            }
        }
    }
    return { rows: [...rows], count, width: right - left };
}

// A screenshot of the canvas, with where the message lies over it.
async function shotOf(page) {
    const shot = await screenshot(page);
    shot.message = await page.evaluate(() => {
        const m = document.getElementById('message').getBoundingClientRect();
        const c = document.getElementById('canvas').getBoundingClientRect();
        return m.width > 0 ? { left: m.left - c.left - 2, right: m.right - c.left + 2,
            top: m.top - c.top - 2, bottom: m.bottom - c.top + 2 } : null;
    });
    return shot;
}

async function waitForShot(page, test, what) {
    const deadline = Date.now() + WAIT_MS;
    for (;;) {
        const shot = await shotOf(page);
        if (test(shot))
            return shot;
        if (Date.now() > deadline)
            throw new Error(`timed out waiting for a screenshot of ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

const message = (page) => page.$eval('#message', (e) => e.textContent);
const highScore = (page) => page.$eval('#high-score', (e) => e.textContent);

test('watching shows over the field, takes 1, 2 and 4 for its speed, and Esc stops it', async () => {
    const { context, page, errors } = await openFresh(web.browser, web.url, { settings: SETTINGS });
    try {
        const replay = thinReplay(100000, 50);
        assert.equal((await watchReplayFile(page, replay)).taken, true);
        // WATCHING on the canvas tells it; the bar keeps its room.
        assert.equal(await message(page), '');
        await waitForState(page, (s) => s.frame >= 3, 'the replay\'s frames');
        const shot = await waitForShot(page, (s) => drawnOver(s).count > 0, 'WATCHING');
        const plain = drawnOver(shot);
        assert.ok(Math.max(...plain.rows) < (shot.height - STRIP) / 10, `rows ${plain.rows}`);
        // The game watched has its own high score; the bar shows the player's.
        assert.equal((await state(page)).highScore, 99999);
        assert.match(await highScore(page), /0000042/);
        // Four times the speed: the note says so (" AT 4X", six letters more
        // than the frame's digits grow by meanwhile), and back at 1.
        await page.keyboard.press('Digit4');
        const fast = drawnOver(await waitForShot(page,
            (s) => drawnOver(s).width > plain.width + 40, 'the note at 4X'));
        await page.keyboard.press('Numpad2');
        await page.keyboard.press('Digit1');
        await waitForShot(page, (s) => drawnOver(s).width < fast.width - 40, 'the note at 1X');
        // Esc: the player's game again, from its start, with the player's
        // high score.
        const watched = await page.evaluate(() => window.kravolt.stateLines());
        await page.keyboard.press('Escape');
        await page.waitForFunction(() => !window.kravolt.watching(), { timeout: WAIT_MS });
        assert.equal(await page.evaluate(() => window.kravolt.paused()), false);
        await waitForState(page, (s) => s.highScore === 42 && s.frame >= 2, 'the player\'s game');
        assert.equal(await message(page), '');
        // What was watched is what kravolt-sim plays.
        const lines = watched.split('\n').filter((l) => l);
        const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'kravolt-watch-')), 'thin.keys');
        fs.writeFileSync(file, replay);
        const run = runSim(['--replay', file, '--trace']);
        assert.equal(run.status, 0, run.stderr);
        const sim = run.stdout.split('\n').filter((l) => l);
        assert.ok(lines.length > 3);
        assert.deepEqual(lines, sim.slice(0, lines.length));
        fs.rmSync(path.dirname(file), { recursive: true, force: true });
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

test('a replay that ends shows REPLAY ENDED in the middle of the field, and New Game plays', async () => {
    const { context, page, errors } = await openFresh(web.browser, web.url, { settings: SETTINGS });
    try {
        assert.equal((await watchReplayFile(page, thinReplay(30, 10))).taken, true);
        await page.waitForFunction(() => window.kravolt.replayFinished(), { timeout: WAIT_MS });
        const shot = await waitForShot(page, (s) => {
            const d = drawnOver(s);
            return d.count > 300 && Math.min(...d.rows) > (s.height - STRIP) / 4;
        }, 'REPLAY ENDED');
        const ended = drawnOver(shot);
        assert.ok(Math.max(...ended.rows) < (shot.height - STRIP) * 3 / 4, `rows ${ended.rows}`);
        assert.match(await message(page), /The replay has ended/);
        assert.match(await highScore(page), /0000042/);
        await page.click('#new-game');
        await page.waitForFunction(() => !window.kravolt.watching(), { timeout: WAIT_MS });
        await waitForState(page, (s) => s.highScore === 42 && s.frame >= 2, 'the player\'s game');
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});
