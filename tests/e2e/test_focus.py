"""The ship's controls follow the keyboard: they count only while the game
(or one of its own boxes) is in front. Under a window manager, beside a
plain X program, which Wine never hears a key from, and beside another
Windows program in the same prefix, which shares the game's key state."""

import subprocess
import time

import pytest

import pixels
from playing import play
from waiting import STATE_WAIT, E2EError, run, wait_until

# The other program's window: right of and below the game's playfield
# middle, up which the ship fires.
OTHER_PLACE = (780, 560)
OTHER_SIZE = (220, 160)
QUIET_SECONDS = 1.5  # some thirty frames
# ...and at least this many looks that found the playfield moved, so that a
# busy machine's late frames cannot shrink the quiet time to nothing
QUIET_MOVES = 3


def shots(game):
    return pixels.shots_visible(game.client_image())


def wait_foreground(game, hwnd=None, away_from=None, timeout=STATE_WAIT):
    def seen():
        front = game.probe.foreground()
        return front == hwnd if hwnd is not None else front != away_from
    wait_until(seen, timeout, "the keyboard to move %s" % (
        "to %x" % hwnd if hwnd is not None else "away from %x" % away_from))


def assert_no_shots(game, what):
    start = time.monotonic()
    end = start + QUIET_SECONDS
    moves, before = 0, None
    while time.monotonic() < end or moves < QUIET_MOVES:
        if time.monotonic() > start + STATE_WAIT:
            raise E2EError("the playfield moved %d times in %d s: frames do not run"
                               % (moves, STATE_WAIT))
        image = game.client_image()
        found = pixels.shots_visible(image)
        if found:
            game.save(image, "unwanted-shots")
        assert found == 0, "the ship fired %s" % what
        now = image.tobytes()
        if before is not None and now != before:
            moves += 1
        before = now


def fires_again_in_the_game(game):
    """Back in front, Space fires: the ship was in play all along."""
    game.activate()
    game.key_down("space")
    try:
        wait_until(lambda: shots(game) > 0, STATE_WAIT,
                   "shots once the game has the keyboard again")
    finally:
        game.key_up("space")


@pytest.fixture
def x_program(desktop_prefix):
    """A plain X program, not Wine's, with a window beside the game."""
    env = desktop_prefix.env
    proc = subprocess.Popen(["xmessage", "-geometry", "%dx%d+%d+%d" % (OTHER_SIZE + OTHER_PLACE),
                             "another program"], env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        found = wait_until(lambda: run(["xdotool", "search", "--onlyvisible", "--class",
                                            "xmessage"], env=env, check=False).stdout.split(),
                           STATE_WAIT, "the xmessage window")
        yield found[0].decode()
    finally:
        proc.kill()
        proc.wait()


def test_a_key_let_go_in_another_program_stops_the_ship(desktop_game, desktop_prefix, cells,
                                                        x_program):
    # Under Wine the game never hears of a key let go in a program Wine
    # does not run: to the key state Space stays held.
    game = desktop_game

    def scenario(main):
        game.key_down("space")
        try:
            wait_until(lambda: shots(game) > 0, STATE_WAIT, "shots while Space is held")
            run(["xdotool", "windowactivate", "--sync", x_program], env=desktop_prefix.env,
                    timeout=30)
            wait_foreground(game, away_from=main.hwnd)
        finally:
            game.key_up("space")  # into the other program
        game.save(game.screen(), "let-go-elsewhere")
        wait_until(lambda: shots(game) == 0, STATE_WAIT,
                   "the ship to stop firing once Space was let go in another program")
        assert_no_shots(game, "after Space was let go in another program")
        fires_again_in_the_game(game)

    play(game, cells, scenario)


def test_a_key_pressed_for_another_windows_program_does_not_steer_the_ship(desktop_game,
                                                                            desktop_prefix,
                                                                            cells):
    # Wine keeps one key state for the programs of a prefix, as Windows does
    # for the desktop: another program's Space is seen by the game's polling.
    game = desktop_game
    env = desktop_prefix.env
    other = desktop_prefix.launch("notepad", stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  start_new_session=True)
    try:
        # out of the way before the game opens, so that it covers nothing
        found = wait_until(lambda: run(["xdotool", "search", "--onlyvisible", "--name",
                                            "Notepad$"], env=env, check=False).stdout.split(),
                           60, "the Notepad window")
        xid = found[0].decode()
        run(["xdotool", "windowsize", "--sync", xid] + list(map(str, OTHER_SIZE)), env=env,
                check=False, timeout=30)
        run(["xdotool", "windowmove", "--sync", xid] + list(map(str, OTHER_PLACE)), env=env,
                check=False, timeout=30)

        def scenario(main):
            pad = wait_until(lambda: next((w for w in game.windows()
                                           if w.visible and w.cls == "Notepad"), None), STATE_WAIT,
                             "the Notepad window")
            assert pad.rect[0] >= OTHER_PLACE[0] - 16, "Notepad did not move aside: %s" % (
                pad.rect,)
            game.activate(pad)
            wait_foreground(game, hwnd=pad.hwnd)
            run(["xdotool", "keydown", "space"], env=env, timeout=30)
            try:
                assert_no_shots(game, "while Space was held for another program")
            finally:
                run(["xdotool", "keyup", "space"], env=env, timeout=30)
            fires_again_in_the_game(game)

        play(game, cells, scenario)
    finally:
        if other.poll() is None:
            other.kill()
        other.wait()
