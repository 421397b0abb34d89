"""The native Linux program under Xvfb: the window and its status cells,
the controls, a restart key, the settings file at exit, and the replay of a
played game against the headless runner."""

import random
import subprocess

import pixels
import status_cells
from state_line import ship
from native_harness import (LONG, STARTUP, assert_same_lines, box_words, says, sim_trace,
                            wait_until)


def test_window_shows_the_status_cells(game):
    game.start()
    # The first frames draw the whole line: level 1, normal size, score 0,
    # three lives, shields and bombs.
    codes = game.status_cells()
    expected = status_cells.expected_cells()
    assert codes[:len(expected)] == expected, status_cells.describe(codes)
    # The strip's grey beyond the line reads as blank cells, never as others.
    assert set(codes[len(expected):]) <= {status_cells.CELL_BLANK}, status_cells.describe(codes)
    title = game.xdotool("getwindowname", str(game.window)).stdout.strip()
    assert title.startswith("Kravolt"), title
    assert "Ctrl+N" in title and "Ctrl+H" in title, title


def test_left_arrow_turns_the_ship_and_space_fires(game):
    game.start()
    # Whether alive or waiting to restart, a held turn key turns the ship
    # in the frame it is polled; a crash in between only delays the check.
    first = game.wait_line(lambda line: True, STARTUP, "the first frame")
    game.key_down("Left")
    try:
        turned = game.wait_line(
            lambda line: ship(line, "spin") != 0 or
            ship(line, "heading") != ship(first, "heading"), LONG,
            "the ship to turn while Left is held")
    finally:
        game.key_up("Left")
    assert ship(turned, "heading") != ship(first, "heading") or ship(turned, "spin") != 0

    game.key_down("space")
    try:
        fired = game.wait_line(lambda line: line["lists"]["shot"][0] > 0, LONG,
                               "a shot while Space is held")
        # The shots are on the screen too: they start Cyan.
        seen = wait_until(lambda: pixels.shots_visible(game.screenshot("shots")), LONG,
                          "the shots on the screen")
    finally:
        game.key_up("space")
    assert fired["lists"]["shot"][0] > 0 and seen


def test_f5_restarts_at_level_5(game):
    game.start()
    # F5 is ignored while a message is showing: press it whenever none is
    # pending and the game is not at level 5 yet, until the cells show it.
    # (Pressed again at level 5 it would start the level over, its message
    # showing level 4's number meanwhile.)
    def restarted():
        line = game.last_line()
        found, _ = game.status()
        if found and found["level"] == 5:
            return found
        if line and line["transitionPending"] == 0 and line["level"] != 5:
            game.key("F5")
        return None
    found = wait_until(restarted, LONG, "LEVEL 05 in the status cells", interval=0.2)
    assert found["level"] == 5 and found["score"] == 0


def test_settings_file_holds_field_size_and_high_score_after_closing(game):
    game.write_ini("[Kravolt]\nLicenseRead=dword:1\nHiScore=dword:4321\n[Keys]\nUnknown=7\n")
    game.start()
    # The name the game does not know is told in a box first.
    game.dismiss(game.message_box("Kravolt settings"))
    game.status_cells("before")
    game.type("+")
    found = wait_until(lambda: (lambda s: s if s and s["size"] == 1 else None)(game.status()[0]),
                       LONG, "SIZE +1 in the status cells")
    assert found["size"] == 1
    assert game.close() == 0
    ini = game.read_ini()
    assert ini["Kravolt"]["HiScore"] == "dword:4321"
    assert ini["Kravolt"]["FieldSize"] == "1"
    assert ini["Kravolt"]["LicenseRead"] == "dword:1"
    w, h = int(ini["Kravolt"]["WindowW"]), int(ini["Kravolt"]["WindowH"])
    assert (w, h) == (800, 620)
    assert ini["Keys"]["Unknown"] == "7"  # a value the game does not know is kept


def test_window_size_is_kept_across_runs(game):
    game.write_ini("[Kravolt]\nLicenseRead=dword:1\nWindowW=640\nWindowH=500\n")
    game.start()
    geometry = game.xdotool("getwindowgeometry", str(game.window)).stdout
    assert "640x500" in geometry, geometry
    game.xdotool("windowsize", "--sync", str(game.window), "700", "540")
    wait_until(lambda: "700x540" in game.xdotool("getwindowgeometry",
                                                 str(game.window)).stdout, STARTUP,
               "the new size")
    assert game.close() == 0
    ini = game.read_ini()["Kravolt"]
    assert (ini["WindowW"], ini["WindowH"]) == ("700", "540")


def test_first_run_shows_the_notice_once(fresh_game):
    game = fresh_game
    game.start()
    game.dismiss(game.message_box("Kravolt"))
    codes = game.status_cells()
    digit_0 = status_cells.CELL_DIGIT_0
    assert codes[:3] == [status_cells.CELL_LEVEL, digit_0, digit_0 + 1]
    assert game.close() == 0
    assert game.read_ini()["Kravolt"]["LicenseRead"] == "dword:1"


def test_played_game_replays_to_the_same_state_lines(game, sim, tmp_path):
    # A quick clock, so that a few thousand frames take a minute.
    game.write_ini("[Kravolt]\nLicenseRead=dword:1\nDrawDelay=10\n")
    game.start()
    game.wait_line(lambda line: True, STARTUP, "the first frame")
    rng = random.Random(11)
    controls = ["Tab", "Left", "Right", "Down", "Up", "space", "s"]
    commands = [("key", "F3"), ("key", "F7"), ("type", "+"), ("type", "-"), ("type", "n"),
                ("type", "N"), ("key", "ctrl+n")]
    target = 3000
    step = 0
    while True:
        line = game.last_line()
        if line and line["frame"] >= target and step > 40:
            break
        step += 1
        # Every control held for a while, alone or with others.
        held = rng.sample(controls, rng.randint(1, 3))
        for k in held:
            game.key_down(k)
        game.wait_line(lambda line: True, LONG, "frames while keys are held")
        for k in held:
            game.key_up(k)
        if step % 5 == 0:
            kind, k = commands[(step // 5) % len(commands)]
            game.key(k) if kind == "key" else game.type(k)
        if step == 12:
            # Paused frames are no frames: the replay must not see the pause.
            game.key("Escape")
            game.key("F9")  # dropped while paused
            game.key("Escape")
        if step == 20:
            game.xdotool("windowsize", "--sync", str(game.window), "700", "500")
        if step == 30:
            game.xdotool("windowsize", "--sync", str(game.window), "820", "640")
    assert game.close() == 0

    played = game.state_lines.read_text().splitlines()
    replay = game.replay.read_text()
    assert replay.startswith("# kravolt replay: ")
    for name in ("Shield", "Clockwise", "CtrClockwise", "Thrust", "RevThrust", "Fire", "Bomb",
                 "F3", "F7", "+", "-", " n", "NewGame", "Size=700x480", "Size=820x620"):
        assert name in replay, name
    replayed = sim_trace(sim, game.replay)
    assert len(played) >= target
    assert_same_lines(played, replayed)

    # Watched in the program itself, the replay gives the same lines again.
    watched = tmp_path / "watched.jsonl"
    run = subprocess.run([str(game.program), "--replay", str(game.replay), "--state-lines",
                          str(watched)], env=game.env, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True, timeout=900)
    assert run.returncode == 0, run.stderr
    assert watched.read_text().splitlines() == played


HELP_BOXES = ("About", "Kravolt help", "Kravolt help: game controller", "Kravolt best games",
              "Kravolt.ini help", "Kravolt.ini help: colours and keys")

# What the player reads in some of them (letters and digits only, as read
# off the box's picture).
HELP_SAYS = {
    "Kravolt help": ("altenterfullscreenandback", "altf4quit", "thekeysoftheshipcanbechanged"),
    "Kravolt help: game controller": ("agamecontrollerplaystoo",
                                      "dpaduporrighttriggerforwardthrust"),
    "Kravolt.ini help": ("thesettingsandthehighscorearekeptinthefile", "configkravoltkravoltini",
                         "kravoltpaletteandkeys", "closethegame", "pauseonfocusloss"),
    "Kravolt.ini help: colours and keys": ("inpalettethecoloursofthefield", "keycodes"),
}


def test_ctrl_h_shows_about_then_every_help_box_each_on_the_screen(either_game, tesseract):
    game = either_game
    game.write_ini("[Kravolt]\nLicenseRead=dword:1\nHiScore=dword:42\n")
    game.start()
    game.status_cells()
    screen_w, screen_h = 1280, 720
    game.key("ctrl+h")
    for title in HELP_BOXES:
        box = game.message_box(title)
        # The whole box is in the window, and the window on the screen.
        x, y, w, h = game.geometry()
        rect = game.box_rect()
        assert rect and rect[2] <= w and rect[3] <= h, (title, rect, w, h)
        assert x >= 0 and y >= 0 and x + w <= screen_w and y + h <= screen_h, (title, x, y)
        if title in HELP_SAYS and not game.desktop:
            words = box_words(game, box, tesseract)
            for phrase in HELP_SAYS[title]:
                assert says(words, phrase), (title, phrase, words)
            assert "hkey" not in words and "registry" not in words, words
        game.dismiss(box)
    # Back to the game, which still answers its keys.
    assert game.running()
    game.key("Escape")
    wait_until(lambda: "paused" in game.title(), LONG, "the pause after the help")
    # Esc on a box closes the help: no further box comes.
    game.key("ctrl+h")
    game.dismiss(game.message_box("About"), key="Escape")
    # A box stands the program's loop still until it closes: once Esc on the
    # game itself has ended the pause, no box is left to come.
    game.key("Escape")
    wait_until(lambda: "paused" not in game.title(), LONG, "the game answering its keys again")
    out = game.xdotool("search", "--onlyvisible", "--classname", ".*", check=False).stdout.split()
    titles = [game.xdotool("getwindowname", w, check=False).stdout.strip() for w in out]
    assert not set(titles) & set(HELP_BOXES), titles
    assert game.close() == 0


def test_bad_options_and_replays_are_refused_with_a_message(game, tmp_path):
    bad = tmp_path / "not-a-replay.txt"
    bad.write_text("1-40 Fire\n")
    for args, message in ((["--bogus"], "unknown option '--bogus'"),
                          (["--replay"], "missing file after '--replay'"),
                          (["--replay", str(tmp_path / "missing.txt")], "cannot read the replay"),
                          (["--replay", str(bad)], "replay line 1")):
        run = subprocess.run([str(game.program), *args], env=game.env, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True, timeout=120)
        assert run.returncode == 2, args
        assert message in run.stderr, run.stderr
    # None of them wrote the settings.
    assert game.ini.read_text() == "[Kravolt]\nLicenseRead=dword:1\n"
