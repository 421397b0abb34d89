// Outside input to the page: settings in storage with lines the game does
// not understand or values it cannot use (the good values hold, a note
// says which lines, the text as it was is kept) and names it does not know
// (told, and kept), storage the browser refuses (a note says nothing
// will be kept), replays whose headings and commands are hostile (the page
// stays alive, its canvas the window's, and New Game plays), and a game
// that fails (a message, and New Game starts again).
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { WAIT_MS, dismissNotice, state, useBrowser, waitForGame, waitFrames } from './harness.mjs';
import { decodePng, pixelAt } from './pictures.mjs';
import { openFresh, pageHidden, watchReplayFile } from './play.mjs';

const web = useBrowser();

// A page of context, or of a profile of its own, whose storage is made
// ready by prepare (run in the page before any of its scripts, at every
// load).
const openIn = (context, prepare, arg) =>
    openFresh(web.browser, web.url, { context, prepare, arg, keepNotice: true });

const pageWith = (prepare, arg) => openIn(null, prepare, arg);

// Stores text as the settings once, before the first load of the profile.
function storeOnce(text) {
    if (!sessionStorage.getItem('kravolt.test.stored')) {
        sessionStorage.setItem('kravolt.test.stored', '1');
        localStorage.setItem('kravolt.ini', text);
    }
}

const noteText = (page, name) => page.evaluate(
    (id) => document.getElementById(id)?.textContent ?? null, 'note-' + name);

describe('settings in storage', () => {
    const BAD = '[Kravolt]\nLicenseRead=dword:1\nHiScore=dword:99999999999\nFieldSize=2\n' +
        '[Keys]\nFire=70\nFi';

    test('a bad line costs only its value, is told in a note, and the text is kept', async () => {
        const { context, page, errors } = await pageWith(storeOnce, BAD);
        try {
            const s = await state(page);
            assert.equal(s.highScore, 0);       // the bad value's default
            assert.equal(s.fieldSize, 10240);   // FieldSize=2, read
            const note = await noteText(page, 'settings');
            assert.ok(note, 'no note on the settings');
            assert.match(note, /could not understand 2 lines/);
            assert.match(note, /line 3: HiScore=dword:99999999999\n/);
            assert.match(note, /line 7: Fi\n/);
            assert.match(note, /kept as kravolt\.ini\.bad in this browser's storage/);
            assert.equal(await page.evaluate(() => localStorage.getItem('kravolt.ini.bad')), BAD);
            assert.equal(await page.$('#first-run[open]'), null, 'LicenseRead=dword:1 was read');
            // The save as the page is left writes the good values back,
            // without the bad lines.
            await page.reload({ waitUntil: 'load', timeout: WAIT_MS });
            await waitForGame(page);
            const saved = await page.evaluate(() => localStorage.getItem('kravolt.ini'));
            assert.match(saved, /^FieldSize=2$/m);
            assert.match(saved, /^Fire=70$/m);
            assert.doesNotMatch(saved, /99999999999|^Fi$/m);
            // Read again: nothing to tell, and the kept copy as it was.
            assert.equal(await noteText(page, 'settings'), null);
            assert.equal((await state(page)).fieldSize, 10240);
            assert.deepEqual(errors, []);
            // A second bad text, met by the next page, never writes over the
            // first copy.
            await page.close();
            const next = await openIn(context, storeOnce, '[Kravolt]\njunk two\n');
            assert.match(await noteText(next.page, 'settings'), /kept as kravolt\.ini\.bad\.2 /);
            assert.equal(await next.page.evaluate(() => localStorage.getItem('kravolt.ini.bad')), BAD);
            assert.equal(await next.page.evaluate(() => localStorage.getItem('kravolt.ini.bad.2')),
                '[Kravolt]\njunk two\n');
            assert.deepEqual(next.errors, []);
        } finally {
            await context.close();
        }
    });

    test('a mistyped value takes its default and a name the game does not know is kept; both are told', async () => {
        const TYPED = '[Kravolt]\nLicenseRead=dword:1\nDrawDelay=fast\nFeildSize=3\nFieldSize=2\n' +
            '[Keys]\nFire=Ctrl\n';
        const { context, page, errors } = await pageWith(storeOnce, TYPED);
        try {
            const s = await state(page);
            assert.equal(s.fieldSize, 10240);  // FieldSize=2, read
            await waitFrames(page, 2);
            const heading = (await page.evaluate(() => window.kravolt.replayText())).split('\n')[0];
            assert.match(heading, /--draw-delay 50 /, 'fast was read as a number');
            const note = await noteText(page, 'settings');
            assert.ok(note, 'no note on the settings');
            assert.match(note, /could not understand 2 lines/);
            assert.match(note, /line 3: DrawDelay=fast\n +\(not a number: DrawDelay is a number from 0 to 1000; it takes its default, 50\)/);
            assert.match(note, /line 7: Fire=Ctrl\n +\(not a key code: Fire is a key code from 0 to 255; it takes its default, 32\)/);
            assert.match(note, /also does not know a name there:\n\n +line 4: FeildSize=3\n +\(not a setting of Kravolt; kept in the file\)/);
            assert.equal(await page.evaluate(() => localStorage.getItem('kravolt.ini.bad')), TYPED);
            // The save as the page is left keeps the unknown name and leaves
            // the mistyped values out.
            await page.reload({ waitUntil: 'load', timeout: WAIT_MS });
            await waitForGame(page);
            const saved = await page.evaluate(() => localStorage.getItem('kravolt.ini'));
            assert.match(saved, /^FeildSize=3$/m);
            assert.doesNotMatch(saved, /fast|Ctrl/);
            // Read again: the unknown name alone is told, and no copy is kept.
            const again = await noteText(page, 'settings');
            assert.match(again ?? '', /^Kravolt does not know a name in the settings this browser keeps/);
            assert.match(again, /line \d+: FeildSize=3/);
            assert.doesNotMatch(again, /kept as|not saved over/);
            assert.equal(await page.evaluate(() => localStorage.getItem('kravolt.ini.bad.2')), null);
            assert.deepEqual(errors, []);
        } finally {
            await context.close();
        }
    });

    // Private modes, a full quota and storage turned off throw.
    for (const [what, refuse] of [
        ['reads and writes', () => {
            const no = () => { throw new DOMException('The operation is insecure.', 'SecurityError'); };
            Storage.prototype.getItem = no;
            Storage.prototype.setItem = no;
        }],
        ['writes', () => {
            Storage.prototype.setItem = () => {
                throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
            };
        }],
    ]) {
        test(`storage that refuses ${what} is told, and the game plays`, async () => {
            const { context, page, errors } = await pageWith(refuse);
            try {
                // Nothing kept says the notice was read: it shows each time.
                await dismissNotice(page);
                const note = await noteText(page, 'storage');
                assert.ok(note, 'no note on the storage');
                assert.match(note, /will not be kept/);
                await waitFrames(page, 5);
                await pageHidden(page);  // the save, refused
                assert.equal(await page.evaluate(() => window.kravolt.failure()), '');
                assert.deepEqual(errors, []);
            } finally {
                await context.close();
            }
        });
    }
});

const heading = (o) => '# kravolt replay: ' +
    `--seed ${o.seed ?? 1} --frames ${o.frames ?? 200} --width ${o.width ?? 800} ` +
    `--height ${o.height ?? 600} --field ${o.field ?? 0} --draw-delay ${o.delay ?? 10} ` +
    `--hiscore ${o.hiscore ?? 0}\n`;

const HOSTILE = [
    ['a field of 32767 x 32767', heading({ width: 32767, height: 32767 }) + '1-200 Fire,Clockwise\n'],
    ['a field one pixel wide', heading({ width: 1, height: 32767 }) + '1-200 Fire,Thrust\n'],
    ['a field one pixel high', heading({ width: 32767, height: 1 }) + '1-200 Fire,Thrust\n'],
    ['resized to the largest and the smallest',
        heading({}) + '3 Size=32767x32767\n9 Size=1x1\n15 Size=32767x2\n1-200 Fire\n'],
    ['the extreme field sizes and high score',
        heading({ field: -2147483648, hiscore: -2147483648 }) + '1-200 Fire\n5 +\n6 -\n'],
    ['the largest field number', heading({ field: 2147483647 }) + '1-200 Bomb,Fire\n'],
    ['no delay at all', heading({ delay: -2147483648 }) + '1-200 Fire\n'],
    ['frames without end', heading({ frames: 4294967295 }) + '1-4294967295 Fire\n'],
    ['restarts at every level', heading({}) +
        Array.from({ length: 12 }, (_, i) => `${i * 5 + 1} F${i + 1}\n`).join('')],
    ['thousands of lines', heading({ frames: 60000 }) +
        Array.from({ length: 30000 }, (_, i) => `${2 * i + 1} Fire\n`).join('')],
];

describe('hostile replays', () => {
    test('each plays or is refused, the canvas stays the window\'s, and New Game plays', async () => {
        const { context, page, errors } = await pageWith(storeOnce, '[Kravolt]\nLicenseRead=dword:1\n');
        try {
            const size = () => page.evaluate(() => { const c = document.getElementById("canvas"); return [c.width, c.height]; });
            const own = await size();
            for (const [what, text] of HOSTILE) {
                assert.ok((await watchReplayFile(page, text)).taken, what);
                await waitFrames(page, 3);
                assert.deepEqual(await size(), own, what);
                assert.equal(await page.evaluate(() => window.kravolt.failure()), '', what);
            }
            // Not replays at all: told, and the replay before plays on.
            for (const junk of ['\u0000\u0001\u0002\u00ff binary', heading({ width: 40000 }),
                heading({}) + '1-5 Fire\n3 Size=0x0\n']) {
                const watched = await watchReplayFile(page, junk);
                assert.equal(watched.taken, false);
                assert.match(watched.message, /^Not a replay: /);
                assert.equal(await page.evaluate(() => window.kravolt.watching()), true);
            }
            await page.click('#new-game');
            assert.equal(await page.evaluate(() => window.kravolt.watching()), false);
            const played = await waitFrames(page, 10);
            assert.equal(played.level, 1);
            assert.deepEqual(await size(), own);
            assert.deepEqual(errors, []);
        } finally {
            await context.close();
        }
    });

    test('a 32767 x 32767 field is drawn fitted into the canvas, bars either side', async () => {
        const { context, page } = await pageWith(storeOnce, '[Kravolt]\nLicenseRead=dword:1\n');
        try {
            assert.ok((await watchReplayFile(page, HOSTILE[0][1])).taken);
            await waitFrames(page, 20);
            const canvas = await page.$('#canvas');
            const shot = decodePng(Buffer.from(await canvas.screenshot({ type: 'png',
                captureBeyondViewport: false })));
            // 800 x 610 less the 20 rows of the strip: a square of 590 in the middle.
            assert.equal(shot.width, 800);
            const left = (800 - 590) / 2;
            const lit = (x0, x1) => {
                let n = 0;
                for (let y = 20; y < shot.height; y++)
                    for (let x = x0; x < x1; x++)
                        n += pixelAt(shot, x, y).some((c) => c !== 0) ? 1 : 0;
                return n;
            };
            assert.ok(lit(left, left + 590) > 50, 'the field is drawn');
            assert.equal(lit(0, left), 0, 'the left bar is black');
            assert.equal(lit(left + 590, 800), 0, 'the right bar is black');
        } finally {
            await context.close();
        }
    });
});

describe('a game that fails', () => {
    test('is told in the bar, and New Game starts the page again', async () => {
        const { context, page } = await pageWith(storeOnce, '[Kravolt]\nLicenseRead=dword:1\n');
        try {
            await page.evaluate(() => {
                Module._WebStartReplay = () => {
                    throw new WebAssembly.RuntimeError('memory access out of bounds');
                };
            });
            const watched = await watchReplayFile(page, heading({}));
            assert.equal(watched.taken, false);
            assert.match(watched.message,
                /^The game stopped \(memory access out of bounds\)\. New Game starts it again\.$/);
            await Promise.all([
                page.waitForNavigation({ waitUntil: 'load', timeout: WAIT_MS }),
                page.click('#new-game'),
            ]);
            await waitForGame(page);
            await waitFrames(page, 5);
            assert.equal(await page.evaluate(() => window.kravolt.failure()), '');
            assert.equal(await page.$eval('#message', (e) => e.textContent), '');
            // A fault in a frame is thrown from the animation frame, uncaught.
            await page.evaluate(() => window.dispatchEvent(new ErrorEvent('error', {
                error: new WebAssembly.RuntimeError('unreachable'), message: 'unreachable' })));
            assert.match(await page.$eval('#message', (e) => e.textContent),
                /^The game stopped \(unreachable\)\./);
            // Nothing more is saved from a module that failed, nor asked of
            // it: not when the page is left, nor when another page stores
            // its best games.
            const marker = '[Kravolt]\nLicenseRead=dword:1\n';
            await page.evaluate((t) => {
                localStorage.setItem('kravolt.ini', t);
                window.askedAfterFailure = [];
                for (const name of Object.keys(Module).filter((n) => n.startsWith('_Web'))) {
                    const f = Module[name];
                    Module[name] = (...args) => {
                        window.askedAfterFailure.push(name);
                        return f(...args);
                    };
                }
            }, marker);
            await pageHidden(page);
            await page.evaluate(() => window.dispatchEvent(
                new StorageEvent('storage', { key: 'kravolt.best' })));
            assert.equal(await page.evaluate(() => localStorage.getItem('kravolt.ini')), marker);
            assert.deepEqual(await page.evaluate(() => window.askedAfterFailure), []);
            await Promise.all([
                page.waitForNavigation({ waitUntil: 'load', timeout: WAIT_MS }),
                page.click('#new-game'),
            ]);
            await waitForGame(page);
            await waitFrames(page, 5);
        } finally {
            await context.close();
        }
    });
});
