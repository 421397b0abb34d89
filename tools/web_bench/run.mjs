// Frames per second of the browser build at the full pool, in headless
// Chromium: builds nothing, serves build/web/bench (the web configuration's
// kravolt-web-bench target) and prints the figures.
// Usage: node tools/web_bench/run.mjs [seconds per round] [rounds]
import path from 'node:path';

import { launchBrowser, repoRoot, serveDirectory } from '../../tests/web/harness.mjs';

const seconds = Number(process.argv[2] || 1);
const rounds = Number(process.argv[3] || 5);
const dir = path.resolve(process.env.KRAVOLT_WEB_DIR || path.join(repoRoot, 'build', 'web'), 'bench');

const server = await serveDirectory(dir);
const chromium = await launchBrowser();
try {
    const page = await chromium.browser.newPage();
    await page.setViewport({ width: 820, height: 700, deviceScaleFactor: 1 });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    await page.goto(server.url + 'bench.html', { waitUntil: 'load' });
    const r = await page.evaluate((s, n) => window.runBench({ seconds: s, rounds: n }), seconds, rounds);
    if (errors.length)
        throw new Error(errors.join('\n'));
    const version = await chromium.browser.version();
    const line = (what, fps) =>
        console.log(`${what.padEnd(44)} ${fps.toFixed(0).padStart(6)} frames/s  ` +
                    `${(1000 / fps).toFixed(2).padStart(6)} ms/frame  ${(fps / 20).toFixed(1)} x the 20 the game needs`);
    console.log(`${version}, field ${r.width}x${r.height}, best of ${rounds} rounds of ${seconds} s`);
    console.log(`full pool: ${r.field}`);
    line('frame on the shell\'s rasterizer', r.frameOnly);
    line('frame, composed and put on the canvas', r.withPicture);
} finally {
    await chromium.close();
    await server.close();
}
