"""Fixtures of the native program's end-to-end tests: one X server for the
session, and a fresh settings folder and game handle for every test."""

import shutil

import pytest

import native_harness as nh


def built(variable, default, what):
    exe = nh.program_path(variable, default)
    if not exe.is_file():
        pytest.fail("no %s at %s: run scripts/build.sh native" % (what, exe), pytrace=False)
    return exe


@pytest.fixture(scope="session")
def program():
    return built("KRAVOLT_NATIVE", nh.DEFAULT_PROGRAM, "native program")


@pytest.fixture(scope="session")
def sim():
    return built("KRAVOLT_SIM", nh.DEFAULT_SIM, "kravolt-sim")


@pytest.fixture(scope="session")
def xserver(tmp_path_factory):
    for tool in ("Xvfb", "xdpyinfo", "xdotool", "import", "cc"):
        if shutil.which(tool) is None:
            pytest.fail("%s is not installed (scripts/install-deps.sh)" % tool, pytrace=False)
    server = nh.e2e.XServer(tmp_path_factory.mktemp("x") / "xvfb.log")
    server.start()
    yield server
    server.stop()


@pytest.fixture(scope="session")
def xclose(tmp_path_factory):
    return nh.build_xclose(tmp_path_factory.mktemp("xclose"))


@pytest.fixture
def fresh_game(program, xserver, xclose, tmp_path):
    """The program with an empty settings folder; not started yet."""
    game = nh.NativeGame(program, xserver.display, tmp_path, xclose)
    yield game
    game.cleanup()


@pytest.fixture
def game(fresh_game):
    """As fresh_game, with the first-run notice already read."""
    fresh_game.write_ini("[Kravolt]\nLicenseRead=dword:1\n")
    return fresh_game
