// The page away from its server: opened from disk it plays; served, it is an
// installable app whose worker keeps its files, so that once visited it
// plays with the server gone, and a page served anew replaces the copy.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';

import {
    WAIT_MS, dismissNotice, launchBrowser, pageDir, repoRoot, serveDirectory, state, waitForGame,
    waitForState, waitFrames,
} from './harness.mjs';
import { decodePng } from './pictures.mjs';
import { inPlay, ship } from './state_line.mjs';

// What the web package holds: the page a player unpacks or serves.
const PAGE_FILES = ['index.html', 'kravolt.js', 'offline.js', 'service-worker.js',
    'kravolt.webmanifest', 'icon_game_192.png', 'icon_game_512.png'];

let chromium;
const copies = [];

before(async () => {
    for (const file of PAGE_FILES)
        assert.ok(fs.existsSync(path.join(pageDir, file)), `the page lacks ${file}: build it first`);
    chromium = await launchBrowser();
});

after(async () => {
    await chromium?.close();
    for (const dir of copies)
        fs.rmSync(dir, { recursive: true, force: true });
});

// The page's files alone in a folder of their own, as unpacked from the zip.
function pageCopy() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kravolt-page-'));
    copies.push(dir);
    for (const file of PAGE_FILES)
        fs.copyFileSync(path.join(pageDir, file), path.join(dir, file));
    return dir;
}

// A page in a profile of its own, recording its errors.
async function open(context, url) {
    const page = await context.newPage();
    const errors = [];
    page.on('console', (msg) => {
        if (msg.type() === 'error')
            errors.push(`console: ${msg.text()}`);
    });
    page.on('pageerror', (err) => errors.push(`page: ${err.message}`));
    page.on('requestfailed', (req) => errors.push(`request: ${req.url()} ${req.failure()?.errorText}`));
    await page.setViewport({ width: 800, height: 640, deviceScaleFactor: 1 });
    const response = await page.goto(url, { waitUntil: 'load', timeout: WAIT_MS });
    await waitForGame(page);
    await dismissNotice(page);  // the game stands still behind it
    return { page, errors, response };
}

// The player's keys reach the game: Left held in play spins the ship
// clockwise. The ship may be lost meanwhile: then again.
async function leftTurnsTheShip(page) {
    const deadline = Date.now() + WAIT_MS;
    for (;;) {
        const start = await waitForState(page, inPlay, 'the ship in play');
        await page.keyboard.down('ArrowLeft');
        let held;
        try {
            held = await waitForState(page, (s) => s.frame >= start.frame + 6, '6 frames');
        } finally {
            await page.keyboard.up('ArrowLeft');
        }
        if (inPlay(held) && ship(held, 'counter') === ship(start, 'counter') && ship(held, 'spin') > 0)
            return;
        if (Date.now() > deadline)
            throw new Error(`Left never turned the ship; last ${JSON.stringify(held)}`);
    }
}

// F5 lands on level 5 (refused while a message shows, so again until it
// lands); New Game then starts over at level 1.
async function newGameStartsOver(page) {
    const deadline = Date.now() + WAIT_MS;
    let s = await state(page);
    while (s.level !== 5) {
        if (Date.now() > deadline)
            throw new Error(`never reached level 5: ${JSON.stringify(s)}`);
        if (s.transitionPending === 0 && s.level !== 4)
            await page.keyboard.press('F5');
        await waitFrames(page, 1);
        s = await state(page);
    }
    await page.click('#new-game');
    await waitForState(page, (t) => t.level === 1 && t.score === 0, 'a new game at level 1');
}

async function playsAGame(page, errors) {
    await waitFrames(page, 20);
    await leftTurnsTheShip(page);
    await newGameStartsOver(page);
    await waitFrames(page, 5);
    assert.deepEqual(errors, []);
}

describe('opened from disk', () => {
    test('the unpacked page plays (frames, keys, New Game) and asks for nothing it cannot read', async () => {
        const dir = pageCopy();
        const context = await chromium.browser.createBrowserContext();
        try {
            const url = pathToFileURL(path.join(dir, 'index.html')).href + '?state-lines';
            const { page, errors } = await open(context, url);
            await playsAGame(page, errors);
            // A browser refuses a manifest and a worker from disk: the page
            // names neither there, and nothing failed above.
            assert.equal(await page.$('link[rel="manifest"]'), null);
            assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
        } finally {
            await context.close();
        }
    });

    test('the module is inside the script: no WebAssembly file beside the page', () => {
        const script = fs.readFileSync(path.join(pageDir, 'kravolt.js'), 'latin1');
        assert.ok(!script.includes('kravolt.wasm'), 'the script still asks for kravolt.wasm');
        const inline = script.match(/data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/);
        assert.ok(inline, 'no WebAssembly module inside kravolt.js');
        assert.deepEqual([...Buffer.from(inline[1], 'base64').subarray(0, 8)],
            [0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]);
    });
});

describe('served', () => {
    let server, dir;

    before(async () => {
        dir = pageCopy();
        server = await serveDirectory(dir);
    });

    after(async () => {
        await server?.close();
    });

    test('the worker keeps every file of the page, and only the page', () => {
        const worker = fs.readFileSync(path.join(pageDir, 'service-worker.js'), 'utf8');
        const list = worker.match(/const PAGE_FILES = \[([^\]]*)\]/);
        assert.ok(list, 'no PAGE_FILES in the worker');
        const kept = [...list[1].matchAll(/'([^']*)'/g)].map((m) => m[1]);
        assert.deepEqual(kept.sort(),
            ['./', ...PAGE_FILES.filter((f) => f !== 'service-worker.js')].sort());
        const version = fs.readFileSync(path.join(repoRoot, 'CMakeLists.txt'), 'utf8')
            .match(/project\(Kravolt VERSION ([0-9.]+)/)[1];
        assert.ok(worker.includes(`const CACHE = 'kravolt-${version}';`), 'the copy is not named for the release');
    });

    test('is an installable app with the game\'s icon, and plays offline once visited', async () => {
        // A browser of its own: an app is installed from a profile, never
        // from a private context like the other tests'.
        const own = await launchBrowser();
        const context = own.browser.defaultBrowserContext();
        try {
            const url = server.url + '?state-lines';
            const first = await open(context, url);
            const { page } = first;
            // The worker has kept the page's files and looks after the page.
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null,
                { timeout: WAIT_MS, polling: 100 });

            const cdp = await page.createCDPSession();
            const manifest = await cdp.send('Page.getAppManifest');
            assert.equal(manifest.url, server.url + 'kravolt.webmanifest');
            assert.deepEqual(manifest.errors, []);
            const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
            assert.deepEqual(installabilityErrors, [], 'Chromium would not install the page');
            const parsed = JSON.parse(manifest.data);
            assert.equal(parsed.name, 'Kravolt');
            assert.deepEqual(parsed.icons.map((i) => i.sizes).sort(), ['192x192', '512x512']);
            for (const icon of parsed.icons) {
                const served = decodePng(fs.readFileSync(path.join(dir, icon.src)));
                assert.equal(`${served.width}x${served.height}`, icon.sizes);
                assert.deepEqual(fs.readFileSync(path.join(dir, icon.src)),
                    fs.readFileSync(path.join(repoRoot, 'resources', 'generated', icon.src)),
                    `${icon.src} is not the game's icon`);
            }

            // The server gone and the browser offline: nothing can answer
            // but the worker's copy.
            await server.close();
            await assert.rejects(fetch(server.url), 'the server still answers');
            await page.setOfflineMode(true);
            const again = await page.reload({ waitUntil: 'load', timeout: WAIT_MS });
            assert.ok(again.fromServiceWorker(), 'the page did not come from the worker');
            await waitForGame(page);
            await playsAGame(page, first.errors);
        } finally {
            await own.close();
        }
    });

    test('a page served anew replaces the kept copy, which holds only the page', async () => {
        const fresh = pageCopy();
        const served = await serveDirectory(fresh);
        const context = await chromium.browser.createBrowserContext();
        try {
            const { page, errors } = await open(context, served.url);
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null,
                { timeout: WAIT_MS, polling: 100 });
            const index = path.join(fresh, 'index.html');
            fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
                .replace('<title>Kravolt</title>', '<title>Kravolt, new release</title>'));
            await page.reload({ waitUntil: 'load', timeout: WAIT_MS });
            assert.equal(await page.title(), 'Kravolt, new release');
            // And that is the copy kept for offline play.
            const kept = await page.evaluate(async () => {
                const response = await caches.match(window.location.href);
                return response ? response.text() : '';
            });
            assert.ok(kept.includes('Kravolt, new release'));
            // A file beside the page that is not the page's is not kept.
            fs.writeFileSync(path.join(fresh, 'notes.txt'), 'not the page\n');
            const beside = await page.evaluate(async () => {
                const text = await (await fetch('notes.txt')).text();
                return [text, Boolean(await caches.match('notes.txt'))];
            });
            assert.deepEqual(beside, ['not the page\n', false]);
            await waitForGame(page);
            assert.deepEqual(errors, []);
        } finally {
            await context.close();
            await served.close();
        }
    });
});
