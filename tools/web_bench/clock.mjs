// The page's frame clock in headless Chromium: the game's own page (build/web)
// at a few DrawDelay values, the time of every frame it runs, and what
// follows a second of busy main thread. Prints the intervals' spread, the
// frames per second against the clock's, and the frames after the stall.
// Usage: node tools/web_bench/clock.mjs [seconds per DrawDelay] [page dir]
import path from 'node:path';

import { launchBrowser, repoRoot, serveDirectory } from '../../tests/web/harness.mjs';

const seconds = Number(process.argv[2] || 20);
const dir = path.resolve(process.argv[3] || process.env.KRAVOLT_WEB_DIR || path.join(repoRoot, 'build', 'web'));

const server = await serveDirectory(dir);
const chromium = await launchBrowser();

// A page of the game at drawDelay, recording [frames, the time they ran at]
// at every animation frame that ran any.
async function openGame(drawDelay) {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument((text) => {
        if (location.protocol.startsWith('http'))
            localStorage.setItem('kravolt.ini', text);
    }, `[Kravolt]\nDrawDelay=${drawDelay}\nLicenseRead=dword:1\n`);
    await page.setViewport({ width: 800, height: 640, deviceScaleFactor: 1 });
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.kravolt && window.kravolt.ready());
    await page.evaluate(() => {
        window.frameTimes = [];
        const ran = Module.kravoltFrameRan;
        // A page whose hook passes no count ran one frame at the present time.
        Module.kravoltFrameRan = (frames, time) => {
            const now = performance.now();
            window.frameTimes.push([frames ?? 1, now, time ?? now]);
            ran(frames, time);
        };
    });
    return { context, page };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function percentile(sorted, p) {
    return sorted[Math.min(sorted.length - 1, Math.max(0, Math.round((p / 100) * (sorted.length - 1))))];
}

// The intervals between frames in order, a frame run n at once counting
// n - 1 intervals of 0; by the present time when the frames ran (1) or by
// the time the page ran them at, the animation frame's (2).
function intervals(times, by = 1) {
    const out = [];
    for (let i = 1; i < times.length; i++) {
        out.push(times[i][by] - times[i - 1][by]);
        for (let k = 1; k < times[i][0]; k++)
            out.push(0);
    }
    return out;
}

const fixed = (v) => v.toFixed(1).padStart(6);

async function steady(drawDelay) {
    const period = Math.max(10, drawDelay);
    const { context, page } = await openGame(drawDelay);
    await sleep(1000);
    await page.evaluate(() => { window.frameTimes.length = 0; });
    const start = Date.now();
    await sleep(seconds * 1000);
    const times = await page.evaluate(() => window.frameTimes);
    const spent = (Date.now() - start) / 1000;
    await context.close();
    const frames = times.reduce((n, t) => n + t[0], 0);
    const most = Math.max(...times.map((t) => t[0]));
    console.log(`DrawDelay ${String(drawDelay).padStart(3)} (${period} ms): ${fixed(frames / spent)} frames/s, ` +
        `speed ${(frames / spent / (1000 / period)).toFixed(3)}, at most ${most} frames an animation frame`);
    for (const [by, what] of [[1, 'run'], [2, 'beat']]) {
        const gaps = intervals(times, by);
        const sorted = [...gaps].sort((a, b) => a - b);
        const within = gaps.filter((g) => Math.abs(g - period) <= 2).length / gaps.length;
        const off = gaps.filter((g) => Math.abs(g - period) > 8).length / gaps.length;
        console.log(`    intervals by ${what.padEnd(4)}: p1 ${fixed(percentile(sorted, 1))}  ` +
            `p50 ${fixed(percentile(sorted, 50))}  p99 ${fixed(percentile(sorted, 99))} ms; ` +
            `${(100 * within).toFixed(1)}% within ±2 ms, ${(100 * off).toFixed(1)}% off by more than 8 ms`);
    }
}

async function stall() {
    const { context, page } = await openGame(50);
    await sleep(1000);
    const busy = await page.evaluate(async () => {
        window.frameTimes.length = 0;
        const t = performance.now();
        while (performance.now() - t < 1000) {
            // the main thread busy for a second
        }
        const end = performance.now();
        await new Promise((resolve) => setTimeout(resolve, 1000));
        return { end, times: window.frameTimes };
    });
    await context.close();
    const after = busy.times.filter((t) => t[1] >= busy.end - 1);
    const gaps = intervals(after.slice(0, 4));
    console.log(`after a 1 s busy main thread (DrawDelay 50): ${after.length ? after[0][0] : 0} frame(s) at ` +
        `once, then intervals of ${gaps.map((g) => g.toFixed(1)).join(', ')} ms, ` +
        `${after.reduce((n, t) => n + t[0], 0)} frames in the second after it`);
}

try {
    console.log(`${await chromium.browser.version()}, ${seconds} s each, page ${dir}`);
    for (const delay of [50, 1, 20, 33, 100])
        await steady(delay);
    await stall();
} finally {
    await chromium.close();
    await server.close();
}
