"""Keyboard commands as a player uses them: restart at a level, the playfield
size keys and the boss key."""

import time

import pytest

import kravolt_e2e as e2e
from kravolt_e2e import expected_cells, wait_until


def stored_field_size(prefix):
    found = prefix.setting("FieldSize")
    return None if found is None else (found[1].kind, found[1].data)


@pytest.mark.parametrize("key, level", [("F1", 1), ("F5", 5), ("F12", 12)])
def test_function_key_restarts_at_its_level(game, cells, key, level):
    game.start()
    game.wait_main_window()
    game.wait_status(cells, expected_cells(level=1))
    game.key(key)
    # while LEVEL n shows, the level being played is the one before it
    game.wait_status(cells, expected_cells(level=level - 1), timeout=2.4)
    game.wait_status(cells, expected_cells(level=level), timeout=8, name="after-" + key)
    assert game.close() == 0


def test_function_key_is_ignored_while_a_message_shows(game, cells):
    game.start()
    game.wait_main_window()
    game.wait_status(cells, expected_cells(level=1))
    game.key("F5")
    game.wait_status(cells, expected_cells(level=4), timeout=2.4)
    game.key("F8")  # LEVEL 5 is still showing
    game.wait_status(cells, expected_cells(level=5), timeout=8)
    time.sleep(1.5)
    game.wait_status(cells, level=5, timeout=0.5, name="F8-ignored")
    game.key("F8")  # now nothing is pending
    game.wait_status(cells, expected_cells(level=8), timeout=8)
    assert game.close() == 0


def test_plus_twice_grows_objects_and_the_size_is_kept(game, prefix, cells):
    game.start()
    game.wait_main_window()
    game.wait_status(cells, expected_cells(size=0))
    game.key("plus", "plus")
    # the size change ends the game: no lives until the new one starts
    game.wait_status(cells, expected_cells(size=2, lives=0), timeout=2.4)
    game.wait_status(cells, expected_cells(size=2), timeout=8, name="size-plus-2")
    assert game.close() == 0
    assert stored_field_size(prefix) == ("REG_SZ", "2")

    game.start()
    game.wait_main_window()
    game.wait_status(cells, expected_cells(size=2), name="size-read-back")
    assert game.close() == 0


@pytest.mark.parametrize("keys, size", [
    (["minus"], -1),
    (["plus"] * 9, 8),        # held at the largest objects
    (["minus"] * 10, -8),     # held at the smallest objects
    (["plus", "plus", "n"], 0),
    (["minus", "N"], 0),
])
def test_size_keys(game, prefix, cells, keys, size):
    game.start()
    game.wait_main_window()
    game.wait_status(cells, expected_cells())
    game.key(*keys)
    game.wait_status(cells, expected_cells(size=size), timeout=10)
    assert game.close() == 0
    assert stored_field_size(prefix) == ("REG_SZ", str(size))


@pytest.mark.parametrize("stored, size, saved", [("9", 8, "8"), ("-20", -8, "-8"),
                                                 ("-3", -3, "-3")])
def test_stored_field_size_is_read_and_clamped(game, prefix, cells, stored, size, saved):
    prefix.set_setting("FieldSize", stored)
    game.start()
    game.wait_main_window()
    game.wait_status(cells, expected_cells(size=size))
    assert game.close() == 0
    assert stored_field_size(prefix) == ("REG_SZ", saved)


@pytest.mark.parametrize("leave", ["escape", "restore"])
def test_escape_hides_the_game_and_stops_its_frames(game, prefix, cells, leave):
    # slow frames: the title lives 40 frames, eight seconds at 200 ms
    prefix.set_setting("DrawDelay", "200")
    game.start()
    main = game.wait_main_window()
    wait_until(lambda: e2e.title_visible(game.client_image()), 8, "the yellow title")

    game.key("Escape")
    hidden = wait_until(lambda: (lambda w: w if w and w.iconic else None)(game.main_window()),
                        5, "the window to be minimised")
    assert hidden.text == "Windows Help"
    xid = game.x_window(hidden)
    assert xid is not None
    name = e2e.run(["xdotool", "getwindowname", str(xid)], env=prefix.env).stdout
    assert name.decode().strip() == "Windows Help"

    time.sleep(10)  # longer than the title's whole life if frames ran on
    assert game.main_window().iconic and game.main_window().text == "Windows Help"

    if leave == "escape":
        game.key("Escape", window=game.main_window())
    else:
        assert game.probe.restore(main.hwnd)
    back = wait_until(lambda: (lambda w: w if w and not w.iconic else None)(game.main_window()),
                      5, "the window to be restored")
    wait_until(lambda: game.main_window().text == "Kravolt", 5, "the caption Kravolt")
    assert back.rect == main.rect
    # the frozen title is drawn again where it stopped, then fades: frames run
    wait_until(lambda: e2e.title_visible(game.client_image()), 5,
               "the title after the restore (frames did not stop while hidden, or do not "
               "run again)")
    game.save(game.client_image(), "title-after-boss")
    game.wait_status(cells, level=1, size=0)
    wait_until(lambda: not e2e.title_visible(game.client_image()), 15,
               "the title to fade after the restore")
    assert game.close() == 0


def test_closing_while_hidden_saves_no_placement(game, prefix, cells):
    game.start()
    game.wait_main_window()
    game.wait_status(cells, expected_cells())
    game.key("Escape")
    hidden = wait_until(lambda: (lambda w: w if w and w.iconic else None)(game.main_window()),
                        5, "the window to be minimised")
    game.key("alt+F4", window=hidden)
    assert game.wait_exit() == 0
    for name in ("WindowX", "WindowY", "WindowW", "WindowH", "Maximized"):
        assert prefix.setting(name) is None, "%s was saved from a minimised window" % name
    assert stored_field_size(prefix) == ("REG_SZ", "0")


def test_size_change_clears_to_true_black_under_a_coloured_background(game, prefix, cells):
    prefix.set_setting("Black", "0,0,128", subkey="Palette")
    game.start()
    main = game.wait_main_window()
    game.wait_status(cells, expected_cells())
    assert e2e.colours(game.client_image(main)).most_common(1)[0][0] == e2e.DK_BLUE
    game.key("plus")
    wait_until(lambda: e2e.colours(game.client_image(main)).most_common(1)[0][0] == e2e.BLACK,
               5, "the playfield cleared to black")
    game.wait_status(cells, expected_cells(size=1), timeout=8)
    # no background erase follows, so the black stays
    image = game.client_image(main, name="black-after-resize")
    assert e2e.colours(image).most_common(1)[0][0] == e2e.BLACK
    assert game.close() == 0
