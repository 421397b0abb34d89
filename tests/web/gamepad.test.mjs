// Game controllers through the browser's Gamepad API: a scripted pad in
// the standard mapping, connected during play or before the page, plays
// every control and both commands; unplugged it holds nothing; and a game
// played with it replays in kravolt-sim to the page's own state lines.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
    WAIT_MS, animationFrames, state, useBrowser, waitForGame, waitForState, waitFrames,
} from './harness.mjs';
import { expectReplayMatches, openFresh } from './play.mjs';
import { NEUTRAL, scriptGamepads, setPad } from './pads.mjs';
import { inPlay, sameLifeInPlay, ship, velocityChanged } from './state_line.mjs';

const web = useBrowser();

const pageWithPads = (settings) =>
    openFresh(web.browser, web.url, { settings, prepare: scriptGamepads, keepNotice: true });

// Holds a pad state over some frames of play and returns the states before
// and while held; the ship may be lost meanwhile, and then it tries again.
async function holdPad(page, pad, frames, check, what) {
    const deadline = Date.now() + WAIT_MS;
    for (;;) {
        const start = await waitForState(page, inPlay, 'the ship in play');
        await setPad(page, 0, pad);
        let held;
        try {
            held = await waitForState(page, (s) => s.frame >= start.frame + frames, `${frames} frames`);
        } finally {
            await setPad(page, 0, NEUTRAL);
        }
        await waitFrames(page, 2);
        if (sameLifeInPlay(start, held) && check(start, held))
            return { start, held };
        if (Date.now() > deadline)
            throw new Error(`${what} never showed its effect; last ${JSON.stringify(held)}`);
    }
}

test('a pad connected during play plays every control and command, and replays exactly', async () => {
    const { context, page, errors } = await pageWithPads('[Kravolt]\nDrawDelay=20\nLicenseRead=dword:1\n');
    try {
        await waitFrames(page, 5);
        await setPad(page, 0, NEUTRAL);  // plugged in now
        const cases = [
            ['A fires', { buttons: { 0: 1 } }, (a, b) => b.lists.shot[0] > 0],
            ['the stick to the left spins left', { axes: [-1, 0, 0, 0] }, (a, b) => ship(b, 'spin') > 0],
            ['the stick a little off centre does nothing', { axes: [0.3, 0, 0, 0] },
                (a, b) => ship(b, 'spin') === 0 && ship(a, 'spin') === 0],
            ['the stick to the right spins right', { axes: [0.9, 0, 0, 0] }, (a, b) => ship(b, 'spin') < 0],
            ['D-pad left spins left', { buttons: { 14: 1 } }, (a, b) => ship(b, 'spin') > 0],
            ['D-pad right spins right', { buttons: { 15: 1 } }, (a, b) => ship(b, 'spin') < 0],
            ['the right trigger thrusts', { buttons: { 7: 1 } }, velocityChanged],
            ['D-pad up thrusts', { buttons: { 12: 1 } }, velocityChanged],
            ['the left trigger thrusts backwards', { buttons: { 6: 0.9 } }, velocityChanged],
            ['D-pad down thrusts backwards', { buttons: { 13: 1 } }, velocityChanged],
            ['B raises the shield', { buttons: { 1: 1 } }, (a, b) => b.shieldsLeft < a.shieldsLeft],
            ['X sets off a smartbomb', { buttons: { 2: 1 } }, (a, b) => b.bombsLeft < a.bombsLeft],
            ['Y sets off a smartbomb', { buttons: { 3: 1 } }, (a, b) => b.bombsLeft < a.bombsLeft],
        ];
        for (const [what, pad, check] of cases) {
            const full = { buttons: pad.buttons || {}, axes: pad.axes || [0, 0, 0, 0] };
            // A still ship, so that a spin or a move is this pad's.
            await waitForState(page, (s) => ship(s, 'spin') === 0, 'the spin to settle');
            await holdPad(page, full, 8, check, what);
        }

        // Start pauses on the press and goes on at the next; Back starts a
        // new game.
        await setPad(page, 0, { buttons: { 9: 1 } });
        await page.waitForFunction(() => window.kravolt.paused(), { timeout: WAIT_MS });
        await setPad(page, 0, NEUTRAL);
        await animationFrames(page);  // the release read
        assert.equal(await page.evaluate(() => window.kravolt.paused()), true, 'the release went on');
        await setPad(page, 0, { buttons: { 9: 1 } });
        await page.waitForFunction(() => !window.kravolt.paused(), { timeout: WAIT_MS });
        await setPad(page, 0, NEUTRAL);
        await setPad(page, 0, { buttons: { 8: 1 } });
        await page.waitForFunction(() => /NewGame/.test(window.kravolt.replayText()), { timeout: WAIT_MS });
        await setPad(page, 0, NEUTRAL);
        await waitFrames(page, 10);

        const replay = await expectReplayMatches(web.browser, context, page);
        for (const name of ['Fire', 'Clockwise', 'CtrClockwise', 'Thrust', 'RevThrust', 'Shield', 'Bomb',
            'NewGame'])
            assert.match(replay, new RegExp(`[ ,]${name}(,|$)`, 'm'), `${name} in the replay`);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

test('a pad plugged in before the page plays from the start, in the last of the four slots, and holds nothing unplugged', async () => {
    const context = await web.browser.createBrowserContext();
    try {
        const page = await context.newPage();
        await page.evaluateOnNewDocument(scriptGamepads);
        await page.evaluateOnNewDocument(() => {
            if (location.protocol.startsWith('http'))
                localStorage.setItem('kravolt.ini', '[Kravolt]\nLicenseRead=dword:1\n');
            window.scriptedPads[3] = { buttons: { 0: 1 }, axes: [0, 0, 0, 0] };  // A held
        });
        await page.goto(web.url + '?state-lines', { waitUntil: 'load', timeout: WAIT_MS });
        await waitForGame(page);
        await waitForState(page, (s) => s.lists.shot[0] > 0, 'a shot from the pad held at the start');
        await setPad(page, 3, null);
        const gone = await state(page);
        // The shots live a few dozen frames; none comes after them.
        await waitForState(page, (s) => s.frame > gone.frame + 100, '100 frames');
        assert.equal((await state(page)).lists.shot[0], 0, 'an unplugged pad still fires');
    } finally {
        await context.close();
    }
});
