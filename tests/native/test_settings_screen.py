"""The native settings screen (Ctrl+,): a binding set by pressing the key
counts at once and the game's replay still plays to the same state lines;
a field size counts from the next New Game, as the screen says, and is what
the file keeps until then; Defaults gives every value its default, Cancel
stores nothing; mouse and keys both work it."""

import pytest

from native_harness import (LONG, assert_same_lines, box_buttons, box_words, click, no_box_left,
                            says, sim_trace, wait_until)
from state_line import in_play, ship

LICENSE = "[Kravolt]\nLicenseRead=dword:1\n"
SCREEN = "Kravolt settings screen"
# The screen's rows: the seven bindings (Shield .. Bomb), DrawDelay,
# FieldSize, PauseOnFocusLoss, Fullscreen, Mono and the colours.
FIRE_ROW, FIELD_SIZE_ROW = 5, 8


def open_screen(game):
    game.status_cells()
    game.key("ctrl+comma")
    game.message_box(SCREEN)


def hold(game, key, frames, check):
    """Holds key for frames frames of play, again until check(first, last)
    holds of one such stretch with the ship in play throughout."""
    def attempt():
        start = game.wait_line(in_play, LONG, "the ship in play")
        game.key_down(key)
        try:
            held = game.wait_line(lambda line: line["frame"] >= start["frame"] + frames, LONG,
                                  "%d frames" % frames)
        finally:
            game.key_up(key)
        return (in_play(held) and ship(held, "counter") == ship(start, "counter") and
                check(start, held))
    wait_until(attempt, LONG * 3, "%s to show its effect" % key, interval=0)


def shots_in(game, start, end):
    return any(line["lists"]["shot"][0] > 0 for line in game.lines()[start["frame"]:end["frame"] + 1])


def test_a_binding_counts_at_once_and_the_replay_holds(game, sim, tesseract):
    game.start()
    open_screen(game)
    assert says(box_words(game, game.window, tesseract), "keybindingscountatonce")
    game.key(*["Down"] * FIRE_ROW)
    game.key("Return")  # waits for the key
    game.key("f")
    game.key("Tab", "Return")  # Save
    no_box_left(game)
    assert game.read_ini()["Keys"]["Fire"] == "70"
    # F fires at once, in the game that goes on; Space fires no more.
    hold(game, "f", 6, lambda a, b: shots_in(game, a, b))
    game.wait_line(lambda line: line["lists"]["shot"][0] == 0, LONG, "the shots gone")
    hold(game, "space", 6, lambda a, b: not shots_in(game, a, b))
    assert game.close() == 0
    played = game.state_lines.read_text().splitlines()
    assert_same_lines(played, sim_trace(sim, game.replay))


@pytest.mark.parametrize("new_game", ["ctrl+n", "pad back"])
def test_a_field_size_counts_from_the_next_new_game(game, sim, tesseract, new_game,
                                                    test_pad_program):
    if new_game == "pad back":
        game.with_test_pad(test_pad_program)
        game.pad("attach")
    game.start()
    open_screen(game)
    words = box_words(game, game.window, tesseract)
    assert says(words, "theothersettingscountfromthenextnewgame"), words
    game.key(*["Down"] * FIELD_SIZE_ROW)
    game.key("Right", "Right")
    game.key("Tab", "Return")
    no_box_left(game)
    assert game.read_ini()["Kravolt"]["FieldSize"] == "2"
    # The game goes on as it was until New Game, which starts one afresh.
    seen = game.last_line()["frame"]
    game.wait_line(lambda line: line["frame"] >= seen + 5, LONG, "frames after the save")
    assert game.last_line()["fieldSize"] == 12288
    if new_game == "ctrl+n":
        game.key("ctrl+n")
    else:
        game.pad("button back 1")
    game.wait_line(lambda line: line["fieldSize"] == (12 - 2) * 1024, LONG, "the new field size")
    if new_game == "pad back":
        game.pad("button back 0")
    assert game.close() == 0
    assert game.read_ini()["Kravolt"]["FieldSize"] == "2"
    # The new game's replay starts from the saved size and plays back exactly.
    replay = game.replay.read_text()
    assert " --field 2 " in replay.splitlines()[0], replay.splitlines()[0]
    lines = game.state_lines.read_text().splitlines()
    restart = max(i for i, line in enumerate(lines) if line.startswith('{"frame":0,'))
    assert_same_lines(lines[restart:], sim_trace(sim, game.replay))


def test_a_size_saved_for_the_next_game_is_kept_at_exit(game):
    game.start()
    open_screen(game)
    game.key(*["Down"] * FIELD_SIZE_ROW)
    game.key("Left", "Left", "Left")
    game.key("Tab", "Return")
    no_box_left(game)
    assert game.close() == 0
    assert game.read_ini()["Kravolt"]["FieldSize"] == "-3"


def test_defaults_and_cancel_by_the_mouse(game):
    changed = LICENSE + "DrawDelay=30\n[Keys]\nFire=70\n[Palette]\nMono=1\nRed=1,2,3\n"
    game.write_ini(changed)
    game.start()
    open_screen(game)
    # Save, Defaults, Cancel: the defaults set, then cancelled, store nothing.
    buttons = box_buttons(game)
    assert len(buttons) == 3, buttons
    click(game, buttons[1])
    click(game, buttons[2])
    no_box_left(game)
    ini = game.read_ini()
    assert ini["Keys"]["Fire"] == "70" and ini["Kravolt"]["DrawDelay"] == "30"
    # Defaults, then Save.
    game.key("ctrl+comma")
    game.message_box(SCREEN)
    click(game, box_buttons(game)[1])
    click(game, box_buttons(game)[0])
    no_box_left(game)
    ini = game.read_ini()
    assert ini["Keys"]["Fire"] == "32"
    assert ini["Kravolt"]["DrawDelay"] == "50"
    assert ini["Palette"]["Mono"] == "0" and ini["Palette"]["Red"] == "255,0,0"
    assert ini["Kravolt"]["LicenseRead"] == "dword:1"
    assert game.close() == 0


def test_a_refused_key_is_told_and_not_bound(game, tesseract):
    game.start()
    open_screen(game)
    game.key(*["Down"] * FIRE_ROW)
    game.key("Return")
    game.key("s")  # the smartbomb's
    wait_until(lambda: says(box_words(game, game.window, tesseract), "alreadythebombkey"), LONG,
               "the refusal told")
    game.key("Tab", "Return")
    no_box_left(game)
    assert game.read_ini()["Keys"]["Fire"] == "32"
    assert game.close() == 0
