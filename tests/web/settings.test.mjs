// The settings panel and the page's help: a key is bound by pressing it
// and the keys the game and the browser use are refused; every value is
// stored as the registry's, converted and clamped as the game reads it;
// saved values take effect at New Game and survive the save at exit; reset
// gives the defaults, cancel stores nothing whatever a field holds; the
// panel's fields are the module's rows and say what they refuse; the help
// names the storage.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { WAIT_MS, state, useBrowser, waitForState, waitFrames } from './harness.mjs';
import { expectReplayMatches, holdInPlay, openFresh, playForHighScore } from './play.mjs';

const web = useBrowser();

const stored = (page) => page.evaluate(() => localStorage.getItem('kravolt.ini') || '');

// name=value of section in an INI text, or undefined.
function iniValue(text, section, name) {
    let current = '';
    for (const line of text.split('\n')) {
        const head = /^\[(.*)\]$/.exec(line.trim());
        if (head)
            current = head[1].toLowerCase();
        else if (current === section.toLowerCase() && line.startsWith(`${name}=`))
            return line.slice(name.length + 1);
    }
    return undefined;
}

async function openPanel(page) {
    await page.click('#settings');
    await page.waitForSelector('#settings-box[open]', { timeout: WAIT_MS });
}

const shownKey = (page, name) => page.$eval(`#setting-key-${name}`, (e) => e.textContent);
const why = (page) => page.$eval('#settings-why', (e) => e.textContent);

async function bind(page, name, key) {
    await page.click(`#setting-key-${name}`);
    assert.equal(await shownKey(page, name), 'press a key');
    await page.keyboard.press(key);
}

async function save(page) {
    await page.click('#settings-save');
    await page.waitForFunction(() => !document.querySelector('dialog[open]'), { timeout: WAIT_MS });
}

test('a key is bound by pressing it; the game\'s, the browser\'s and bound keys are refused', async () => {
    const { context, page } = await openFresh(web.browser, web.url);
    try {
        await openPanel(page);
        assert.equal(await shownKey(page, 'Fire'), 'Space');
        // Each key is named as the player reads it, not by the browser's code.
        for (const [key, reason] of [['F5', /not F5, as F1 to F12/],
            ['KeyS', /not S, as it is already the Bomb key/],
            ['Equal', /not \+, as \+, - and n/], ['KeyN', /not N, as \+, - and n/],
            ['NumpadSubtract', /not Keypad -, as \+, - and n/],
            ['ControlLeft', /browser/], ['ArrowLeft', /not Left arrow, as it is already the Clockwise key/]]) {
            await bind(page, 'Fire', key);
            assert.match(await why(page), reason, key);
            assert.equal(await shownKey(page, 'Fire'), 'Space', `${key} was bound`);
        }
        // Esc keeps the key and the panel open.
        await bind(page, 'Fire', 'Escape');
        assert.equal(await shownKey(page, 'Fire'), 'Space');
        assert.ok(await page.$('#settings-box[open]'), 'Esc closed the panel while binding');
        await bind(page, 'Fire', 'KeyF');
        assert.equal(await shownKey(page, 'Fire'), 'F');
        assert.equal(await why(page), '');
        // Space is free now: Bomb may take it.
        await bind(page, 'Bomb', 'Space');
        assert.equal(await shownKey(page, 'Bomb'), 'Space');
        await save(page);
        const text = await stored(page);
        assert.equal(iniValue(text, 'Keys', 'Fire'), '70');
        assert.equal(iniValue(text, 'Keys', 'Bomb'), '32');
        assert.match(await page.$eval('#message', (e) => e.textContent), /keys count at once/);

        // The keys count at once, in the game that goes on, whose replay
        // still plays to the same state lines (it holds the controls, not
        // the keys).
        await holdInPlay(page, 'Space', 6, (a, b) => b.lists.shot[0] === 0 && b.bombsLeft < a.bombsLeft);
        await holdInPlay(page, 'KeyF', 6, (a, b) => b.lists.shot[0] > 0);
        await expectReplayMatches(web.browser, context, page);
    } finally {
        await context.close();
    }
});

async function change(page, selector, value) {
    await page.$eval(selector, (e, v) => {
        if (e.type === 'checkbox')
            e.checked = v;
        else
            e.value = v;
        e.dispatchEvent(new Event('change', { bubbles: true }));
    }, value);
}

test('the values are stored as the registry\'s, converted as the game reads them', async () => {
    const { context, page } = await openFresh(web.browser, web.url,
        { settings: '[Kravolt]\nLicenseRead=dword:1\nHiScore=dword:4321\n' });
    try {
        await openPanel(page);
        await change(page, '#setting-FieldSize', '3');
        await change(page, '#setting-DrawDelay', '-5');
        assert.match(await why(page), /DrawDelay: not -5/);
        assert.equal(await page.$eval('#setting-DrawDelay', (e) => e.value), '50');
        await change(page, '#setting-DrawDelay', '20');
        await change(page, '#setting-Red', '#102030');
        await change(page, '#setting-Mono', true);
        await change(page, '#setting-PauseOnFocusLoss', true);
        await save(page);
        const text = await stored(page);
        for (const [section, name, want] of [['Kravolt', 'FieldSize', '3'], ['Kravolt', 'DrawDelay', '20'],
            ['Kravolt', 'PauseOnFocusLoss', '1'], ['Palette', 'Red', '16,32,48'], ['Palette', 'Mono', '1'],
            ['Kravolt', 'HiScore', 'dword:4321']])
            assert.equal(iniValue(text, section, name), want, `${section} ${name} in ${text}`);

        // The focus pause counts at once.
        const other = await context.newPage();
        await other.bringToFront();
        await page.waitForFunction(() => window.kravolt.paused(), { timeout: WAIT_MS });
        await page.bringToFront();
        await page.waitForFunction(() => !window.kravolt.paused(), { timeout: WAIT_MS });
        await other.close();

        // The save at exit keeps the panel's FieldSize over the game's own;
        // the page loaded again starts from every saved value.
        await page.reload({ waitUntil: 'load', timeout: WAIT_MS });
        await page.waitForFunction(() => window.kravolt && window.kravolt.ready(), { timeout: WAIT_MS });
        assert.equal(iniValue(await stored(page), 'Kravolt', 'FieldSize'), '3');
        assert.equal((await state(page)).fieldSize, (12 - 3) * 1024);
        await waitFrames(page, 2);
        const heading = (await page.evaluate(() => window.kravolt.replayText())).split('\n')[0];
        assert.match(heading, /--field 3 --draw-delay 20 --hiscore 4321$/);
        await openPanel(page);
        assert.equal(await page.$eval('#setting-FieldSize', (e) => e.value), '3');
        assert.equal(await page.$eval('#setting-Red', (e) => e.value), '#102030');
        assert.equal(await page.$eval('#setting-Mono', (e) => e.checked), true);
    } finally {
        await context.close();
    }
});

test('reset to defaults stores every default but the high score; cancel stores nothing', async () => {
    const settings = '[Kravolt]\nLicenseRead=dword:1\nHiScore=dword:1234\nFieldSize=-3\nDrawDelay=30\n' +
        '[Palette]\nRed=1,2,3\n[Keys]\nFire=70\n';
    const { context, page } = await openFresh(web.browser, web.url, { settings });
    try {
        await openPanel(page);
        assert.equal(await shownKey(page, 'Fire'), 'F');
        await change(page, '#setting-FieldSize', '5');
        await bind(page, 'Shield', 'KeyQ');
        await page.click('#settings-cancel');
        assert.equal(await stored(page), settings);
        await openPanel(page);
        assert.equal(await page.$eval('#setting-FieldSize', (e) => e.value), '-3');
        assert.equal(await shownKey(page, 'Shield'), 'Tab');
        await page.click('#settings-reset');
        assert.equal(await shownKey(page, 'Fire'), 'Space');
        assert.equal(await page.$eval('#setting-Red', (e) => e.value), '#ff0000');
        await save(page);
        const text = await stored(page);
        for (const [section, name, want] of [['Kravolt', 'FieldSize', '0'], ['Kravolt', 'DrawDelay', '50'],
            ['Kravolt', 'PauseOnFocusLoss', '0'], ['Palette', 'Red', '255,0,0'], ['Palette', 'Mono', '0'],
            ['Keys', 'Fire', '32'], ['Keys', 'Shield', '9'], ['Kravolt', 'HiScore', 'dword:1234']])
            assert.equal(iniValue(text, section, name), want, `${section} ${name} in ${text}`);
    } finally {
        await context.close();
    }
});

test('a field says what it refuses in the panel\'s words, and Cancel always cancels', async () => {
    const settings = '[Kravolt]\nLicenseRead=dword:1\nDrawDelay=30\n';
    const { context, page } = await openFresh(web.browser, web.url, { settings });
    try {
        for (const [text, reason] of [['5000', /^DrawDelay: not 5000; out of range: DrawDelay is a number from 0 to 1000\.$/],
            ['fast', /^DrawDelay: not fast; not a number: DrawDelay is a number from 0 to 1000\.$/]]) {
            await openPanel(page);
            await change(page, '#setting-DrawDelay', text);
            assert.match(await why(page), reason, text);
            // The field shows what the panel keeps, and the browser has
            // nothing of its own to refuse.
            assert.equal(await page.$eval('#setting-DrawDelay', (e) => e.value), '30');
            assert.equal(await page.$eval('#settings-box form', (f) => f.checkValidity()), true);
            // A refused text left in the field holds nothing open either.
            await page.$eval('#setting-DrawDelay', (e, v) => { e.value = v; }, text);
            await page.click('#settings-cancel');
            await page.waitForFunction(() => !document.querySelector('dialog[open]'), { timeout: WAIT_MS });
            assert.equal(await stored(page), settings);
        }
        // Every row the module gives the panel has its field, and no other.
        const fields = await page.$$eval('#settings-box [id^="setting-"]', (all) => all.map((e) => e.id));
        const rows = await page.evaluate(() => UTF8ToString(Module.kravoltPage.call('WebSettingRows')));
        const names = rows.split('\n').filter((l) => l).map((l) => l.split('\t'))
            .map(([, name, kind]) => (kind === 'binding' ? `setting-key-${name}` : `setting-${name}`));
        assert.equal(names.length, 27);
        assert.deepEqual([...fields].sort(), [...names].sort());
    } finally {
        await context.close();
    }
});

test('New Game after a saved change starts from it and keeps the high score played', async () => {
    const { context, page } = await openFresh(web.browser, web.url);
    try {
        const scored = await playForHighScore(page);
        await openPanel(page);
        await change(page, '#setting-FieldSize', '-2');
        await save(page);
        await page.click('#new-game');
        const fresh = await waitForState(page, (s) => s.fieldSize === (12 + 2) * 1024, 'the new field size');
        assert.ok(fresh.highScore >= scored.highScore, `high score ${fresh.highScore}, played ${scored.highScore}`);
        const text = await stored(page);
        assert.ok(Number(iniValue(text, 'Kravolt', 'HiScore').slice('dword:'.length)) >= scored.highScore);
        assert.equal(iniValue(text, 'Kravolt', 'FieldSize'), '-2');
    } finally {
        await context.close();
    }
});

test('the hint and the help name the keys as the player bound them', async () => {
    const { context, page } = await openFresh(web.browser, web.url);
    try {
        const hint = () => page.$eval('#hint', (e) => e.textContent);
        const help = async () => {
            await page.click('#help');
            const text = await page.$eval('#help-text', (e) => e.textContent);
            await page.click('#help-ok');
            await page.waitForFunction(() => !document.querySelector('dialog[open]'), { timeout: WAIT_MS });
            return text;
        };
        assert.match(await hint(), /^Arrows turn and thrust, Space fires, Tab shields, S smartbomb;/);
        const before = await help();
        for (const line of [/Left arrow, Right arrow \.+ spin left or right/,
            /Down arrow, Up arrow \.+ forward or reverse thrust/, /Space Bar \.+ fire!/,
            /Tab \.+ shields/, /S \.+ smartbomb/, /Esc \.+ pause \(again to go on\)/])
            assert.match(before, line);
        assert.doesNotMatch(before, /boss/);

        await openPanel(page);
        await bind(page, 'Fire', 'KeyF');
        await bind(page, 'Bomb', 'Space');
        await bind(page, 'Clockwise', 'KeyA');
        await bind(page, 'Thrust', 'KeyW');
        await save(page);
        // The keys count at once, and so do their names.
        await page.waitForFunction(() => /F fires/.test(document.getElementById('hint').textContent),
            { timeout: WAIT_MS });
        assert.equal(await hint(), 'A and Right arrow turn, W and Up arrow thrust, F fires, ' +
            'Tab shields, Space smartbomb; F1\u2013F12 level, + \u2212 n size, Esc pause, ' +
            'Alt+Enter fullscreen');
        const after = await help();
        for (const line of [/A, Right arrow \.+ spin left or right/,
            /W, Up arrow \.+ forward or reverse thrust/, /\n {4}F \.+ fire!/,
            /Space Bar \.+ smartbomb/, /Settings button/])
            assert.match(after, line);
    } finally {
        await context.close();
    }
});

test('Help names the page\'s storage, the settings panel, the controller and the touch controls', async () => {
    const { context, page } = await openFresh(web.browser, web.url);
    try {
        await page.click('#help');
        const keys = await page.$eval('#help-text', (e) => e.textContent);
        for (const line of [/Space Bar \.+ fire!/, /Fullscreen, Alt\+Enter/, /Settings \.+ keys/,
            /A game controller plays too/, /Start \.+ pause/, /Back \(Select\) \.+ new game/,
            /On a touch screen/, /Fire \.+ fire!/])
            assert.match(keys, line);
        await page.click('#help-next');
        const settings = await page.$eval('#help-text', (e) => e.textContent);
        for (const line of [/local storage/, /kravolt\.ini/, /\[Kravolt\]/, /\[Palette\]/, /\[Keys\]/,
            /Settings button/, /next New Game/, /PauseOnFocusLoss = <0\/1>/, /DrawDelay = <ms>/,
            /FieldSize = <sz>/, /Fire,Bomb\} = <key code>/])
            assert.match(settings, line);
        for (const windows of [/HKEY_LOCAL_MACHINE/, /Register keys/, /string values/])
            assert.doesNotMatch(settings, windows);
        await page.click('#help-ok');
    } finally {
        await context.close();
    }
});
