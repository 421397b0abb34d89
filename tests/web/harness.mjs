// The browser tests' harness: a static server for the built page, the
// installed Chromium driven headless by puppeteer-core, and waits that poll
// the page's own state instead of sleeping.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, '..', '..');

// The built page: KRAVOLT_WEB_DIR, else build/web of this checkout.
export const pageDir = path.resolve(process.env.KRAVOLT_WEB_DIR || path.join(repoRoot, 'build', 'web'));

// The headless runner that replays a saved game.
export const simPath = path.resolve(process.env.KRAVOLT_SIM || path.join(repoRoot, 'build', 'native', 'kravolt-sim'));

// Long enough for any state the tests wait for on a loaded machine: the
// longest is a 4000 ms message at the slowest frame rate the page keeps.
export const WAIT_MS = Number(process.env.KRAVOLT_WEB_WAIT_MS || 120000);

export function findChromium() {
    const named = process.env.KRAVOLT_CHROMIUM;
    if (named)
        return named;
    if (fs.existsSync('/usr/bin/chromium'))
        return '/usr/bin/chromium';
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
        for (const name of ['chromium', 'chromium-browser']) {
            const candidate = path.join(dir, name);
            if (dir && fs.existsSync(candidate))
                return candidate;
        }
    }
    throw new Error('no Chromium: install Debian\'s chromium or set KRAVOLT_CHROMIUM');
}

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.css': 'text/css; charset=utf-8',
    '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
    '.ico': 'image/x-icon',
};

// A plain static server on 127.0.0.1 and a free port, as any host of the
// page would be: files only, the right types, nothing else.
export async function serveDirectory(dir) {
    const server = http.createServer((req, res) => {
        const url = new URL(req.url, 'http://127.0.0.1');
        let rel = decodeURIComponent(url.pathname);
        if (rel.endsWith('/'))
            rel += 'index.html';
        const file = path.join(dir, path.normalize(rel).replace(/^([/\\])+/, ''));
        if (!file.startsWith(dir + path.sep)) {
            res.writeHead(403).end();
            return;
        }
        fs.readFile(file, (err, data) => {
            if (err) {
                res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
                return;
            }
            res.writeHead(200, {
                'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                'Cache-Control': 'no-store',
            });
            res.end(data);
        });
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const { port } = server.address();
    return {
        url: `http://127.0.0.1:${port}/`,
        close: () => new Promise((resolve) => server.close(resolve)),
    };
}

function makeTempDir(prefix) {
    return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// Chromium on a new, empty profile, or on the profile given (which is then
// the caller's to remove); the sandbox is given up only where it cannot
// run, as root.
export async function launchBrowser(given = null) {
    const profile = given ?? makeTempDir('kravolt-chromium-');
    const args = [
        '--headless',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        // A hidden or unfocused page would have its frames throttled.
        '--disable-background-timer-throttling',
        '--disable-renderer-backgrounding',
        '--disable-backgrounding-occluded-windows',
    ];
    if (process.getuid?.() === 0)
        args.push('--no-sandbox');
    const browser = await puppeteer.launch({
        executablePath: findChromium(),
        headless: true,
        userDataDir: profile,
        args,
        protocolTimeout: WAIT_MS,
    });
    return {
        browser,
        profile,
        close: async () => {
            await browser.close();
            if (!given)
                fs.rmSync(profile, { recursive: true, force: true });
        },
    };
}

// The built page served and Chromium launched for the tests of a file,
// which calls this at its top: url and browser are there once its tests
// run; both are closed after them.
export function useBrowser() {
    const web = { url: null, browser: null };
    let server, chromium;
    before(async () => {
        server = await serveDirectory(pageDir);
        chromium = await launchBrowser();
        web.url = server.url;
        web.browser = chromium.browser;
    });
    after(async () => {
        await chromium?.close();
        await server?.close();
    });
    return web;
}

// A page that records every console error and uncaught exception, sized
// as a small desktop window.
export async function openPage(browser, url, { width = 800, height = 640 } = {}) {
    const page = await browser.newPage();
    const errors = [];
    page.on('console', (msg) => {
        if (msg.type() === 'error')
            errors.push(`console: ${msg.text()}`);
    });
    page.on('pageerror', (err) => errors.push(`page: ${err.message}`));
    page.on('requestfailed', (req) => errors.push(`request: ${req.url()} ${req.failure()?.errorText}`));
    await page.setViewport({ width, height, deviceScaleFactor: 1 });
    await page.goto(url, { waitUntil: 'load', timeout: WAIT_MS });
    await waitForGame(page);
    return { page, errors };
}

// The page's game has started when its interface answers.
export async function waitForGame(page) {
    await page.waitForFunction(() => window.kravolt && window.kravolt.ready(), {
        timeout: WAIT_MS,
        polling: 50,
    });
}

// The page's view of the game: the last state line, parsed.
export async function state(page) {
    const line = await page.evaluate(() => window.kravolt.stateLine());
    return JSON.parse(line);
}

// Polls the page's state until test(state) holds.
export async function waitForState(page, test, what) {
    const deadline = Date.now() + WAIT_MS;
    let last;
    for (;;) {
        last = await state(page);
        if (test(last))
            return last;
        if (Date.now() > deadline)
            throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last)}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

// Frames run by the page since it started.
export async function frameCount(page) {
    return (await state(page)).frame;
}

// Waits until the page has run at least n more frames.
export async function waitFrames(page, n) {
    const start = await frameCount(page);
    return waitForState(page, (s) => s.frame >= start + n, `${n} frames`);
}

// Waits for n animation frames of the page (two by default): the page's
// work before its frames (the pads read, the focus looked at) has run since.
export async function animationFrames(page, n = 2) {
    await page.evaluate((count) => new Promise((resolve) => {
        const tick = (left) => (left === 0 ? resolve() : requestAnimationFrame(() => tick(left - 1)));
        tick(count);
    }), n);
}

// Downloads of the pages of context land in a directory of the test's own.
export async function downloadsTo(browser, context) {
    const dir = makeTempDir('kravolt-downloads-');
    const session = await browser.target().createCDPSession();
    const where = { behavior: 'allow', downloadPath: dir, eventsEnabled: true };
    if (context.id)
        where.browserContextId = context.id;
    await session.send('Browser.setDownloadBehavior', where);
    return dir;
}

// The first complete file in dir (Chromium writes a .crdownload first).
export async function waitForDownload(dir) {
    const deadline = Date.now() + WAIT_MS;
    for (;;) {
        const done = fs.readdirSync(dir).filter((f) => !f.endsWith('.crdownload'));
        if (done.length > 0)
            return path.join(dir, done[0]);
        if (Date.now() > deadline)
            throw new Error(`no download arrived in ${dir}`);
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
}

export function runSim(args) {
    return spawnSync(simPath, args, { encoding: 'utf8', maxBuffer: 1 << 30 });
}

// Closes the first-run notice with its OK, as a player does. The page
// opens it before it is ready, so a page that is ready without it has
// none (its settings say it was read).
export async function dismissNotice(page) {
    await waitForGame(page);
    if (!(await page.$('#first-run[open]')))
        return;
    await page.click('#first-run-ok');
    await page.waitForFunction(() => !document.querySelector('dialog[open]'), { timeout: WAIT_MS });
}
