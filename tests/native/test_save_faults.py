"""What the player has survives the faults a desktop really has: a full
disk (a small tmpfs), a folder made read-only (a read-only bind mount), a
settings file far over a megabyte, every kept copy's name taken, and two
copies sent SIGTERM together. What was saved before stays readable until
what replaces it is written whole, and a failure is told in a box."""

import contextlib
import hashlib
import os
import signal
import subprocess

import pytest

from native_harness import LONG, STARTUP, box_words, says, wait_until
from test_best_games import GOOD_REPLAY, good_entry, replay_name

SETTINGS = "[Kravolt]\nLicenseRead=dword:1\nHiScore=dword:100\nFieldSize=2\n"


def mount(*args):
    if os.geteuid() != 0:
        pytest.fail("the faults are made with mount, which needs root", pytrace=False)
    subprocess.run(["mount", *args], check=True, timeout=60)


@contextlib.contextmanager
def small_disk(path, size="256k"):
    """A tmpfs of size at path, for a disk that fills."""
    path.mkdir(parents=True, exist_ok=True)
    mount("-t", "tmpfs", "-o", "size=%s,mode=0700" % size, "tmpfs", str(path))
    try:
        yield path
    finally:
        subprocess.run(["umount", "-l", str(path)], timeout=60)


def fill(disk):
    """Writes a filler file until the disk is full."""
    fd = os.open(disk / "filler", os.O_WRONLY | os.O_CREAT | os.O_APPEND)
    try:
        while os.write(fd, b"\0" * 4096) > 0:
            pass
    except OSError:
        pass
    finally:
        os.close(fd)
    # Not a byte more: a write that still went in would make no full disk.
    with pytest.raises(OSError):
        with open(disk / "probe", "wb") as f:
            f.write(b"\0" * 4096)
    os.unlink(disk / "probe")


@contextlib.contextmanager
def read_only(path):
    """path, as it is, made read-only by a bind mount over itself."""
    mount("--bind", str(path), str(path))
    try:
        mount("-o", "remount,ro,bind", str(path))
        yield path
    finally:
        subprocess.run(["umount", "-l", str(path)], timeout=60)


def digest(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


def quit_through_box(game, title, tesseract=None):
    """Ctrl+Q, and the box the program shows before it ends; its words."""
    game.key("ctrl+q")
    box = game.message_box(title)
    words = box_words(game, box, tesseract) if tesseract else ""
    game.dismiss(box)
    assert game.proc.wait(LONG) == 0
    return words


def first_line(game):
    return game.wait_line(lambda line: True, STARTUP, "the first frame")


@pytest.mark.parametrize("fault", ["full disk", "read-only folder"])
def test_a_settings_save_that_fails_is_told_and_leaves_the_file(game, tesseract, fault):
    folder = game.ini.parent
    folder.mkdir(parents=True, exist_ok=True)
    with contextlib.ExitStack() as faults:
        if fault == "full disk":
            faults.enter_context(small_disk(folder))
        game.write_ini(SETTINGS)
        before = sorted(os.listdir(folder))
        if fault == "full disk":
            fill(folder)
        else:
            faults.enter_context(read_only(folder))
        game.start()
        first_line(game)
        game.type("+")  # a value of this session the save would keep
        wait_until(lambda: game.last_line()["fieldSize"] == 9216, LONG, "the larger objects")
        words = quit_through_box(game, "Kravolt settings", tesseract)
        assert says(words, "thesettingscouldnotbesaved"), words
        assert says(words, "highscore"), words
        assert game.ini.read_text() == SETTINGS
        left = sorted(n for n in os.listdir(folder) if n not in ("filler", "kravolt.ini.lock"))
        assert left == before


def test_a_bad_best_table_on_a_full_disk_stays_and_is_told_again(game):
    stored = good_entry(777) + "\n[Game 2]\nScore=many\n"
    with small_disk(game.data):
        game.best.mkdir(parents=True)
        (game.best / replay_name(GOOD_REPLAY)).write_text(GOOD_REPLAY)
        (game.best / "best.ini").write_text(stored)
        fill(game.data)
        for _ in range(2):
            game.start()
            # The bad line at every start, and at the exit that no copy can be kept.
            game.dismiss(game.message_box("Kravolt best games"))
            quit_through_box(game, "Kravolt best games")
            assert (game.best / "best.ini").read_text() == stored
            assert not [n for n in os.listdir(game.best) if ".bad" in n]
            assert (game.best / replay_name(GOOD_REPLAY)).read_text() == GOOD_REPLAY


@pytest.mark.parametrize("full", [False, True], ids=["room", "full disk"])
def test_a_settings_file_past_a_megabyte_keeps_every_good_line(game, tesseract, full):
    text = ("[Kravolt]\nLicenseRead=dword:1\nHiScore=dword:4321\nWindowW=640\nWindowH=500\n"
            "WindowX=" + "7" * (10 << 20) + "\nFieldSize=2\n")
    folder = game.ini.parent
    folder.mkdir(parents=True, exist_ok=True)
    with small_disk(folder, "32m"):
        game.write_ini(text)
        if full:
            fill(folder)
        game.start()
        box = game.message_box("Kravolt settings")
        words = box_words(game, box, tesseract)
        game.dismiss(box)
        assert says(words, "line6"), words
        line = first_line(game)
        assert line["highScore"] == 4321 and line["fieldSize"] == 10240
        geometry = game.xdotool("getwindowgeometry", str(game.window)).stdout
        assert "640x500" in geometry, geometry
        kept = folder / "kravolt.ini.bad"
        if full:
            # No copy could be kept: the file is left as it is, as the box says.
            assert says(words, "leftasitis"), words
            assert game.quit_key("ctrl+q") == 0
            assert game.ini.read_text() == text
            assert not kept.exists()
        else:
            assert digest(kept) == hashlib.sha256(text.encode()).hexdigest()
            assert game.quit_key("ctrl+q") == 0
            ini = game.read_ini()["Kravolt"]
            assert ini["HiScore"] == "dword:4321" and ini["FieldSize"] == "2"
            assert (ini["WindowW"], ini["WindowH"]) == ("640", "500")
            assert game.ini.stat().st_size < 4096


def test_with_every_kept_name_taken_the_newest_copy_replaces_the_oldest(game):
    folder = game.ini.parent
    names = ["kravolt.ini.bad"] + ["kravolt.ini.bad.%d" % n for n in range(2, 100)]
    for n, name in enumerate(names, 1):
        (folder / name).write_text("copy %d\n" % n)
        # The fifth is the oldest.
        when = 1000 if n == 5 else 2000 + n
        os.utime(folder / name, (when, when))
    for delay in ("40", "30"):
        game.write_ini("[Kravolt]\nLicenseRead=dword:1\nDrawDelay=%s\njunk\n" % delay)
        game.start()
        game.dismiss(game.message_box("Kravolt settings"))
        assert game.quit_key("ctrl+q") == 0
        # Saved, never refused for want of a name.
        assert game.read_ini()["Kravolt"]["DrawDelay"] == delay
        assert "junk" not in game.ini.read_text()
    assert (folder / "kravolt.ini.bad.5").read_text().endswith("DrawDelay=40\njunk\n")
    assert (folder / "kravolt.ini.bad").read_text().endswith("DrawDelay=30\njunk\n")
    for n, name in enumerate(names, 1):
        if n not in (1, 5):
            assert (folder / name).read_text() == "copy %d\n" % n


def test_two_copies_sent_sigterm_together_keep_the_higher_score(game, another_copy):
    second = another_copy(game)
    for round in range(8):
        # One copy holds 5000 from a save made meanwhile, the other 100,
        # and the file holds 100 when both close.
        game.write_ini("[Kravolt]\nLicenseRead=dword:1\nHiScore=dword:5000\n")
        second.start()
        second.wait_line(lambda line: line["highScore"] == 5000, STARTUP, "B's first frame")
        game.write_ini("[Kravolt]\nLicenseRead=dword:1\nHiScore=dword:100\n")
        game.start()
        game.wait_line(lambda line: line["highScore"] == 100, STARTUP, "A's first frame")
        pair = [game, second] if round % 2 else [second, game]
        for copy in pair:
            os.kill(copy.proc.pid, signal.SIGTERM)
        for copy in pair:
            assert copy.proc.wait(LONG) == 0
        assert game.read_ini()["Kravolt"]["HiScore"] == "dword:5000", "round %d" % round
