"""Fixtures of the end-to-end suite: one bare X server, one X server with a
window manager and one pristine Wine prefix per session, a fresh copy of that
prefix and a game handle for every test. The game starts through
scripts/wine-game.sh, as scripts/play.sh starts it for a player."""

import shutil
import sys
from pathlib import Path

import pytest

# The helpers every end-to-end suite shares.
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "lib"))

import game_driver
from probe import build_probe
import status_cells
import wine_prefix
from xserver import XServer

HERE = Path(__file__).resolve().parent


@pytest.fixture(scope="session")
def kravolt_exe():
    exe = game_driver.game_exe()
    if not exe.is_file():
        pytest.fail("no game executable at %s: build the Windows target or set KRAVOLT_EXE"
                    % exe, pytrace=False)
    return exe


@pytest.fixture(scope="session")
def xserver(tmp_path_factory):
    for tool in ("Xvfb", "xdpyinfo", "xdotool", "xwininfo", "import", "wine", "wineserver",
                 "i686-w64-mingw32-gcc"):
        if shutil.which(tool) is None:
            pytest.fail("%s is not installed (scripts/install-deps.sh)" % tool, pytrace=False)
    server = XServer(tmp_path_factory.mktemp("x") / "xvfb.log")
    server.start()
    yield server
    server.stop()


@pytest.fixture(scope="session")
def desktop_xserver(xserver, tmp_path_factory):
    """A second X server with a light window manager, as on a desktop."""
    if shutil.which("openbox") is None or shutil.which("xprop") is None:
        pytest.fail("openbox and xprop are not installed (scripts/install-deps.sh)",
                    pytrace=False)
    server = XServer(tmp_path_factory.mktemp("x-desktop") / "xvfb.log",
                         window_manager=["openbox", "--sm-disable"])
    server.start()
    yield server
    server.stop()


@pytest.fixture(scope="session")
def pristine_prefix(xserver, tmp_path_factory):
    """Made once with wineboot (slow); every test gets a copy of it."""
    prefix = wine_prefix.WinePrefix.create_pristine(tmp_path_factory.mktemp("pristine"),
                                            xserver.display)
    yield prefix
    prefix.kill()
    prefix.remove()


@pytest.fixture(scope="session")
def probe_exe(tmp_path_factory):
    return build_probe(HERE / "winprobe.c", tmp_path_factory.mktemp("probe"))


@pytest.fixture(scope="session")
def cells():
    return status_cells.CellSet()


@pytest.fixture
def prefix(pristine_prefix, tmp_path_factory):
    """A fresh prefix for this test alone, removed afterwards."""
    copy = pristine_prefix.clone(tmp_path_factory.mktemp("data"))
    copy.start_server()
    yield copy
    copy.kill()
    copy.remove()


@pytest.fixture
def desktop_prefix(pristine_prefix, desktop_xserver, tmp_path_factory):
    """As prefix, for the display with the window manager."""
    copy = pristine_prefix.clone(tmp_path_factory.mktemp("data"), desktop_xserver.display)
    copy.start_server()
    yield copy
    copy.kill()
    copy.remove()


@pytest.fixture
def desktop_game(desktop_prefix, kravolt_exe, probe_exe, tmp_path):
    """As game, on the display with the window manager."""
    desktop_prefix.set_setting("LicenseRead", 1, kind="REG_DWORD")
    game = game_driver.Game(desktop_prefix, kravolt_exe, probe_exe, tmp_path)
    yield game
    game.cleanup()


@pytest.fixture(params=["bare", "window-manager"])
def any_game(request):
    """The game on a bare X server, then under a window manager."""
    return request.getfixturevalue("game" if request.param == "bare" else "desktop_game")


@pytest.fixture
def first_run_game(prefix, kravolt_exe, probe_exe, tmp_path):
    """The game in a prefix that has never seen it; not started yet. The
    screenshots and Wine's output land in the test's tmp_path."""
    game = game_driver.Game(prefix, kravolt_exe, probe_exe, tmp_path)
    yield game
    game.cleanup()


@pytest.fixture
def game(first_run_game, prefix):
    """As first_run_game, with the licence notice already read, so that no
    message box stands in front of the playfield."""
    prefix.set_setting("LicenseRead", 1, kind="REG_DWORD")
    return first_run_game
