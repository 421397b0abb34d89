"""The ship's controls other than Fire, as a player sees them: the shield,
the smartbomb, turning, thrust and a shield key moved in the registry."""

import math
import time

import pytest

import pixels
import status_cells
from playing import play
from waiting import STATE_WAIT, wait_until

GREEN = (0, 255, 0)
DK_GREEN = (0, 128, 0)
# White with three lives, Green under a shield, DkGreen under the last one.
SHIP_COLOURS = (pixels.WHITE, GREEN, DK_GREEN)
NEAR_CENTRE = 12  # pixels; the resting ship is about 9 by 5

# Frames long enough that a key held for a few of our screenshots acts in a
# few frames only, so a turn cannot pass half a circle and a held key cannot
# repeat its effect before it is let go.
SLOW_FRAMES = "200"


def look(game, main):
    """The window and its playfield, from one and the same screenshot."""
    screen = game.screen()
    return screen.crop(main.rect), screen.crop(main.client)


def ship_pixels(playfield, radius=NEAR_CENTRE, colours=SHIP_COLOURS):
    """Ship-coloured pixels within `radius` of the playfield's centre, as
    (dx, dy, colour) with dy growing upward."""
    cx, cy = playfield.width // 2, playfield.height // 2
    found = []
    for y in range(cy - radius, cy + radius + 1):
        for x in range(cx - radius, cx + radius + 1):
            rgb = playfield.getpixel((x, y))
            if rgb in colours:
                found.append((x - cx, cy - y, rgb))
    return found


def ship_colour(playfield):
    """The one colour the ship at the centre is drawn in, or None."""
    seen = {rgb for _, _, rgb in ship_pixels(playfield)}
    return seen.pop() if len(seen) == 1 else None


def nose_angle(playfield):
    """Where the ship at the centre points, in degrees counter-clockwise from
    the right: the direction of its pixels farthest from the centre, which is
    its nose. None when no ship is there."""
    pixels = ship_pixels(playfield)
    if len(pixels) < 8:
        return None
    far = max(dx * dx + dy * dy for dx, dy, _ in pixels)
    nose = [(dx, dy) for dx, dy, _ in pixels if dx * dx + dy * dy == far]
    x = sum(p[0] for p in nose) / len(nose)
    y = sum(p[1] for p in nose) / len(nose)
    return math.degrees(math.atan2(y, x))


def turned(before, after):
    """The turn from one angle to the other, within (-180, 180]."""
    d = (after - before) % 360.0
    return d - 360.0 if d > 180.0 else d


def shown(game, cells, name):
    """One value of the status line now (None when it cannot be read)."""
    values = game.status(cells)
    return None if values is None else values[name]


def hold_until(game, key, probe, timeout, what):
    """Holds key until probe() gives something truthy, lets go at once and
    returns that."""
    game.key_down(key)
    try:
        return wait_until(probe, timeout, what, interval=0.02)
    finally:
        game.key_up(key)


def wait_start_shield_over(game, main):
    """The free shield of a new round ends: the ship turns from Green to White."""
    wait_until(lambda: ship_colour(look(game, main)[1]) == GREEN, STATE_WAIT, "the shielded ship")
    wait_until(lambda: ship_colour(look(game, main)[1]) == pixels.WHITE, STATE_WAIT,
               "the start-up shield to run out")


@pytest.mark.parametrize("binding, shield_key, dead_key", [
    (None, "Tab", "q"),
    ("81", "q", "Tab"),  # Q instead of Tab
])
def test_shield_key_raises_a_shield_for_a_moment(game, prefix, cells, binding, shield_key,
                                                 dead_key):
    if binding is not None:
        prefix.set_setting("Shield", binding, subkey="Keys")

    def scenario(main):
        wait_start_shield_over(game, main)
        # the other key: no shield spent, the ship stays White
        seen = game.hold(dead_key, 1.0, watch=lambda: look(game, main))
        for window, playfield in seen:
            assert status_cells.parse_status(cells.read(window))["shields"] == 3, \
                "%s raised a shield" % dead_key
            assert ship_colour(playfield) in (pixels.WHITE, None), \
                "%s turned the ship %s" % (dead_key, ship_colour(playfield))

        def raised():
            window, playfield = look(game, main)
            shown = status_cells.parse_status(cells.read(window))
            if shown and shown["shields"] == 2 and ship_colour(playfield) == GREEN:
                return window, playfield
            return None
        window, playfield = hold_until(game, shield_key, raised, STATE_WAIT,
                                       "a shield raised by %s" % shield_key)
        game.save(playfield, "shielded")
        # a moment later the shield has run out and no second one was spent
        wait_until(lambda: ship_colour(look(game, main)[1]) == pixels.WHITE, STATE_WAIT,
                   "the shield to run out")
        game.wait_status(cells, lives=3, shields=2, bombs=3, timeout=1, name="after-shield")

    play(game, cells, scenario)


def test_holding_the_shield_key_spends_every_shield_and_leaves_the_last_dark(game, cells):
    def scenario(main):
        wait_start_shield_over(game, main)
        colours = []

        def last_raised():
            window, playfield = look(game, main)
            colours.append(ship_colour(playfield))
            shown = status_cells.parse_status(cells.read(window))
            return shown is not None and shown["shields"] == 0
        hold_until(game, "Tab", last_raised, STATE_WAIT, "the last shield")
        wait_until(lambda: ship_colour(look(game, main)[1]) == pixels.WHITE, STATE_WAIT,
                   "the last shield to run out")
        game.wait_status(cells, lives=3, shields=0, timeout=1)
        assert GREEN in colours and DK_GREEN in colours, colours

    play(game, cells, scenario)


def test_smartbomb_key_spends_one_smartbomb(game, prefix, cells):
    prefix.set_setting("DrawDelay", SLOW_FRAMES)

    def scenario(main):
        hold_until(game, "s", lambda: shown(game, cells, "bombs") == 2, STATE_WAIT,
                   "a smartbomb spent")
        # one press, one smartbomb: none follows while more frames pass
        # than a held key would need to start the next
        end = time.monotonic() + 2.0
        while time.monotonic() < end:
            game.wait_status(cells, lives=3, shields=3, bombs=2, timeout=1)
        game.save(game.window_image(main), "after-bomb")

    play(game, cells, scenario)


def test_holding_the_smartbomb_key_spends_all_three_and_no_more(game, cells):
    def scenario(main):
        seen = game.hold("s", 2.0, watch=lambda: shown(game, cells, "bombs"))
        assert seen == sorted(seen, reverse=True), seen
        game.wait_status(cells, lives=3, shields=3, bombs=0, timeout=1, name="no-bombs")
        game.hold("s", 0.5)
        game.wait_status(cells, lives=3, shields=3, bombs=0, timeout=1)

    play(game, cells, scenario)


@pytest.mark.parametrize("key, upward", [("Down", True), ("Up", False)])
def test_thrust_keys_move_the_ship_along_its_heading(game, cells, key, upward):
    # the ship starts at the centre facing up
    def scenario(main):
        wait_until(lambda: len(ship_pixels(look(game, main)[1])) >= 8, STATE_WAIT,
                   "the ship at the centre")
        hold_until(game, key, lambda: not ship_pixels(look(game, main)[1]), STATE_WAIT,
                   "the ship to leave the centre")
        playfield = look(game, main)[1]
        game.save(playfield, "moved")
        # a strip two ship widths wide through the centre, top to bottom
        cy = playfield.height // 2
        column = [dy for dx, dy, _ in ship_pixels(playfield, radius=cy - 1) if abs(dx) <= 6]
        assert len(column) >= 8, "the ship is not straight above or below the centre"
        if upward:
            assert min(column) > 0, "the ship went down"
        else:
            assert max(column) < 0, "the ship went up"

    play(game, cells, scenario)


@pytest.mark.parametrize("key, counter_clockwise", [("Left", True), ("Right", False)])
def test_turn_keys_turn_the_ship_where_it_stands(game, prefix, cells, key, counter_clockwise):
    prefix.set_setting("DrawDelay", SLOW_FRAMES)

    def scenario(main):
        start = wait_until(lambda: nose_angle(look(game, main)[1]), STATE_WAIT,
                           "the ship at the centre")
        assert abs(turned(90.0, start)) < 15, "the ship does not start facing up: %s" % start

        def has_turned():
            angle = nose_angle(look(game, main)[1])
            return angle is not None and abs(turned(start, angle)) >= 30
        hold_until(game, key, has_turned, STATE_WAIT, "the ship to turn")

        # let the spin die away, then read where it points
        last = []

        def settled():
            angle = nose_angle(look(game, main)[1])
            time.sleep(0.5)
            again = nose_angle(look(game, main)[1])
            last[:] = [angle, again]
            return angle is not None and again is not None and abs(turned(angle, again)) < 1
        wait_until(settled, STATE_WAIT, "the ship to stop turning")
        playfield = look(game, main)[1]
        game.save(playfield, "turned")
        turn = turned(start, last[1])
        if counter_clockwise:
            assert 30 <= turn < 180, "turned by %.0f degrees" % turn
        else:
            assert -180 < turn <= -30, "turned by %.0f degrees" % turn
        # turning does not move it: it is whole and still at the centre
        assert len(ship_pixels(playfield, radius=8)) >= 8

    play(game, cells, scenario)
