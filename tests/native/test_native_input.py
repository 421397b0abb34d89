"""Outside input to the native program: a settings file with lines it does
not understand or values it cannot use (each value stands alone; the player
is told in a box; the file as it was is kept, and a later bad start never
writes over an earlier copy) and names it does not know (told, and kept), and a replay whose heading names a huge field (watched in the
window as it is, in little memory, to the same state lines as the
runner's)."""

import os
import signal
import subprocess

from native_harness import STARTUP, E2EError, box_words, says, wait_until


def assert_says(words, *phrases):
    for phrase in phrases:
        assert says(words, phrase), (phrase, words)


def settings_box(game, tesseract):
    """The settings box's words; the box is then dismissed."""
    box = game.message_box("Kravolt settings")
    words = box_words(game, box, tesseract)
    game.dismiss(box)
    return words


def first_line(game):
    return game.wait_line(lambda line: True, STARTUP, "the first frame")


BAD_HISCORE = ("[Kravolt]\nLicenseRead=dword:1\nHiScore=dword:99999999999\nFieldSize=2\n"
               "WindowW=640\nWindowH=500\n[Keys]\nFire=70\nFi")


def test_a_bad_line_costs_only_its_value_and_is_told_in_a_box(game, tesseract):
    # A high score too large for a dword, and the file cut off in a name.
    game.write_ini(BAD_HISCORE)
    game.start()
    assert_says(settings_box(game, tesseract), "couldnotunderstand2lines", "line3hiscoredword",
                "line9fineither", "everyothersettingwasread", "textasitwasiskeptas",
                "kravoltinibad")
    # The copy is there as soon as the box says so.
    assert (game.ini.parent / "kravolt.ini.bad").read_text() == BAD_HISCORE
    line = first_line(game)
    assert line["highScore"] == 0  # the bad value's default
    assert line["fieldSize"] == 10240  # FieldSize=2, read
    geometry = game.xdotool("getwindowgeometry", str(game.window)).stdout
    assert "640x500" in geometry, geometry
    assert game.close() == 0
    ini = game.read_ini()
    assert ini["Kravolt"]["FieldSize"] == "2"
    assert (ini["Kravolt"]["WindowW"], ini["Kravolt"]["WindowH"]) == ("640", "500")
    assert ini["Keys"]["Fire"] == "70"
    assert "HiScore" not in ini["Kravolt"] and "Fi" not in ini["Keys"]
    assert (game.ini.parent / "kravolt.ini.bad").read_text() == BAD_HISCORE


def test_a_mistyped_value_takes_its_default_and_an_unknown_name_is_kept(game, tesseract):
    # As a player edits the file: a word for a number, a key by its name, a
    # name spelt wrong.
    typed = ("[Kravolt]\nLicenseRead=dword:1\nDrawDelay=fast\nFeildSize=3\nFieldSize=2\n"
             "[Keys]\nFire=Ctrl\n")
    game.write_ini(typed)
    game.start()
    assert_says(settings_box(game, tesseract), "couldnotunderstand2lines", "line3drawdelayfast",
                "notanumber", "ittakesitsdefault50", "line7firectrl", "notakeycode",
                "line4feildsize3", "notasettingofkravolt", "keptinthefile", "kravoltinibad")
    assert (game.ini.parent / "kravolt.ini.bad").read_text() == typed
    line = first_line(game)
    assert line["fieldSize"] == 10240  # FieldSize=2, read
    assert game.close() == 0
    # The replay's heading names the frame delay played: the default, not 0.
    assert " --draw-delay 50 " in game.replay.read_text().splitlines()[0]
    ini = game.read_ini()
    assert ini["Kravolt"]["FeildSize"] == "3"
    assert "DrawDelay" not in ini["Kravolt"] and "Fire" not in ini.get("Keys", {})
    # Started again, the unknown name alone is told, and no copy is kept.
    game.start()
    words = settings_box(game, tesseract)
    assert_says(words, "doesnotknowaname", "feildsize3", "keptinthefileasitis")
    assert not says(words, "kravoltinibad"), words
    assert game.close() == 0
    assert not (game.ini.parent / "kravolt.ini.bad.2").exists()
    assert game.read_ini()["Kravolt"]["FeildSize"] == "3"


def test_a_second_bad_start_keeps_the_first_copy(game, tesseract):
    first = "[Kravolt]\nLicenseRead=dword:1\nDrawDelay=40\njunk one\n"
    second = "[Kravolt]\nLicenseRead=dword:1\nDrawDelay=30\n\x01junk two\n"
    game.write_ini(first)
    game.start()
    assert_says(settings_box(game, tesseract), "couldnotunderstandaline", "kravoltinibad")
    assert game.close() == 0
    assert game.read_ini()["Kravolt"]["DrawDelay"] == "40"
    game.write_ini(second)
    game.start()
    assert_says(settings_box(game, tesseract), "couldnotunderstandaline", "textasitwasiskeptas")
    assert "kravolt.ini.bad.2" in (game.workdir / "program.log").read_text()
    assert game.close() == 0
    kept = game.ini.parent
    assert (kept / "kravolt.ini.bad").read_text() == first
    assert (kept / "kravolt.ini.bad.2").read_text() == second
    assert game.read_ini()["Kravolt"]["DrawDelay"] == "30"


def test_a_file_of_junk_gives_the_defaults_and_is_kept(game, tesseract):
    junk = "this is not\x01 a settings file\n"
    game.write_ini(junk)
    game.start()
    assert_says(settings_box(game, tesseract), "couldnotunderstandaline", "line1thisisnot")
    # The defaults: a first run, so the notice comes next.
    game.dismiss(game.message_box("Kravolt"))
    assert first_line(game)["fieldSize"] == 12288
    # The bad file is still there while the game runs.
    assert game.ini.read_text() == junk
    assert game.close() == 0
    assert (game.ini.parent / "kravolt.ini.bad").read_text() == junk
    assert game.read_ini()["Kravolt"]["FieldSize"] == "0"


def test_an_unreadable_file_is_moved_aside_past_an_earlier_copy(fresh_game, tesseract):
    game = fresh_game
    game.ini.parent.mkdir(parents=True)
    (game.ini.parent / "kravolt.ini.bad").write_text("an earlier copy\n")
    game.ini.mkdir()  # a folder where the file should be
    (game.ini / "inside").write_text("kept too\n")
    game.start()
    assert_says(settings_box(game, tesseract), "cannotreaditssettingsfile", "itisafolder",
                "everysettingtakesitsdefault", "whenthegameclosesitismovedto")
    game.dismiss(game.message_box("Kravolt"))
    assert game.close() == 0
    assert (game.ini.parent / "kravolt.ini.bad").read_text() == "an earlier copy\n"
    assert (game.ini.parent / "kravolt.ini.bad.2" / "inside").read_text() == "kept too\n"
    assert game.read_ini()["Kravolt"]["LicenseRead"] == "dword:1"


# 300 frames at 10 ms: seconds, but a loaded machine may be far slower.
WATCHED = 600


def watch(game, replay, lines):
    """Watches replay in the program to its end; its exit status and its
    peak resident memory in kB."""
    log = open(game.workdir / "watch.log", "ab")
    proc = subprocess.Popen([str(game.program), "--replay", str(replay), "--state-lines",
                             str(lines)], env=game.env, stdout=log, stderr=log,
                            start_new_session=True)
    log.close()

    def reaped():
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        return (status, usage) if pid else None
    try:
        status, usage = wait_until(reaped, WATCHED, "the watched replay's end", interval=0.2)
    except E2EError:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()
        raise
    # Reaped here, by wait4 (for its peak memory), not by the Popen.
    proc.returncode = os.waitstatus_to_exitcode(status)
    return proc.returncode, usage.ru_maxrss


def test_a_replay_of_a_huge_field_is_watched_in_the_window_in_little_memory(game, sim,
                                                                             tmp_path):
    body = "1-150 Fire,Clockwise\n60 Size=32767x20000\n151-300 Thrust,Fire\n"
    heading = ("# kravolt replay: --seed 3 --frames 300 --width %d --height %d --field 0 "
               "--draw-delay 10 --hiscore 0\n")
    normal = tmp_path / "normal.keys"
    normal.write_text(heading % (800, 600) + body.replace("32767x20000", "800x500"))
    huge = tmp_path / "huge.keys"
    huge.write_text(heading % (32767, 32767) + body)
    status, normal_kb = watch(game, normal, tmp_path / "normal.jsonl")
    assert status == 0
    status, huge_kb = watch(game, huge, tmp_path / "huge.jsonl")
    assert status == 0, (game.workdir / "watch.log").read_text()
    # A buffer of the file's size would be a gigabyte and more; the view's
    # is a few megabytes, whatever the file says.
    assert huge_kb < normal_kb + 32 * 1024, (huge_kb, normal_kb)
    assert huge_kb < 250 * 1024, huge_kb
    # The game is the replay's own all the same: the runner's state lines.
    run = subprocess.run([str(sim), "--replay", str(huge), "--trace"], stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True, timeout=600)
    assert run.returncode == 0, run.stderr
    assert (tmp_path / "huge.jsonl").read_text().splitlines() == run.stdout.splitlines()
    assert len(run.stdout.splitlines()) == 301
