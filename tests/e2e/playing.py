"""Playing the Windows program through its screen: holding keys while the
ship is in play, waiting out the message of a lost life, retrying what an
asteroid spoiled, watching the status line."""

import time

from pixels import shots_visible, title_visible
from waiting import STATE_WAIT, E2EError, wait_until


def most_shots_while_holding(game, key, seconds=1.0):
    # several looks, so that one taken before the first frame polled the
    # key does not decide
    return max(game.hold(key, seconds, watch=lambda: shots_visible(game.client_image()),
                         samples=4))


def shots_per_key(game, cells, keys, seconds=1.0, tries=8, lives=3):
    """Holds each key in turn and returns {key: most shot pixels seen while
    it was held}, each measured while the ship was in play throughout. An
    asteroid may take the ship at any moment; a key held around a lost life
    proves nothing (a dead ship fires no shot), and is held again once the
    message that follows is over. `lives` is the number of lives last seen
    with the ship in play (a new game's three)."""
    known = lives
    seen = {}
    for _ in range(tries):
        for key in keys:
            if key in seen:
                continue
            before = game.status(cells)
            if before is None or before["lives"] != known:
                break
            most = most_shots_while_holding(game, key, seconds)
            wait_until(lambda: shots_visible(game.client_image()) == 0, STATE_WAIT,
                       "the shots to fade")
            after = game.status(cells)
            if after is None or after["lives"] != known:
                break
            seen[key] = most
        if len(seen) == len(keys):
            return seen
        known = wait_out_message(game, cells)
    raise E2EError("asteroids took the ship around each of %d tries of %s" % (tries, keys))


def title_life(game, timeout=30):
    """Seconds between the first and the last sight of the rising title."""
    main = game.wait_main_window()
    seen = []
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        now = time.monotonic()
        if title_visible(game.screen().crop(main.client)):
            seen.append(now)
        elif seen:
            break
        time.sleep(0.05)
    assert seen, "the title never showed"
    return seen[-1] - seen[0]


# A lost life shows GET READY (or GAME OVER) for 4 s, and a function key is
# refused meanwhile. Waited out before a press is made again, with room for
# a late timer on a busy machine.
MESSAGE_SECONDS = 4.0
MESSAGE_WAIT = 2 * MESSAGE_SECONDS


def wait_out_message(game, cells):
    """Waits until the message of a lost life (GET READY or GAME OVER) must
    be over, however many lives go meanwhile; returns the lives shown."""
    known = None
    end = time.monotonic() + MESSAGE_WAIT
    while time.monotonic() < end:
        shown = game.status(cells)
        if shown is not None and shown["lives"] != known:
            known = shown["lives"]
            end = time.monotonic() + MESSAGE_WAIT
        time.sleep(0.2)
    if known is None:
        raise E2EError("no status line could be read")
    return known


class ShipLost(AssertionError):
    """An asteroid took a life while something was being tried."""


def play(game, cells, scenario, tries=6):
    """Starts a game and runs scenario(main) in it; returns its result. An
    asteroid may take the ship at any moment; a try that lost a life proves
    nothing either way and is made again in a new game. So does one whose
    game ended: on a slow machine all three lives may go between two looks,
    and the next game shows three lives again, at level 0 while its title
    rises."""
    def untouched():
        shown = game.status(cells)
        return shown is not None and shown["lives"] == 3 and shown["level"] == 1
    for attempt in range(tries):
        main = game.start_playing(cells)
        try:
            result = scenario(main)
            if not untouched():
                raise ShipLost()
        except AssertionError:
            game.save(game.window_image(main), "try%d-end" % (attempt + 1))
            if untouched():
                raise
            assert game.close() == 0
            continue
        assert game.close() == 0
        return result
    raise E2EError("an asteroid took the ship in each of %d tries" % tries)


def press_function_key(game, cells, key, level, lives=3, tries=6, timeout=STATE_WAIT):
    """Presses function key `key` (or a list of keys, typed together) until
    the game restarts at `level` and
    returns the status lines seen after the press that did it, oldest
    first. `lives` is the number of lives the status line showed just
    before. An asteroid may take a life at any moment; the message that
    follows rightly refuses the key, so a press around a lost life proves
    nothing and is made again once the message is over. A press with no
    life lost that does not restart the game fails the test."""
    keys = [key] if isinstance(key, str) else list(key)
    name = "-".join(keys)
    known = lives
    for _ in range(tries):
        game.key(*keys)
        seen = []
        lost = False

        def restarted():
            nonlocal lost
            shown = game.status(cells)
            if shown is None:
                return False
            seen.append(shown)
            if shown["level"] == level and shown["lives"] == 3:
                return True
            if shown["lives"] != known and shown["level"] != level - 1:
                lost = True
                return True
            return False
        try:
            wait_until(restarted, timeout, "the restart at level %d" % level, interval=0.1)
        except E2EError:
            game.save(game.window_image(), "%s-refused" % name)
            raise E2EError("%s did not restart the game at level %d though no life was lost "
                           "(lives %d); status lines seen last: %s" % (name, level, known,
                                                                      seen[-6:]))
        if not lost:
            return seen
        known = wait_out_message(game, cells)
    raise E2EError("asteroids took a life around each of %d presses of %s" % (tries, name))


def watch_status(game, cells, until, timeout=STATE_WAIT, what="the status line"):
    """The status lines (parse_status) seen, oldest first, until one
    satisfies until(); so that a passing state is judged from every sample
    and not from one that a slow screenshot may miss."""
    seen = []

    def probe():
        shown = game.status(cells)
        if shown is not None:
            seen.append(shown)
            return until(shown)
        return False
    try:
        wait_until(probe, timeout, what, interval=0.1)
    except E2EError:
        game.save(game.window_image(), "watch-timeout")
        raise E2EError("timed out waiting for %s; seen: %s" % (what, seen[-12:]))
    return seen
