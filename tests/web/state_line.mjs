// The runner's state line as the page keeps it (window.kravolt.state() and
// ?state-lines): the ship's array by field name, and the states the tests
// wait for. The same fields as kravolt-sim --trace writes.
export const SHIP_FIELDS = ['x', 'y', 'vx', 'vy', 'heading', 'spin', 'counter', 'color'];

export function ship(s, name) {
    const i = SHIP_FIELDS.indexOf(name);
    if (i < 0)
        throw new Error(`the ship has no field ${name}`);
    return s.ship[i];
}

// The ship is flying: not waiting to restart, no message pending.
export const inPlay = (s) => ship(s, 'counter') > 0 && s.transitionPending === 0;

// Still in play from start to held on the same life, and nothing started
// over in between: what happened meanwhile is the keys' doing.
export const sameLifeInPlay = (start, held) =>
    inPlay(held) && ship(held, 'counter') === ship(start, 'counter') && held.level === start.level;

// The ship's velocity changed between two states.
export const velocityChanged = (a, b) => ship(b, 'vx') !== ship(a, 'vx') || ship(b, 'vy') !== ship(a, 'vy');

// The lines of a text of state lines (the page's, kravolt-sim's), without
// the empty one after the last.
export function lines(text) {
    return text.split('\n').filter((l) => l.length > 0);
}
