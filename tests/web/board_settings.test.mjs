// The page's board settings, served by a board, in headless Chromium as a
// player sets them: the player's name and the automatic submission in the
// Best games table are lines of the settings text (kravolt.ini), kept over
// the page's own saves and a reload; a name the board would refuse is
// refused where it is typed; an older page's kravolt.board is taken over.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launchBrowser } from './harness.mjs';
import { openFresh } from './play.mjs';
import {
    SHORT_GAMES, openBestGames, pollPage, startBoard, withFire,
} from './board.mjs';

let board, chromium;

before(async () => {
    board = await startBoard();
    chromium = await launchBrowser();
});

after(async () => {
    await chromium?.close();
    await board?.stop();
});

const openBoardPage = (storage) => openFresh(chromium.browser, `${board.url}/play/`,
    { storage, query: '' });

const stored = (page, key) => page.evaluate((k) => localStorage.getItem(k), key);

// The values as the Best games table shows them.
async function shown(page) {
    await openBestGames(page);
    const values = await page.evaluate(() => ({
        name: document.getElementById('board-name').value,
        auto: document.getElementById('board-auto').checked,
    }));
    await page.click('#best-close');
    return values;
}

// A name typed into the table's field, taken as the field is left.
async function typeName(page, name) {
    await page.click('#board-name', { clickCount: 3 });
    await page.keyboard.press('Backspace');
    await page.type('#board-name', name);
    await page.keyboard.press('Tab');
}

test('the name and the automatic submission outlast the page\'s saves and a reload', async () => {
    const { context, page, errors } = await openBoardPage({ 'kravolt.ini': SHORT_GAMES });
    try {
        assert.deepEqual(await shown(page), { name: '', auto: false });
        await openBestGames(page);
        await typeName(page, 'Set In Play');
        await page.click('#board-auto');
        assert.equal(await page.$eval('#board-why', (e) => e.textContent), '');
        await page.click('#best-close');
        let text = await stored(page, 'kravolt.ini');
        assert.match(text, /^BoardName=Set In Play$/m);
        assert.match(text, /^BoardAutoSubmit=1$/m);
        // A game over saves the settings of the session, which began
        // before the name was set; so does leaving the page.
        await withFire(page, () => pollPage(page, () => window.kravoltBest.games().length >= 1,
            null, 'a game lost with points'));
        text = await stored(page, 'kravolt.ini');
        assert.match(text, /^HiScore=dword:[1-9]\d*$/m);
        assert.match(text, /^BoardName=Set In Play$/m);
        await page.reload({ waitUntil: 'load' });
        await pollPage(page, () => window.kravolt && window.kravolt.ready(), null, 'the page again');
        assert.deepEqual(await shown(page), { name: 'Set In Play', auto: true });
        text = await stored(page, 'kravolt.ini');
        assert.match(text, /^BoardName=Set In Play$/m);
        assert.match(text, /^BoardAutoSubmit=1$/m);
        assert.equal(await stored(page, 'kravolt.board'), null);
        // Taken back, they are gone from the text's values too.
        await openBestGames(page);
        await typeName(page, '');
        await page.click('#board-auto');
        await page.click('#best-close');
        assert.deepEqual(await shown(page), { name: '', auto: false });
        text = await stored(page, 'kravolt.ini');
        assert.match(text, /^BoardName=$/m);
        assert.match(text, /^BoardAutoSubmit=0$/m);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

// Names the board would refuse, and the start of what the table says.
const REFUSED = [
    [' Ace', 'Player name: not " Ace"; not a name: BoardName is 1 to 24 letters, digits, signs ' +
        'or spaces, with no space at either end.'],
    ['Ace ', 'Player name: not "Ace "; not a name'],
    ['Zoë', 'Player name: not "Zoë"; not a name'],
    // Read back from the settings text as a number: it would be lost.
    ['dword:7', 'Player name: not "dword:7"; a text that begins like dword: or hex: cannot be kept.'],
];

test('a name the board would refuse is told under the field and not kept', async () => {
    const { context, page, errors } = await openBoardPage(
        { 'kravolt.ini': SHORT_GAMES + 'BoardName=Kept\n' });
    try {
        await openBestGames(page);
        for (const [name, why] of REFUSED) {
            await typeName(page, name);
            const said = await page.$eval('#board-why', (e) => e.textContent);
            assert.ok(said.startsWith(why), `${name}: ${said}`);
            assert.equal(await page.$eval('#board-why', (e) => e.getAttribute('role')), 'alert');
            assert.equal(await page.$eval('#board-name', (e) => e.value), 'Kept');
            assert.match(await stored(page, 'kravolt.ini'), /^BoardName=Kept$/m);
        }
        await typeName(page, 'Taken');
        assert.equal(await page.$eval('#board-why', (e) => e.textContent), '');
        assert.match(await stored(page, 'kravolt.ini'), /^BoardName=Taken$/m);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

// What an older page kept under kravolt.board, and what the settings text
// holds after the page has taken it over.
const OLD = [
    ['{"name":"Old Ace","auto":true}', { name: 'Old Ace', auto: true },
        [/^BoardName=Old Ace$/m, /^BoardAutoSubmit=1$/m]],
    ['{"name":" refused ","auto":true}', { name: '', auto: true }, [/^BoardAutoSubmit=1$/m]],
    ['{"name":"Plain","auto":false}', { name: 'Plain', auto: false },
        [/^BoardName=Plain$/m, /^BoardAutoSubmit=0$/m]],
    ['not JSON', { name: '', auto: false }, [/^BoardAutoSubmit=0$/m]],
];

for (const [old, values, lines] of OLD) {
    test(`an older page's settings ${old} are taken over once`, async () => {
        const { context, page, errors } = await openBoardPage(
            { 'kravolt.ini': SHORT_GAMES, 'kravolt.board': old });
        try {
            assert.equal(await stored(page, 'kravolt.board'), null);
            const text = await stored(page, 'kravolt.ini');
            for (const line of lines)
                assert.match(text, line);
            assert.match(text, /^DrawDelay=10$/m);
            assert.deepEqual(await shown(page), values);
            // Once: the text is what counts from then on.
            await page.reload({ waitUntil: 'load' });
            await pollPage(page, () => window.kravolt && window.kravolt.ready(), null, 'the page');
            assert.deepEqual(await shown(page), values);
            assert.deepEqual(errors, []);
        } finally {
            await context.close();
        }
    });
}
