"""The system menu's commands: New Game, and the About box with its
high-score line and the two help boxes. Texts are read from the dialog's
controls as the system holds them (through the window probe), so no font
rendering is involved."""

import time

import pytest

import pixels
import playing
from status_cells import expected_cells
from waiting import STATE_WAIT, run, wait_until

KEYS_HELP = "\r\n".join([
    "The following keys control your ship:",
    "",
    "    Left, Right Arrow .... spin left or right",
    "    Down, Up Arrow ..... forward or reverse thrust",
    "    Space Bar .............. fire!",
    "    Tab ........................ shields",
    "    S ............................ smartbomb",
    "",
    "The following keys control the game:",
    "",
    "    Esc ......................... pause/boss key",
    "    F1-F12 .................... restart game at level 1-12",
    "    -,+ ........................... shrink or expand all objects",
    "    n, N ........................ restore object size to normal",
    "",
    "Note: You have 3 lives, unlimited fuel and firepower, 3 shields and 3 smartbombs. Your "
    "ship gets darker when you lose a life, but you keep on playing (unless you hit an "
    "asteroid). You get an extra life every 100,000 points. When you lose the game, you start "
    "over immediately and can finish off the current level (which should now be 0) before "
    "starting over at level 1 (There is no waiting around between games).",
    "",
    "New features in version 1.95: You can choose a level to play (1-12). You can also choose "
    "the size of the playing field, either compressing it, making all objects smaller, or "
    "expand it, bringing everything up close.",
])

SETTINGS_HELP = "\r\n".join([
    "The Register keys for Kravolt can be modified to change the default settings. ",
    "The basic key is found at HKEY_LOCAL_MACHINE\\SOFTWARE\\Games\\Kravolt\\. ",
    "",
    "Here are some of the items you can set:",
    "     FieldSize = <sz> ; -8 (very small) < 0 (normal) < 8 (very large)",
    "     Maximized = <0/1>",
    "     {WindowX,WindowY,WindowW,WindowH} = <n>",
    "     DrawDelay = <ms> ;microseconds/frame",
    "",
    "Under the subkey Palette, you may set the following values:",
    "     Mono = <0/1>",
    "     {Black,DkGrey,Grey,White,",
    "      DkRed,Red,DkGreen,Green,DkBlue,Blue,",
    "      DkYellow,Yellow,DkCyan,Cyan,",
    "      DkMagenta,Magenta} = <r,g,b>",
    "",
    "Under the subkey Keys, you may set the following values:",
    "     {Shield,Clockwise,CtrClockwise,",
    "      Thrust,RevThrust,Fire,Bomb} = <virtual keycode>",
    "",
    "Virtual keycodes usually match the key's ASCII value.",
    "",
    "IMPORTANT: All keys should be created as string values.",
])

HIGH_SCORE_ID = 502
HELP_ID = 501
MESSAGE_TEXT_ID = 0xFFFF


def open_about(game, cells):
    game.wait_status(cells, level=1, size=0)
    game.choose_from_system_menu(0)  # "&About..."
    about = game.wait_owned(text="About", timeout=STATE_WAIT)
    assert about.cls == "#32770"
    return about


def assert_every_line_whole(game, box, name):
    """The box's text, drawn as its control draws it but unclipped, stays
    within the control; and that drawing is what the screen shows there."""
    area, rows = game.probe.text_ink(box.control(MESSAGE_TEXT_ID).hwnd)
    width = area[2] - area[0]
    cut = [y for y, row in enumerate(rows) if "#" in row[width:]]
    assert not cut, "text reaches past the box's edge (%d pixels wide) in pixel rows %s" % (
        width, cut)
    shown = game.screen().crop(area)
    game.save(shown, name)
    background = pixels.colours(shown).most_common(1)[0][0]
    data = shown.tobytes()
    on_screen = {(i // 3 % width, i // 3 // width) for i in range(0, len(data), 3)
                 if tuple(data[i:i + 3]) != background}
    drawn = {(x, y) for y, row in enumerate(rows) for x in range(width) if row[x] == "#"}
    assert on_screen == drawn, "the screen shows %d ink pixels the drawing lacks and lacks " \
        "%d it has" % (len(on_screen - drawn), len(drawn - on_screen))


def gone(game, hwnd):
    return all(w.hwnd != hwnd or not w.visible for w in game.windows())


@pytest.mark.parametrize("stored, shown", [
    (None, ""),
    (42, "High Score: 0000042"),
    (9999999, "High Score: 9999999"),
    (12345678, "High Score: 12345678"),
])
def test_about_box_shows_the_high_score(game, prefix, cells, stored, shown):
    if stored is not None:
        prefix.set_setting("HiScore", stored, kind="REG_DWORD")
    game.start()
    game.wait_main_window()
    about = open_about(game, cells)
    game.save(game.window_image(about), "about")
    line = about.control(HIGH_SCORE_ID)
    assert line is not None, "the dialog has no high-score line"
    assert line.text == shown

    texts = [c.text for c in about.controls]
    for fixed in ("Kravolt", "The classic game", "Version 1.95", "Ok!", "&Help"):
        assert fixed in texts
    assert about.control(1).text == "Ok!" and about.control(HELP_ID).text == "&Help"

    game.key("Return", window=about)  # OK is the default button
    wait_until(lambda: gone(game, about.hwnd), STATE_WAIT, "the About box to close")
    assert game.running()
    assert game.close() == 0


def test_escape_leaves_the_about_box_open(game, cells):
    game.start()
    game.wait_main_window()
    about = open_about(game, cells)
    game.key("Escape", window=about)
    time.sleep(1.0)
    assert not gone(game, about.hwnd), "Esc closed the About box"
    # The Esc went to the box: it still has the keyboard, and a key typed
    # now without activating anything closes it. The game did not get the
    # Esc either: it is not hidden.
    assert game.probe.foreground() == about.hwnd
    assert not game.main_window().iconic
    run(["xdotool", "key", "Return"], env=game.prefix.env, timeout=30)
    wait_until(lambda: gone(game, about.hwnd), STATE_WAIT, "the About box to close on Return")
    assert game.close() == 0


def test_the_ship_answers_its_keys_while_the_about_box_is_in_front(game, prefix, cells):
    # The box is the game's own: the keys held while it has the keyboard
    # still steer the ship behind it. Fire on F, which the box ignores.
    prefix.set_setting("Fire", "70", subkey="Keys")

    def scenario(main):
        about = open_about(game, cells)
        assert game.probe.foreground() == about.hwnd
        run(["xdotool", "keydown", "f"], env=game.prefix.env, timeout=30)
        try:
            wait_until(lambda: pixels.shots_visible(game.client_image(main)) > 0, STATE_WAIT,
                       "shots behind the About box")
        finally:
            run(["xdotool", "keyup", "f"], env=game.prefix.env, timeout=30)
        game.save(game.screen(), "shots-behind-about")
        assert game.probe.foreground() == about.hwnd
        game.key("Return", window=about)
        wait_until(lambda: gone(game, about.hwnd), STATE_WAIT, "the About box to close")

    playing.play(game, cells, scenario)


def test_help_shows_the_keys_then_the_settings_then_closes(game, cells):
    game.start()
    game.wait_main_window()
    about = open_about(game, cells)
    game.key("alt+h", window=about)

    keys = game.wait_owned(owner=about.hwnd, text="Kravolt help", timeout=STATE_WAIT)
    game.save(game.screen(), "keys-help")
    assert keys.cls == "#32770"
    assert keys.control(MESSAGE_TEXT_ID).text == KEYS_HELP
    assert_every_line_whole(game, keys, "keys-help-text")
    # the game keeps running behind the modal boxes
    before = game.client_image()
    wait_until(lambda: game.client_image().tobytes() != before.tobytes(), STATE_WAIT,
               "the playfield to move behind the help box")
    game.key("Return", window=keys)

    settings = game.wait_owned(owner=about.hwnd, text="Kravolt.ini help", timeout=STATE_WAIT)
    game.save(game.screen(), "settings-help")
    assert settings.control(MESSAGE_TEXT_ID).text == SETTINGS_HELP
    assert_every_line_whole(game, settings, "settings-help-text")
    assert gone(game, keys.hwnd)
    game.key("Return", window=settings)

    wait_until(lambda: gone(game, settings.hwnd) and gone(game, about.hwnd), STATE_WAIT,
               "the help box and the About box to close")
    time.sleep(1.0)
    assert [w for w in game.windows() if w.visible and w.text == "About"] == []
    assert game.running()
    assert game.close() == 0


def test_new_game_from_the_system_menu(game, prefix, cells):
    prefix.set_setting("HiScore", 42, kind="REG_DWORD")
    game.start_playing(cells)
    game.choose_from_system_menu(1)  # "New Game&!"
    # GAME OVER: no lives until the new game starts
    over = playing.watch_status(game, cells, lambda s: s["lives"] == 0, what="GAME OVER")[-1]
    game.wait_status(cells, expected_cells(), timeout=STATE_WAIT, name="new-game")
    assert game.close() == 0
    # the game just ended counts only if it beat 42 (a crash into an
    # asteroid scores too)
    assert prefix.setting("HiScore") == ("REG_DWORD", max(42, over["score"]))
    assert prefix.user_values() == []
