// A board serving the built page, for the page's board tests: started as
// its operator does, on SQLite in a folder of its own, on a port the
// system has free; and the waits those tests share.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { WAIT_MS, pageDir, repoRoot } from './harness.mjs';

export const boardPath = path.resolve(process.env.KRAVOLT_BOARD ||
    path.join(repoRoot, 'build', 'native', 'kravolt-board'));

// Quick frames and a crowded field: the ship with no key held is lost
// within seconds, however slow the machine in the end.
export const SHORT_GAMES = '[Kravolt]\nLicenseRead=dword:1\nDrawDelay=10\nFieldSize=8\n';
export const GAME_OVER_MS = WAIT_MS * 3;

// Resolves with the address the board says it serves on, or throws with
// its log when it ends first.
function served(proc) {
    let log = '';
    return new Promise((resolve, reject) => {
        const seen = (chunk) => {
            log += chunk;
            const at = /serving on (http:\/\/127\.0\.0\.1:\d+)\//.exec(log);
            if (at)
                resolve(at[1]);
        };
        proc.stdout.on('data', seen);
        proc.stderr.on('data', seen);
        proc.once('exit', (code) => reject(new Error(`kravolt-board ended (${code}): ${log}`)));
    });
}

// Port 0: the board takes one the system has free and names it, so that
// runs side by side never share one.
export async function startBoard() {
    assert.ok(fs.existsSync(boardPath), `no kravolt-board at ${boardPath}: build it first`);
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'kravolt-board-page-'));
    const proc = spawn(boardPath, ['serve', '--data', data, '--listen', '127.0.0.1:0',
        '--page', pageDir], { stdio: ['ignore', 'pipe', 'pipe'] });
    const url = await served(proc);
    return {
        url,
        stop: async () => {
            const ended = new Promise((resolve) => proc.once('exit', resolve));
            proc.kill('SIGTERM');
            await ended;
            fs.rmSync(data, { recursive: true, force: true });
        },
    };
}

export async function pollPage(page, f, arg, what) {
    const deadline = Date.now() + GAME_OVER_MS;
    for (;;) {
        const value = await page.evaluate(f, arg);
        if (value)
            return value;
        if (Date.now() > deadline)
            throw new Error(`timed out waiting for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 200));
    }
}

// Space held while f waits: a game that scores is kept in the table (a
// game of no points never is).
export async function withFire(page, f) {
    await page.keyboard.down('Space');
    try {
        return await f();
    } finally {
        await page.keyboard.up('Space');
    }
}

// The Best games table opened with its button, as a player opens it.
export async function openBestGames(page) {
    await page.click('#best-games');
    await page.waitForSelector('#best-box[open]', { timeout: WAIT_MS });
}
