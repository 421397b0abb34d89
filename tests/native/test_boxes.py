"""The native program's boxes, drawn in its own window: the help's pages
with Back and Next answered by the keys, the mouse and a game controller;
every box inside the window at every size and in fullscreen; no picture of
a box left once it closes; Ctrl+Q, Alt+F4 and SIGTERM end the program,
saving, whatever box is open."""

import signal

import pytest

from native_harness import LONG, box_buttons, box_words, click, no_box_left, says, wait_until

LICENSE = "[Kravolt]\nLicenseRead=dword:1\n"
def test_the_help_pages_answer_the_keys(either_game):
    game = either_game
    game.start()
    game.status_cells()
    game.key("ctrl+h")
    game.message_box("About")
    game.key("Return")  # Next is the default
    game.message_box("Kravolt help")
    game.key("Left", "Return")  # from Next to Back
    game.message_box("About")
    game.key("Tab", "Tab", "Return")  # from Next past Close, round to Settings
    game.wait_title("Kravolt settings screen")
    game.key("Escape")
    no_box_left(game)
    # Esc anywhere in the help closes it; the game's keys are its own again.
    game.key("ctrl+h")
    game.message_box("About")
    game.key("Return")
    game.message_box("Kravolt help")
    game.key("Escape")
    no_box_left(game)
    game.key("Escape")
    game.wait_title("paused")
    assert game.close() == 0


def test_the_help_pages_answer_the_mouse(game):
    game.start()
    game.status_cells()
    game.key("ctrl+h")
    game.message_box("About")
    # Settings, Next, Close on the first page; Settings, Back, Next, Close after.
    buttons = box_buttons(game)
    assert len(buttons) == 3, buttons
    click(game, buttons[1])
    game.message_box("Kravolt help")
    buttons = box_buttons(game)
    assert len(buttons) == 4, buttons
    click(game, buttons[2])
    game.message_box("Kravolt help: game controller")
    click(game, box_buttons(game)[1])
    game.message_box("Kravolt help")
    click(game, box_buttons(game)[3])
    no_box_left(game)
    # A click beside the buttons does nothing.
    game.key("ctrl+h")
    game.message_box("About")
    left, top, right, bottom = game.box_rect()
    click(game, ((left + right) // 2, (top + bottom) // 2))
    click(game, (left - 5 if left > 5 else right + 5, top))
    game.key("Return")
    game.message_box("Kravolt help")
    game.key("Escape")
    no_box_left(game)
    assert game.close() == 0


def test_the_help_pages_answer_a_controller(game, test_pad_program):
    game.with_test_pad(test_pad_program)
    game.pad("attach")
    game.start()
    game.status_cells()

    def press(button, title):
        game.pad("button %s 1" % button)
        game.message_box(title)
        game.pad("button %s 0" % button)

    def box_picture():
        rect = game.box_rect()
        return game.screenshot("pad").crop(rect).tobytes() if rect else None

    game.key("ctrl+h")
    game.message_box("About")
    press("a", "Kravolt help")
    # The D-pad moves the choice from Next to Back: the box is drawn anew.
    shown = box_picture()
    game.pad("button dpleft 1")
    wait_until(lambda: box_picture() != shown, LONG, "the choice moved")
    game.pad("button dpleft 0")
    press("a", "About")
    game.pad("button b 1")  # B closes
    no_box_left(game)
    game.pad("button b 0")
    # The Guide button opens the settings screen, B goes back.
    press("guide", "Kravolt settings screen")
    game.pad("button b 1")
    no_box_left(game)
    game.pad("button b 0")
    assert game.close() == 0


SIZES = [("320x240", "WindowW=320\nWindowH=240\n"), ("640x480", "WindowW=640\nWindowH=480\n"),
         ("1280x720", "WindowW=1280\nWindowH=720\n"), ("fullscreen", "Fullscreen=1\n")]


@pytest.mark.parametrize("size", [s[1] for s in SIZES], ids=[s[0] for s in SIZES])
def test_every_box_is_inside_the_window_and_readable_at_every_size(fresh_game, tesseract, size):
    game = fresh_game
    game.write_ini("[Kravolt]\nWindowX=0\nWindowY=0\n" + size)
    game.start()
    game.message_box("Kravolt")  # the first-run notice
    x, y, w, h = game.geometry()
    assert x >= 0 and y >= 0 and x + w <= 1280 and y + h <= 720, (x, y, w, h)
    if "Fullscreen" in size:
        assert (w, h) == (1280, 720)
    notice = game.box_rect()
    assert notice and notice[2] <= w and notice[3] <= h, (notice, w, h)
    # Its start shows, and what a small window cannot hold scrolls into sight.
    assert says(box_words(game, game.window, tesseract), "kravoltisfreeyoumayplayit")
    game.key("End")
    wait_until(lambda: says(box_words(game, game.window, tesseract), "thisnoticeisshownonlyonce"),
               LONG, "the notice's end")
    game.dismiss(game.window)
    game.key("ctrl+h")
    game.message_box("About")
    game.key("Return")
    game.message_box("Kravolt help")
    rect = game.box_rect()
    assert rect and rect[0] >= 0 and rect[1] >= 0 and rect[2] <= w and rect[3] <= h, rect
    words = box_words(game, game.window, tesseract)
    assert says(words, "thefollowingkeyscontrolyourship"), words
    # Every button of the page shows whole inside the box.
    buttons = box_buttons(game)
    assert len(buttons) == 4, buttons
    assert all(rect[0] < bx < rect[2] and rect[1] < by < rect[3] for bx, by in buttons)
    game.key("Escape")
    no_box_left(game)
    assert game.close() == 0


def open_first_run(game):
    game.message_box("Kravolt")


def open_help(game):
    game.status_cells()
    game.key("ctrl+h")
    game.message_box("About")


def open_settings_notice(game):
    game.message_box("Kravolt settings")


def open_best_games_box(game):
    game.message_box("Kravolt best games")


def open_settings_screen(game):
    game.status_cells()
    game.key("ctrl+comma")
    game.message_box("Kravolt settings screen")


BOXES = {
    "first-run": ("[Kravolt]\n", None, open_first_run),
    "help": (LICENSE, None, open_help),
    "bad-settings": (LICENSE + "HiScore=dword:word\n", None, open_settings_notice),
    "bad-best-games": (LICENSE, "[Game 1]\nScore=many\n", open_best_games_box),
    "settings-screen": (LICENSE, None, open_settings_screen),
}
QUITS = {
    "ctrl-q": lambda game: game.key("ctrl+q"),
    "alt-f4": lambda game: game.key("alt+F4"),
    "sigterm": lambda game: game.proc.send_signal(signal.SIGTERM),
}


@pytest.mark.parametrize("quit_by", sorted(QUITS))
@pytest.mark.parametrize("box", sorted(BOXES))
def test_the_program_ends_and_saves_whatever_box_is_open(fresh_game, box, quit_by):
    game = fresh_game
    ini, best, show = BOXES[box]
    game.write_ini(ini)
    if best:
        game.best.mkdir(parents=True)
        (game.best / "best.ini").write_text(best)
    game.start()
    show(game)
    before = game.box_rect()
    assert before, "the box is not in the window"
    QUITS[quit_by](game)
    assert game.proc.wait(LONG) == 0
    # Saved as at any exit: the window's placement is in the file.
    saved = game.read_ini()["Kravolt"]
    assert {"WindowX", "WindowY", "WindowW", "WindowH", "Maximized"} <= set(saved), saved
    # No process of its own is left behind on the screen.
    out = game.xdotool("search", "--onlyvisible", "--name", "Kravolt", check=False).stdout.split()
    assert str(game.window) not in out


def test_the_best_games_screen_answers_the_mouse_and_a_controller(game, test_pad_program):
    from test_best_games import GOOD_REPLAY, good_entry, replay_name
    game.best.mkdir(parents=True)
    (game.best / replay_name(GOOD_REPLAY)).write_text(GOOD_REPLAY)
    (game.best / "best.ini").write_text(good_entry(777))
    game.with_test_pad(test_pad_program)
    game.pad("attach")
    game.start()
    game.status_cells()
    game.key("ctrl+b")
    game.wait_title("best games")
    # Watch, Export, Back: Export writes the replay and tells where, in a box.
    buttons = box_buttons(game)
    assert len(buttons) == 3, buttons
    click(game, buttons[1])
    game.message_box("Kravolt best games")
    exported = list(game.workdir.glob("kravolt-best-777-*.keys"))
    assert [p.read_text() for p in exported] == [GOOD_REPLAY]
    game.dismiss(game.window)
    game.wait_title("best games")
    # The controller's B goes back to the game.
    game.pad("button b 1")
    no_box_left(game)
    game.pad("button b 0")
    assert game.close() == 0
