"""Keyboard commands as a player uses them: restart at a level, the playfield
size keys and the boss key."""

import time

import pytest

import pixels
import playing
import status_cells
from status_cells import expected_cells
from waiting import STATE_WAIT, run, wait_until
from xserver import x_geometry, x_icons


def stored_field_size(prefix):
    return prefix.setting("FieldSize")


# F10 comes from Windows as a system key, the others as plain keys.
@pytest.mark.parametrize("key, level", [("F1", 1), ("F5", 5), ("F10", 10), ("F12", 12)])
def test_function_key_restarts_at_its_level(game, cells, key, level):
    game.start_playing(cells, level=1)
    seen = playing.press_function_key(game, cells, key, level)
    # while LEVEL n shows, the level being played is the one before it
    assert any(s["level"] == level - 1 and s["lives"] == 3 for s in seen), seen
    game.wait_status(cells, expected_cells(level=level), name="after-" + key)
    assert game.close() == 0


def test_f10_leaves_the_keyboard_to_the_game(game, cells):
    # Were F10 the system's, it would put the window into menu mode and the
    # Esc after it would only leave that mode.
    game.start_playing(cells, level=1)
    playing.press_function_key(game, cells, "F10", 10)
    game.key("Escape")
    hidden = wait_until(lambda: (lambda w: w if w and w.iconic else None)(game.main_window()),
                        STATE_WAIT, "the window to be minimised by the Esc after F10")
    assert hidden.text == "Windows Help"
    game.key("alt+F4", window=hidden)
    assert game.wait_exit() == 0


def test_function_key_is_ignored_while_a_message_shows(game, cells):
    game.start_playing(cells, level=1)
    # F8 a moment after F5, while LEVEL 5 shows: the field is empty until
    # that message ends, and F8 must be refused
    seen = playing.press_function_key(game, cells, ["F5", "F8"], 5)
    assert any(s["level"] == 4 for s in seen), seen
    assert all(s["level"] not in (7, 8) for s in seen), "F8 was honoured: %s" % seen
    game.wait_status(cells, expected_cells(level=5), name="F8-ignored")
    # now nothing is pending
    playing.press_function_key(game, cells, "F8", 8)
    game.wait_status(cells, expected_cells(level=8))
    assert game.close() == 0


def test_plus_twice_grows_objects_and_the_size_is_kept(game, prefix, cells):
    game.start_playing(cells, size=0)
    game.key("plus", "plus")
    seen = playing.watch_status(game, cells, lambda s: s["size"] == 2 and s["lives"] == 3,
                            what="size +2 with a new game")
    # the size change ends the game: no lives until the new one starts
    assert any(s["size"] == 2 and s["lives"] == 0 for s in seen), seen
    game.wait_status(cells, expected_cells(size=2), name="size-plus-2")
    assert game.close() == 0
    assert stored_field_size(prefix) == ("REG_SZ", "2")

    game.start_playing(cells, size=2)
    assert game.close() == 0


@pytest.mark.parametrize("keys, size", [
    (["minus"], -1),
    (["plus"] * 9, 8),        # held at the largest objects
    (["minus"] * 10, -8),     # held at the smallest objects
    (["plus", "plus", "n"], 0),
    (["minus", "N"], 0),
])
def test_size_keys(game, prefix, cells, keys, size):
    game.start_playing(cells)
    game.key(*keys)
    game.wait_status(cells, expected_cells(size=size), timeout=STATE_WAIT)
    assert game.close() == 0
    assert stored_field_size(prefix) == ("REG_SZ", str(size))


@pytest.mark.parametrize("stored, size, saved", [("9", 8, "8"), ("-20", -8, "-8"),
                                                 ("-3", -3, "-3")])
def test_stored_field_size_is_read_and_clamped(game, prefix, cells, stored, size, saved):
    prefix.set_setting("FieldSize", stored)
    game.start_playing(cells, size=size)
    assert game.close() == 0
    assert stored_field_size(prefix) == ("REG_SZ", saved)


def assert_box_shows_nothing_of_the_game(game, cells, xid):
    """The minimised caption box, as the screen shows it: the system's
    caption, not a stale piece of the game's frame and status line."""
    box = x_geometry(game.prefix.env, xid)
    image = game.screen().crop((box[0], box[1], box[0] + box[2], box[1] + box[3]))
    game.save(image, "minimised-box")
    assert image.width > 0 and image.height > 0
    for code in cells.images:
        if code == status_cells.CELL_BLANK:
            continue  # plain grey, as the system's own caption may be
        assert cells.find(image, code, rows=image.height) == [], \
            "the minimised box shows %s" % status_cells.CELL_NAMES[code]
    assert status_cells.find_picture(image, cells.picture(80)) == [], \
        "the minimised box shows the ship"


@pytest.mark.parametrize("leave", ["escape", "restore"])
def test_escape_hides_the_game_and_stops_its_frames(game, prefix, cells, leave):
    # slow frames: the title lives 40 frames, eight seconds at 200 ms
    prefix.set_setting("DrawDelay", "200")
    game.start()
    main = game.wait_main_window()
    wait_until(lambda: pixels.title_visible(game.client_image()), STATE_WAIT, "the yellow title")
    xid = game.x_window(main)
    assert pixels.icon_differences(x_icons(prefix.env, xid)[(32, 32)], cells.icon(10)) == 0

    game.key("Escape")
    hidden = wait_until(lambda: (lambda w: w if w and w.iconic else None)(game.main_window()),
                        STATE_WAIT, "the window to be minimised")
    assert hidden.text == "Windows Help"
    xid = game.x_window(hidden)
    assert xid is not None
    name = run(["xdotool", "getwindowname", str(xid)], env=prefix.env).stdout
    assert name.decode().strip() == "Windows Help"
    # the desktop lists the window with the boss icon, not the game's
    icons = wait_until(lambda: (lambda i: i if i.get((32, 32)) and pixels.icon_differences(
        i[(32, 32)], cells.icon(20)) == 0 else None)(x_icons(prefix.env, xid)), STATE_WAIT,
        "the boss icon on the hidden window")
    assert pixels.icon_differences(icons[(32, 32)], cells.icon(10)) > 0

    # two and a half times the title's whole life: had frames run on while
    # hidden, even late ones on a busy machine, the title would be over
    time.sleep(20)
    hidden = game.main_window()
    assert hidden.iconic and hidden.text == "Windows Help"
    assert_box_shows_nothing_of_the_game(game, cells, xid)

    if leave == "escape":
        # nothing to click first: the minimised window keeps the keyboard
        assert game.probe.foreground() == main.hwnd
        run(["xdotool", "key", "Escape"], env=prefix.env, timeout=30)
    else:
        assert game.probe.restore(main.hwnd)
    # Wine may report the window shown a moment before it stands where it
    # was: the state waited for is the window back at its place.
    wait_until(lambda: (lambda w: w if w and not w.iconic and w.rect == main.rect
                        else None)(game.main_window()), STATE_WAIT,
               "the window to be restored to %s" % (main.rect,))
    wait_until(lambda: game.main_window().text == "Kravolt", STATE_WAIT, "the caption Kravolt")
    xid = game.x_window(game.main_window())
    wait_until(lambda: (lambda i: i.get((32, 32)) and pixels.icon_differences(
        i[(32, 32)], cells.icon(10)) == 0)(x_icons(prefix.env, xid)), STATE_WAIT,
        "the game's icon back on the window")
    # the frozen title is drawn again where it stopped, then fades: frames run
    wait_until(lambda: pixels.title_visible(game.client_image()), STATE_WAIT,
               "the title after the restore (frames did not stop while hidden, or do not "
               "run again)")
    game.save(game.client_image(), "title-after-boss")
    game.wait_status(cells, level=1, size=0)
    wait_until(lambda: not pixels.title_visible(game.client_image()), STATE_WAIT,
               "the title to fade after the restore")
    assert game.close() == 0


def test_a_window_the_player_minimises_plays_on_behind_the_systems_caption(game, prefix, cells):
    # Not boss mode: the caption and the icon stay the game's and the frames
    # run on unseen. The small box shows the system's caption: the game
    # paints nothing while minimised, which would leave a stale piece of its
    # status line there, without a caption or buttons.
    prefix.set_setting("DrawDelay", "100")  # the title lives four seconds
    game.start()
    main = game.wait_main_window()
    wait_until(lambda: pixels.title_visible(game.client_image()), STATE_WAIT, "the yellow title")
    assert game.probe.minimize(main.hwnd)
    hidden = wait_until(lambda: (lambda w: w if w and w.iconic else None)(game.main_window()),
                        STATE_WAIT, "the window to be minimised")
    assert hidden.text == "Kravolt"
    xid = game.x_window(hidden)
    assert xid is not None
    assert pixels.icon_differences(x_icons(prefix.env, xid)[(32, 32)], cells.icon(10)) == 0

    # four times the title's whole life, so that frames running late on a
    # busy machine have ended it too
    time.sleep(16)
    hidden = game.main_window()
    assert hidden.iconic and hidden.text == "Kravolt"
    assert_box_shows_nothing_of_the_game(game, cells, xid)

    assert game.probe.restore(main.hwnd)
    back = wait_until(lambda: (lambda w: w if w and not w.iconic and w.rect == main.rect
                               else None)(game.main_window()), STATE_WAIT,
                      "the window to be restored to %s" % (main.rect,))
    assert back.text == "Kravolt"
    # the frames ran on while minimised: the title is over, not drawn again
    end = time.monotonic() + 2.0
    while time.monotonic() < end:
        assert not pixels.title_visible(game.client_image()), \
            "the title is still there: the frames stopped while the window was minimised"
    game.wait_status(cells, size=0, name="restored")
    assert game.close() == 0


def test_closing_while_hidden_saves_no_placement(game, prefix, cells):
    game.start_playing(cells)
    game.key("Escape")
    hidden = wait_until(lambda: (lambda w: w if w and w.iconic else None)(game.main_window()),
                        STATE_WAIT, "the window to be minimised")
    game.key("alt+F4", window=hidden)
    assert game.wait_exit() == 0
    for name in ("WindowX", "WindowY", "WindowW", "WindowH", "Maximized"):
        assert prefix.setting(name) is None, "%s was saved from a minimised window" % name
    assert stored_field_size(prefix) == ("REG_SZ", "0")
    assert prefix.user_values() == []


def test_size_change_clears_to_true_black_under_a_coloured_background(game, prefix, cells):
    prefix.set_setting("Black", "0,0,128", subkey="Palette")
    main = game.start_playing(cells)
    assert pixels.colours(game.client_image(main)).most_common(1)[0][0] == pixels.DK_BLUE
    game.key("plus")
    wait_until(lambda: pixels.colours(game.client_image(main)).most_common(1)[0][0] == pixels.BLACK,
               STATE_WAIT, "the playfield cleared to black")
    game.wait_status(cells, expected_cells(size=1), timeout=STATE_WAIT)
    # no background erase follows, so the black stays
    image = game.client_image(main, name="black-after-resize")
    assert pixels.colours(image).most_common(1)[0][0] == pixels.BLACK
    assert game.close() == 0
