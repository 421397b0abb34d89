"""The native window on a 1280x720 screen, bare and under openbox: a stored
placement no display shows, or one too large for the screen, opens on it;
what is saved is where the window opens again; Alt+Enter goes fullscreen
and back, kept across runs, and a large whole screen shows the status
cells at a whole factor; Ctrl+Q and Alt+F4 quit without a window
manager."""

import pytest
from PIL import Image

import native_harness as nh
from conftest import new_game
from native_harness import LONG, STARTUP, E2EError, wait_until

SCREEN_W, SCREEN_H = 1280, 720
LICENSE = "[Kravolt]\nLicenseRead=dword:1\n"


def outer(game):
    """The window's frame on the screen: left, top, right, bottom."""
    x, y, w, h = game.geometry()
    left, right, top, bottom = game.frame_extents()
    return x - left, y - top, x + w + right, y + h + bottom


def on_screen(game):
    left, top, right, bottom = outer(game)
    return left >= 0 and top >= 0 and right <= SCREEN_W and bottom <= SCREEN_H


def saved_placement(game):
    ini = game.read_ini()["Kravolt"]
    return tuple(int(ini[k]) for k in ("WindowX", "WindowY", "WindowW", "WindowH"))


def settled_geometry(game):
    """The window's place and size once it shows the status cells and two
    readings in a row agree: a window manager may still be framing or
    placing a window that is already mapped."""
    game.status_cells()
    readings = [None]

    def settled():
        now = game.geometry()
        same = now == readings[-1]
        readings.append(now)
        return now if same else None
    return wait_until(settled, STARTUP, "the window's geometry to settle", interval=0.5)


def wait_geometry(game, expected, what):
    """Waits, once the status cells show, until the window's place and size
    are expected: it may be placed after it is mapped."""
    game.status_cells()
    seen = []

    def there():
        seen.append(game.geometry())
        return seen[-1] == expected
    try:
        wait_until(there, STARTUP, "%s at %r" % (what, expected))
    except E2EError:
        raise E2EError("%s is at %r, not at %r" % (what, seen[-1], expected))


@pytest.mark.parametrize("stored", [
    "WindowX=-5000\nWindowY=40\nWindowW=640\nWindowH=500\n",   # on no display
    "WindowX=100\nWindowY=9000\n",                             # far below, no size
    "WindowX=0\nWindowY=0\nWindowW=99999\nWindowH=620\n",      # wider than any window
    "WindowX=200\nWindowY=100\nWindowW=1800\nWindowH=1000\n",  # saved on a larger screen
    "WindowX=0\nWindowY=0\nWindowW=1280\nWindowH=720\n",       # the whole screen, frame aside
], ids=["off-screen", "far-below", "huge", "larger-screen", "screen-sized"])
def test_a_stored_placement_opens_whole_on_the_screen(either_game, stored):
    game = either_game
    game.write_ini(LICENSE + stored)
    game.start()
    wait_until(lambda: on_screen(game), STARTUP, "the whole window on the screen")
    game.status_cells()
    # The field's bottom row is on the screen: the game knows the field the
    # window shows.
    x, y, w, h = game.geometry()
    game.wait_line(lambda line: line["halfWidth"] == w * line["halfHeight"] // (h - 20), LONG,
                   "the field at the window's size")
    assert game.close() == 0
    # What is saved is on the screen too, and is where it opened.
    sx, sy, sw, sh = saved_placement(game)
    assert 0 <= sx and 0 <= sy and sx + sw <= SCREEN_W and sy + sh <= SCREEN_H, (sx, sy, sw, sh)
    assert (sw, sh) == (w, h)


def test_the_window_opens_where_it_was_saved_run_after_run(either_game):
    game = either_game
    game.start()
    first = settled_geometry(game)
    assert game.close() == 0
    saved = saved_placement(game)
    for run in range(5):
        game.start()
        wait_geometry(game, first, "the window of run %d" % (run + 2))
        assert game.close() == 0
        assert saved_placement(game) == saved, "run %d" % (run + 2)


def test_a_moved_window_opens_where_it_was_moved_to(either_game):
    game = either_game
    game.start()
    game.status_cells()
    game.xdotool("windowmove", "--sync", str(game.window), "150", "90", check=False)
    wait_until(lambda: game.geometry()[:2] != (0, 0) and outer(game)[:2] == (150, 90), STARTUP,
               "the window moved")
    where = game.geometry()
    assert game.close() == 0
    game.start()
    wait_geometry(game, where, "the window opened again")
    assert game.close() == 0


def test_alt_enter_fills_the_screen_and_gives_the_window_back(either_game):
    game = either_game
    game.write_ini(LICENSE + "WindowX=100\nWindowY=80\nWindowW=640\nWindowH=500\n")
    game.start()
    game.status_cells()
    windowed = game.geometry()
    game.key("alt+Return")
    wait_until(lambda: game.geometry() == (0, 0, SCREEN_W, SCREEN_H), STARTUP, "fullscreen")
    # The field fills the screen under the strip, and the cells stay sharp.
    game.wait_line(lambda line: line["halfWidth"] ==
                   SCREEN_W * line["halfHeight"] // (SCREEN_H - 20), LONG,
                   "the field at the screen's size")
    codes = game.status_cells()
    assert codes[0] == 52  # LEVEL, pixel for pixel
    game.key("alt+Return")
    wait_until(lambda: game.geometry() == windowed, STARTUP, "the window as it was")
    game.wait_line(lambda line: line["halfWidth"] == 640 * line["halfHeight"] // 480, LONG,
                   "the field at the window's size")

    # Kept across runs: fullscreen at the close, fullscreen at the start,
    # and the window it came from still the one saved.
    game.key("alt+Return")
    wait_until(lambda: game.geometry() == (0, 0, SCREEN_W, SCREEN_H), STARTUP, "fullscreen")
    assert game.close() == 0
    ini = game.read_ini()["Kravolt"]
    assert ini["Fullscreen"] == "1"
    assert saved_placement(game) == (100, 80, 640, 500)
    game.start()
    wait_until(lambda: game.geometry() == (0, 0, SCREEN_W, SCREEN_H), STARTUP,
               "fullscreen at the start")
    game.key("alt+Return")
    wait_until(lambda: game.geometry() == windowed, STARTUP, "the saved window")
    assert game.close() == 0
    assert game.read_ini()["Kravolt"]["Fullscreen"] == "0"


@pytest.fixture(scope="module")
def large_xserver(tmp_path_factory):
    server = nh.XServer(tmp_path_factory.mktemp("x-large") / "xvfb.log",
                            screen="1920x1080x24")
    server.start()
    yield server
    server.stop()


def test_a_large_whole_screen_shows_the_status_cells_twice_as_large(program, large_xserver,
                                                                     xclose, tmp_path):
    game = new_game(program, large_xserver, xclose, tmp_path)
    game.write_ini(LICENSE + "Fullscreen=1\n")
    try:
        game.start()
        wait_until(lambda: game.geometry() == (0, 0, 1920, 1080), STARTUP, "fullscreen")
        # The strip is 40 pixels high: the field is what it leaves.
        game.wait_line(lambda line: line["halfWidth"] == 1920 * line["halfHeight"] // 1040,
                       LONG, "the field below a strip at twice the size")

        def doubled():
            shot = game.screenshot("large")
            if nh.game_cells().read(shot):
                raise E2EError("the status cells show at their own size on a 1920 pixel screen")
            # Each cell pixel a 2 x 2 block: every other pixel is the cell.
            strip = shot.crop((0, 0, 1920, 40)).resize((960, 20), Image.NEAREST)
            return nh.game_cells().read(strip)
        codes = wait_until(doubled, STARTUP, "the status cells at twice their size")
        assert codes[0] == 52  # LEVEL
        assert len(codes) >= 32, codes  # the whole line, smartbombs too
        assert game.close() == 0
    finally:
        game.cleanup()


@pytest.mark.parametrize("keys", [("ctrl+q",), ("alt+F4",)], ids=["ctrl-q", "alt-f4"])
def test_the_quit_keys_end_the_game_on_a_bare_server_and_save(game, keys):
    game.start()
    game.status_cells()
    game.type("+")
    wait_until(lambda: game.last_line()["fieldSize"] == 11264, LONG, "the larger objects")
    assert game.quit_key(*keys) == 0
    assert game.read_ini()["Kravolt"]["FieldSize"] == "1"
