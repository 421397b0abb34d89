// A game controller scripted for the page's tests: the browser's Gamepad
// API answering from what the test sets, as a standard pad would.

// navigator.getGamepads answers from window.scriptedPads: per slot null or
// { buttons: { index: value }, axes: [x, y, ...] }, as a standard pad.
export function scriptGamepads() {
    window.scriptedPads = [null, null, null, null];
    const pad = (s, index) => s && {
        id: 'Scripted pad (STANDARD GAMEPAD)', index, connected: true, mapping: 'standard',
        timestamp: performance.now(), axes: s.axes || [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, (_, i) => {
            const value = s.buttons?.[i] ?? 0;
            return { pressed: value > 0.5, touched: value > 0, value };
        }),
    };
    Object.defineProperty(navigator, 'getGamepads', {
        configurable: true,
        value: () => window.scriptedPads.map(pad),
    });
}

export async function setPad(page, index, pad) {
    await page.evaluate((i, p) => {
        const was = window.scriptedPads[i];
        window.scriptedPads[i] = p;
        const event = new Event(p ? 'gamepadconnected' : 'gamepaddisconnected');
        event.gamepad = navigator.getGamepads()[i] || { index: i };
        if (!was !== !p)
            window.dispatchEvent(event);
    }, index, pad);
}

export const NEUTRAL = { buttons: {}, axes: [0, 0, 0, 0] };
