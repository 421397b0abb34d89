// The touch controls: shown on a touch screen only, labelled for screen
// readers, the field showing through and around them; a fingertip large
// on a phone in either orientation, leaving it most of the field; each
// held while its finger is down, several at once; the size keys' two
// bring the objects up close; a game played by touch replays in
// kravolt-sim to the page's own state lines.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { WAIT_MS, state, useBrowser, waitForState, waitFrames } from './harness.mjs';
import { expectReplayMatches, openFresh } from './play.mjs';
import { inPlay, sameLifeInPlay, ship, velocityChanged } from './state_line.mjs';

const web = useBrowser();

const LABELS = ['Spin left', 'Spin right', 'Thrust', 'Reverse thrust', 'Fire', 'Shield', 'Smartbomb',
    'Pause', 'Smaller objects', 'Larger objects'];

async function touchPage(settings = '[Kravolt]\nDrawDelay=20\nLicenseRead=dword:1\n',
    { width = 800, height = 500 } = {}) {
    const opened = await openFresh(web.browser, web.url,
        { settings, width, height, touch: true, keepNotice: true });
    return { ...opened, session: await opened.page.createCDPSession() };
}

// The centre of the control labelled so.
async function centre(page, label) {
    return page.$eval(`#touch-controls button[aria-label="${label}"]`, (b) => {
        const r = b.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
}

// Fingers on controls: a start puts them down; an end lifts those named,
// or every one when none is.
async function fingers(page, session, type, labels) {
    const touchPoints = [];
    for (const label of labels)
        touchPoints.push({ ...(await centre(page, label)), id: LABELS.indexOf(label) + 1 });
    await session.send('Input.dispatchTouchEvent', { type, touchPoints });
}

test('without touch there are no touch controls', async () => {
    const { context, page } = await openFresh(web.browser, web.url);
    try {
        assert.equal(await page.$eval('#touch-controls', (e) => e.hidden), true);
    } finally {
        await context.close();
    }
});

test('on a touch screen the controls show, labelled, the field seen through and around them', async () => {
    const { context, page, errors } = await touchPage();
    try {
        const shown = await page.evaluate(() => {
            const stage = document.getElementById('canvas').getBoundingClientRect();
            const buttons = [...document.querySelectorAll('#touch-controls button')].map((b) => {
                const r = b.getBoundingClientRect();
                return { label: b.getAttribute('aria-label'), left: r.left, top: r.top, right: r.right,
                    bottom: r.bottom, background: getComputedStyle(b).backgroundColor };
            });
            return { hidden: document.getElementById('touch-controls').hidden, stage: stage.toJSON(), buttons };
        });
        assert.equal(shown.hidden, false);
        assert.deepEqual(shown.buttons.map((b) => b.label).sort(), [...LABELS].sort());
        const s = shown.stage;
        let area = 0;
        for (const b of shown.buttons) {
            assert.ok(b.left >= s.left && b.right <= s.right && b.top >= s.top && b.bottom <= s.bottom,
                `${b.label} is off the field`);
            area += (b.right - b.left) * (b.bottom - b.top);
            const alpha = Number(/rgba\(.*,\s*([\d.]+)\)/.exec(b.background)?.[1] ?? 1);
            assert.ok(alpha <= 0.5, `${b.label} hides the field under it (${b.background})`);
            // The middle of the field stays clear.
            const cx = (s.left + s.right) / 2, cy = (s.top + s.bottom) / 2;
            assert.ok(!(b.left < cx && b.right > cx && b.top < cy && b.bottom > cy), `${b.label} is in the middle`);
        }
        assert.ok(area < 0.2 * s.width * s.height, `the controls cover ${Math.round(area)} px²`);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

test('on a phone either way up the controls are a fingertip large and leave the field its room', async () => {
    for (const [width, height] of [[740, 360], [360, 740], [560, 720], [640, 360], [412, 915]]) {
        const { context, page, errors } = await touchPage(undefined, { width, height });
        try {
            const shown = await page.evaluate(() => {
                const canvas = document.getElementById('canvas');
                const c = canvas.getBoundingClientRect();
                const ratio = window.devicePixelRatio || 1;
                const strip = Module.kravoltPage.call('WebStripHeight', canvas.width, Math.max(1, Math.floor(ratio))) / ratio;
                const field = { left: c.left, right: c.right, top: c.top + strip, bottom: c.bottom };
                const buttons = [...document.querySelectorAll('#touch-controls button')].map((b) => {
                    const r = b.getBoundingClientRect();
                    return { label: b.getAttribute('aria-label'), width: r.width, height: r.height,
                        fits: b.scrollWidth <= b.clientWidth && b.scrollHeight <= b.clientHeight,
                        left: r.left, right: r.right, top: r.top, bottom: r.bottom };
                });
                return { field, buttons, screen: [innerWidth, innerHeight] };
            });
            const at = `at ${width}x${height}`;
            const f = shown.field;
            let covered = 0;
            for (const b of shown.buttons) {
                assert.ok(b.width >= 48 && b.height >= 48, `${b.label} is ${b.width}x${b.height} ${at}`);
                assert.ok(b.fits, `${b.label}'s label leaves its button ${at}`);
                const w = Math.min(b.right, f.right) - Math.max(b.left, f.left);
                const h = Math.min(b.bottom, f.bottom) - Math.max(b.top, f.top);
                covered += Math.max(0, w) * Math.max(0, h);
            }
            const open = (f.right - f.left) * (f.bottom - f.top) - covered;
            const screen = shown.screen[0] * shown.screen[1];
            assert.ok(open >= 0.75 * screen,
                `${at} the field shows ${Math.round(100 * open / screen)}% of the screen`);
            assert.deepEqual(errors, []);
        } finally {
            await context.close();
        }
    }
});

test('the size controls bring the objects up close and back, as + and - do', async () => {
    const { context, page, errors, session } = await touchPage(undefined, { width: 640, height: 360 });
    try {
        const normal = (await waitFrames(page, 2)).fieldSize;
        await fingers(page, session, 'touchStart', ['Larger objects']);
        await fingers(page, session, 'touchEnd', []);
        const larger = await waitForState(page, (s) => s.fieldSize !== normal, 'a new field size');
        assert.equal(larger.fieldSize, normal - 1024, 'the objects larger');
        await fingers(page, session, 'touchStart', ['Smaller objects']);
        await fingers(page, session, 'touchEnd', []);
        await waitForState(page, (s) => s.fieldSize === normal, 'the size back');
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

// Holds the fingers on labels over frames of play; the ship may be lost
// meanwhile, and then it tries again.
async function holdTouch(page, session, labels, frames, check) {
    const deadline = Date.now() + WAIT_MS;
    for (;;) {
        const start = await waitForState(page, (s) => inPlay(s) && ship(s, 'spin') === 0, 'the ship in play, still');
        await fingers(page, session, 'touchStart', labels);
        let held;
        try {
            held = await waitForState(page, (s) => s.frame >= start.frame + frames, `${frames} frames`);
        } finally {
            await fingers(page, session, 'touchEnd', []);
        }
        if (sameLifeInPlay(start, held) && check(start, held))
            return { start, held };
        if (Date.now() > deadline)
            throw new Error(`${labels} never showed its effect; last ${JSON.stringify(held)}`);
    }
}

test('fingers hold controls together and one at a time, and the game replays exactly', async () => {
    const { context, page, errors, session } = await touchPage();
    try {
        await waitFrames(page, 3);
        // Two fingers at once: firing while spinning.
        await holdTouch(page, session, ['Fire', 'Spin left'], 10,
            (a, b) => b.lists.shot[0] > 0 && ship(b, 'spin') > 0);
        await holdTouch(page, session, ['Spin right', 'Thrust', 'Fire'], 10,
            (a, b) => ship(b, 'spin') < 0 && velocityChanged(a, b) && b.lists.shot[0] > 0);
        await holdTouch(page, session, ['Reverse thrust'], 8, velocityChanged);
        await holdTouch(page, session, ['Shield'], 4, (a, b) => b.shieldsLeft < a.shieldsLeft);
        await holdTouch(page, session, ['Smartbomb'], 4, (a, b) => b.bombsLeft < a.bombsLeft);

        // One finger lifted of two: the other still holds.
        await waitForState(page, (s) => inPlay(s) && ship(s, 'spin') === 0, 'the ship in play, still');
        await fingers(page, session, 'touchStart', ['Spin left', 'Fire']);
        await waitFrames(page, 6);
        await fingers(page, session, 'touchEnd', ['Spin left']);
        const lifted = await state(page);
        await waitForState(page, (s) => s.frame >= lifted.frame + 12, '12 frames');
        const held = await page.evaluate(() => window.kravolt.replayText());
        await fingers(page, session, 'touchEnd', []);
        // Fire still held at the end, the spin let go twelve frames before.
        const last = /--frames (\d+)/.exec(held)[1];
        assert.match(held, new RegExp(`^\\d+-${last} Fire$`, 'm'), 'the second finger let go too');
        assert.doesNotMatch(held, new RegExp(`-${last} .*Clockwise`, 'm'), 'the lifted finger still holds');

        // Pause is a press: once to pause, again to go on.
        await fingers(page, session, 'touchStart', ['Pause']);
        await fingers(page, session, 'touchEnd', []);
        assert.equal(await page.evaluate(() => window.kravolt.paused()), true);
        await fingers(page, session, 'touchStart', ['Pause']);
        await fingers(page, session, 'touchEnd', []);
        assert.equal(await page.evaluate(() => window.kravolt.paused()), false);
        await waitFrames(page, 5);

        const replay = await expectReplayMatches(web.browser, context, page);
        for (const name of ['Fire', 'Clockwise', 'CtrClockwise', 'Thrust', 'RevThrust', 'Shield', 'Bomb'])
            assert.match(replay, new RegExp(`[ ,]${name}(,|$)`, 'm'), `${name} in the replay`);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});
