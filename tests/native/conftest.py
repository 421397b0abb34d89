"""Fixtures of the native program's end-to-end tests: a bare X server and one
with a window manager (openbox) for the session, both 1280x720, and a fresh
settings folder and game handle for every test."""

import shutil

import pytest

import native_harness as nh

SCREEN = "1280x720x24"


def built(variable, default, what):
    exe = nh.program_path(variable, default)
    if not exe.is_file():
        pytest.fail("no %s at %s: run scripts/build.sh native" % (what, exe), pytrace=False)
    return exe


@pytest.fixture(scope="session")
def program():
    return built("KRAVOLT_NATIVE", nh.DEFAULT_PROGRAM, "native program")


@pytest.fixture(scope="session")
def test_pad_program():
    """The game with the tests' virtual controller, which no package holds."""
    return built("KRAVOLT_NATIVE_TEST_PAD", nh.DEFAULT_TEST_PAD_PROGRAM,
                 "test build of the native program")


@pytest.fixture(scope="session")
def sim():
    return built("KRAVOLT_SIM", nh.DEFAULT_SIM, "kravolt-sim")


def tools(*names):
    for tool in names:
        if shutil.which(tool) is None:
            pytest.fail("%s is not installed (scripts/install-deps.sh)" % tool, pytrace=False)


@pytest.fixture(scope="session")
def tesseract():
    """The OCR program the words of a message box are read with."""
    exe = shutil.which("tesseract")
    if exe is None:
        pytest.fail("tesseract is not installed (scripts/install-deps.sh)", pytrace=False)
    return exe


@pytest.fixture(scope="session")
def xserver(tmp_path_factory):
    tools("Xvfb", "xdpyinfo", "xdotool", "xwininfo", "xprop", "import", "cc")
    server = nh.XServer(tmp_path_factory.mktemp("x") / "xvfb.log", screen=SCREEN)
    server.start()
    yield server
    server.stop()


@pytest.fixture(scope="session")
def desktop_xserver(tmp_path_factory):
    """The same screen with a light window manager, as on a desktop."""
    tools("Xvfb", "xdpyinfo", "xdotool", "xwininfo", "xprop", "import", "cc", "openbox")
    server = nh.XServer(tmp_path_factory.mktemp("x-desktop") / "xvfb.log", screen=SCREEN,
                            window_manager=["openbox", "--sm-disable"])
    server.start()
    yield server
    server.stop()


@pytest.fixture(scope="session")
def xclose(tmp_path_factory):
    return nh.build_xclose(tmp_path_factory.mktemp("xclose"))


def new_game(program, server, xclose, workdir):
    game = nh.NativeGame(program, server.display, workdir, xclose)
    game.desktop = server.window_manager is not None
    return game


@pytest.fixture
def fresh_game(program, xserver, xclose, tmp_path):
    """The program with an empty settings folder; not started yet."""
    game = new_game(program, xserver, xclose, tmp_path)
    yield game
    game.cleanup()


@pytest.fixture
def game(fresh_game):
    """As fresh_game, with the first-run notice already read."""
    fresh_game.write_ini("[Kravolt]\nLicenseRead=dword:1\n")
    return fresh_game


@pytest.fixture
def desktop_game(program, desktop_xserver, xclose, tmp_path):
    """As game, under openbox."""
    game = new_game(program, desktop_xserver, xclose, tmp_path)
    game.write_ini("[Kravolt]\nLicenseRead=dword:1\n")
    yield game
    game.cleanup()


@pytest.fixture(params=["bare", "openbox"])
def either_game(request, program, xclose, tmp_path):
    """As game, once on the bare X server and once under openbox."""
    server = request.getfixturevalue("xserver" if request.param == "bare" else "desktop_xserver")
    game = new_game(program, server, xclose, tmp_path)
    game.write_ini("[Kravolt]\nLicenseRead=dword:1\n")
    yield game
    game.cleanup()


@pytest.fixture
def another_copy(program, xclose, tmp_path):
    """A second copy of the game beside a first (on its X server, with its
    settings and data folders: one player's game twice): another_copy(first)."""
    games = []

    def make(first):
        game = nh.NativeGame(program, first.display, tmp_path / "another", xclose,
                             config=first.config, data=first.data)
        game.desktop = first.desktop
        games.append(game)
        return game
    yield make
    for game in games:
        game.cleanup()
