// The page at its sizes: on a small page every status cell shows (the strip
// wraps) and the whole first-run notice fits; the high score is in the bar;
// fullscreen puts the field on the whole screen with sharp cells, shows what
// the bar would (the high score, a message, a note) over the field, and gives
// the page back after; F11 stays the game's.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';

import { WAIT_MS, state, useBrowser, waitFrames } from './harness.mjs';
import { cellAt, expectedStatusLine, loadCells, pixelAt } from './pictures.mjs';
import {
    openFresh, playForHighScore, screenshot, statusLineSettled, trimBlanks, watchReplayFile,
} from './play.mjs';

let cells;

before(async () => {
    cells = loadCells();
});

const web = useBrowser();

const CELL = 16, MARGIN = 2;

// Every cell of the strip where its layout puts it: rows of perRow cells,
// each row a cell and a margin below the one above.
function stripCells(shot, perRow) {
    const names = [];
    for (let i = 0; i < 32; i++) {
        const x = MARGIN + CELL * (i % perRow);
        const y = MARGIN + (CELL + MARGIN) * Math.floor(i / perRow);
        names.push(cellAt(shot, x, y, 1, cells));
    }
    return names;
}

// The strip read while the values it shows hold still.
async function settledStrip(page, perRow) {
    const deadline = Date.now() + WAIT_MS;
    for (;;) {
        const before = await state(page);
        const shown = stripCells(await screenshot(page), perRow);
        const want = expectedStatusLine(await state(page));
        if (JSON.stringify(expectedStatusLine(before)) === JSON.stringify(want))
            return { shown, want };
        if (Date.now() > deadline)
            throw new Error('the status values never held still for a screenshot');
    }
}

const inside = (r, w, h) => r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h;

for (const [width, height] of [[320, 240], [400, 300]]) {
    test(`at ${width}x${height} the whole notice, every status cell and every button show`, async () => {
        const { context, page, errors } = await openFresh(web.browser, web.url,
            { keepNotice: true, width, height });
        try {
            const notice = await page.waitForSelector('#first-run[open]', { timeout: WAIT_MS });
            const box = await notice.evaluate((e) => {
                const r = e.getBoundingClientRect();
                return { left: r.left, top: r.top, right: r.right, bottom: r.bottom,
                    scroll: e.scrollHeight - e.clientHeight };
            });
            assert.ok(inside(box, width, height), `the notice is at ${JSON.stringify(box)}`);
            assert.ok(box.scroll <= 1, `${box.scroll} pixels of the notice are scrolled out of it`);
            const ok = await page.$eval('#first-run-ok', (e) => e.getBoundingClientRect().toJSON());
            assert.ok(inside(ok, width, height), 'its OK is off the page');
            await page.click('#first-run-ok');

            // Two rows of sixteen: every cell as the game's values say.
            await waitFrames(page, 3);
            const { shown, want } = await settledStrip(page, 16);
            assert.deepEqual(shown, want);
            const view = await page.evaluate(() => {
                const c = document.getElementById('canvas').getBoundingClientRect();
                return { canvas: c.toJSON(), buttons: [...document.querySelectorAll('#bar button')]
                    .map((b) => ({ id: b.id, ...b.getBoundingClientRect().toJSON() })) };
            });
            assert.ok(inside(view.canvas, width, height), `the canvas is at ${JSON.stringify(view.canvas)}`);
            const [fieldWidth, fieldHeight] = [(await state(page)).halfWidth, (await state(page)).halfHeight];
            assert.ok(fieldWidth > 0 && fieldHeight > 0);
            assert.ok(view.canvas.height - 38 >= 100, `a field of ${view.canvas.height - 38} pixels`);
            for (const b of view.buttons)
                assert.ok(inside(b, width, height), `${b.id} is at ${JSON.stringify(b)}`);
            assert.deepEqual(errors, []);
        } finally {
            await context.close();
        }
    });
}

for (const [width, height] of [[320, 240], [800, 640]]) {
    test(`at ${width}x${height} a message shows whole and the field keeps its size`, async () => {
        const { context, page } = await openFresh(web.browser, web.url, { width, height });
        try {
            await waitFrames(page, 2);
            const size = () => page.$eval('#canvas', (c) => [c.width, c.height]);
            const own = await size();
            const shown = () => page.$eval('#message', (e) => {
                const r = e.getBoundingClientRect();
                return { text: e.textContent, whole: e.scrollWidth <= e.clientWidth + 1,
                    inside: r.width > 0 && r.left >= 0 && r.right <= innerWidth && r.bottom <= innerHeight };
            });
            assert.equal((await watchReplayFile(page, 'no replay')).taken, false);
            const refused = await shown();
            assert.match(refused.text, /^Not a replay: /);
            assert.ok(refused.whole && refused.inside, JSON.stringify(refused));
            await waitFrames(page, 2);
            await page.keyboard.press('Escape');
            await page.waitForFunction(() => /Paused/.test(document.getElementById('message').textContent),
                { timeout: WAIT_MS });
            const paused = await shown();
            assert.ok(paused.whole && paused.inside, JSON.stringify(paused));
            await page.keyboard.press('Escape');
            await waitFrames(page, 3);
            assert.deepEqual(await size(), own, 'the field changed size with the message');
            assert.doesNotMatch(await page.evaluate(() => window.kravolt.replayText()), /Size=/);
        } finally {
            await context.close();
        }
    });
}

test('the high score shows in the bar during play', async () => {
    const { context, page } = await openFresh(web.browser, web.url);
    try {
        const bar = () => page.$eval('#high-score', (e) => {
            const r = e.getBoundingClientRect();
            return { text: e.textContent, visible: r.width > 0 && r.bottom <= innerHeight };
        });
        assert.deepEqual(await bar(), { text: 'High Score: 0000000', visible: true });
        const scored = await playForHighScore(page);
        const shown = new RegExp(`^High Score: 0*${scored.highScore}$`);
        await page.waitForFunction((s) => new RegExp(s).test(document.getElementById('high-score').textContent),
            { timeout: WAIT_MS }, shown.source);
        assert.equal((await bar()).text.length, 'High Score: '.length + Math.max(7, String(scored.highScore).length));
        // And at once after a reload, from the storage.
        await page.reload({ waitUntil: 'load', timeout: WAIT_MS });
        await page.waitForFunction(() => window.kravolt && window.kravolt.ready(), { timeout: WAIT_MS });
        assert.match((await bar()).text, shown);
        assert.equal((await bar()).visible, true);
    } finally {
        await context.close();
    }
});

async function view(page) {
    return page.evaluate(() => ({
        full: document.fullscreenElement ? document.fullscreenElement.id : null,
        rect: document.getElementById('canvas').getBoundingClientRect().toJSON(),
        width: document.getElementById('canvas').width,
        height: document.getElementById('canvas').height,
        inner: [innerWidth, innerHeight],
        pressed: document.getElementById('fullscreen').getAttribute('aria-pressed'),
    }));
}

async function altEnter(page) {
    await page.keyboard.down('AltLeft');
    await page.keyboard.press('Enter');
    await page.keyboard.up('AltLeft');
}

test('Alt+Enter and the Fullscreen button put the field on the whole screen and give the page back', async () => {
    const { context, page, errors } = await openFresh(web.browser, web.url);
    try {
        await waitFrames(page, 2);
        const windowed = await view(page);
        assert.equal(windowed.full, null);
        for (const enter of [altEnter, (p) => p.click('#fullscreen')]) {
            await enter(page);
            await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: WAIT_MS });
            await page.waitForFunction(() => document.getElementById('canvas').height === innerHeight,
                { timeout: WAIT_MS });
            const full = await view(page);
            assert.equal(full.full, 'stage');
            assert.equal(full.pressed, 'true');
            assert.deepEqual([full.rect.left, full.rect.top, full.rect.width, full.rect.height],
                [0, 0, ...full.inner], 'the field does not fill the screen');
            assert.deepEqual([full.width, full.height], full.inner);
            await waitFrames(page, 2);
            const { shown, want } = await statusLineSettled(page);
            assert.deepEqual(trimBlanks(shown.line), trimBlanks(want), 'the cells are not sharp');
            // The keys stay the game's.
            assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
            await altEnter(page);
            await page.waitForFunction(() => document.fullscreenElement === null, { timeout: WAIT_MS });
            await page.waitForFunction((h) => document.getElementById('canvas').height === h,
                { timeout: WAIT_MS }, windowed.height);
            const back = await view(page);
            assert.deepEqual(back.rect, windowed.rect);
            assert.equal(back.pressed, 'false');
        }
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

// Black pixels of the strip's last 160 columns: the high score's strokes.
function highScoreInk(shot) {
    let n = 0;
    for (let y = 0; y < 20; y++)
        for (let x = shot.width - 160; x < shot.width; x++)
            if (pixelAt(shot, x, y).every((c) => c < 40))
                n++;
    return n;
}

async function whereShown(page, id) {
    return page.evaluate((id) => {
        const e = document.getElementById(id);
        const r = e.getBoundingClientRect();
        return {
            parent: e.parentNode.id,
            inFullscreen: document.fullscreenElement ? document.fullscreenElement.contains(e) : null,
            onScreen: r.width > 0 && r.height > 0 && r.top >= 0 && r.bottom <= innerHeight,
            text: e.textContent,
        };
    }, id);
}

test('in fullscreen the high score, a message and a note show over the field; after, the bar has them', async () => {
    const { context, page } = await openFresh(web.browser, web.url,
        { settings: '[Kravolt]\nLicenseRead=dword:1\nHiScore=dword:4321\n' });
    try {
        await waitFrames(page, 2);
        assert.equal(highScoreInk(await screenshot(page)), 0, 'the bar shows the high score, not the strip');
        await altEnter(page);
        await page.waitForFunction(() => document.getElementById('canvas').height === innerHeight,
            { timeout: WAIT_MS });
        await waitFrames(page, 2);
        assert.ok(highScoreInk(await screenshot(page)) > 30, 'no high score in the fullscreen strip');

        await page.keyboard.press('Escape');
        await page.waitForFunction(() => /Paused/.test(document.getElementById('message').textContent),
            { timeout: WAIT_MS });
        const message = await whereShown(page, 'message');
        assert.equal(message.inFullscreen, true, 'the message is out of sight in fullscreen');
        assert.equal(message.onScreen, true);
        await page.evaluate(() => kravoltNotes.show('test', 'A note given in fullscreen'));
        assert.equal((await whereShown(page, 'notes')).inFullscreen, true, 'the note is out of sight');
        await page.keyboard.press('Escape');

        await altEnter(page);
        await page.waitForFunction(() => document.fullscreenElement === null, { timeout: WAIT_MS });
        await page.waitForFunction(() => document.getElementById('message').parentNode.id === 'bar',
            { timeout: WAIT_MS });
        assert.equal(await page.evaluate(() => document.getElementById('message').nextElementSibling.id), 'hint');
        const note = await whereShown(page, 'notes');
        assert.equal(note.onScreen, true);
        assert.match(note.text, /A note given in fullscreen/);
        await waitFrames(page, 2);
        assert.equal(highScoreInk(await screenshot(page)), 0);
    } finally {
        await context.close();
    }
});

test('F11 restarts at level 11 and does not go fullscreen', async () => {
    const { context, page } = await openFresh(web.browser, web.url);
    try {
        const deadline = Date.now() + WAIT_MS;
        let s = await state(page);
        while (s.level !== 11) {
            if (Date.now() > deadline)
                throw new Error(`never reached level 11: ${JSON.stringify(s)}`);
            if (s.transitionPending === 0 && s.level !== 10)
                await page.keyboard.press('F11');
            await waitFrames(page, 1);
            s = await state(page);
        }
        assert.equal(await page.evaluate(() => document.fullscreenElement), null);
    } finally {
        await context.close();
    }
});

test('the field is mapped for the screen the page is on, as GDI measures it', async () => {
    const { context, page } = await openFresh(web.browser, web.url);
    try {
        const session = await page.createCDPSession();
        for (const [w, h, mm] of [[1920, 1080, [508, 286]], [1280, 1024, [339, 271]]]) {
            await session.send('Emulation.setDeviceMetricsOverride', {
                width: 780 + w % 7, height: 620, deviceScaleFactor: 1, mobile: false,
                screenWidth: w, screenHeight: h,
            });
            const deadline = Date.now() + WAIT_MS;
            let seen;
            while (Date.now() < deadline) {
                seen = await page.evaluate(() => window.kravolt.display());
                if (seen[0] === w && seen[1] === h)
                    break;
                await new Promise((resolve) => setTimeout(resolve, 50));
            }
            assert.deepEqual(seen, [w, h, ...mm]);
        }
    } finally {
        await context.close();
    }
});
