"""Odd files where the native program's files should be, made by the test:
a FIFO in place of the settings file, the best table or a best game's
replay never hangs the program (its window comes and Ctrl+Q ends it); a
lock file that is a symbolic link is never followed; an export makes no
folder and never replaces a file, and two exports of one name get two."""

import os
import subprocess

import pytest

from native_harness import LONG
from test_best_games import GOOD_REPLAY, good_entry, read_table, replay_name


def stored_table(game, replay_file=True):
    game.best.mkdir(parents=True, exist_ok=True)
    if replay_file:
        (game.best / replay_name(GOOD_REPLAY)).write_text(GOOD_REPLAY)
    (game.best / "best.ini").write_text(good_entry(777))


@pytest.mark.parametrize("where", ["kravolt.ini", "best.ini", "replay"])
def test_a_fifo_where_a_file_should_be_hangs_nothing(game, where):
    if where == "kravolt.ini":
        game.ini.unlink()
        fifo = game.ini
        title = "Kravolt settings"
    else:
        stored_table(game, replay_file=where != "replay")
        fifo = game.best / ("best.ini" if where == "best.ini" else replay_name(GOOD_REPLAY))
        if where == "best.ini":
            fifo.unlink()
        title = "Kravolt best games"
    os.mkfifo(fifo)
    game.start()  # the window comes
    game.dismiss(game.message_box(title))
    if where == "kravolt.ini":
        game.dismiss(game.message_box("Kravolt"))  # the first-run notice: no flag read
    assert game.quit_key("ctrl+q", timeout=LONG) == 0
    # Nothing lost: the FIFO is kept aside (or stays), the file beside it is new.
    kept = fifo.with_name(fifo.name + ".bad") if where != "replay" else fifo
    assert kept.is_fifo()
    if where == "kravolt.ini":
        assert game.read_ini()["Kravolt"]["LicenseRead"] == "dword:1"
    if where == "replay":
        assert (game.best / "best.ini.bad").read_text() == good_entry(777)


def test_a_lock_that_is_a_link_is_never_followed(game, tmp_path):
    stored_table(game)
    targets = {game.ini.with_name("kravolt.ini.lock"): tmp_path / "outside-settings",
               game.best / "best.ini.lock": tmp_path / "outside-best"}
    for link, target in targets.items():
        os.symlink(target, link)
    game.start()
    game.type("+")
    game.wait_line(lambda line: line["fieldSize"] == 11264, LONG, "the larger objects")
    assert game.quit_key("ctrl+q") == 0
    for link, target in targets.items():
        assert not os.path.lexists(target), target
        assert link.is_symlink()
    # The saves themselves went on.
    assert game.read_ini()["Kravolt"]["FieldSize"] == "1"
    assert [g["Score"] for g in read_table(game.best / "best.ini")] == ["777"]


def export(game, *args):
    return subprocess.run([str(game.program), "--export-best", *args], env=game.env,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=120)


def test_an_export_makes_no_folder_and_replaces_no_file(game, tmp_path):
    stored_table(game)
    missing = tmp_path / "no" / "such"
    run = export(game, "1", str(missing / "x.keys"))
    assert run.returncode == 2 and "cannot write" in run.stderr, run.stderr
    assert not (tmp_path / "no").exists()
    mine = tmp_path / "mine.keys"
    mine.write_text("the player's own file\n")
    run = export(game, "1", str(mine))
    assert run.returncode == 2 and "cannot write" in run.stderr, run.stderr
    assert mine.read_text() == "the player's own file\n"
    run = export(game, "1", str(tmp_path / "new.keys"))
    assert run.returncode == 0, run.stderr
    assert (tmp_path / "new.keys").read_text() == GOOD_REPLAY

    # E twice on the table: two files of the same game, neither written over.
    name = "kravolt-best-777-20240203-0405.keys"
    (game.workdir / name).write_text("an earlier export\n")
    game.start()
    for _ in range(2):
        game.key("ctrl+b")
        game.wait_title("best games")
        game.key("e")
        game.dismiss(game.message_box("Kravolt best games"))
        game.key("Escape")
        game.wait_title("Ctrl+N new game")
    assert game.quit_key("ctrl+q") == 0
    assert (game.workdir / name).read_text() == "an earlier export\n"
    for second in ("-2", "-3"):
        assert (game.workdir / name.replace(".keys", second + ".keys")).read_text() == GOOD_REPLAY


def test_a_replay_saved_into_a_missing_folder_makes_no_folder(game, tmp_path):
    missing = tmp_path / "no" / "such"
    log = game.workdir / "program.log"
    game.replay = missing / "x.keys"
    game.start()
    assert game.quit_key("ctrl+q", timeout=LONG) == 0
    assert not (tmp_path / "no").exists()
    assert "cannot write the replay" in log.read_text(errors="replace")
