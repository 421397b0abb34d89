"""The game under a window manager, as on a player's desktop: its own
caption picture opens the system menu, the window moves by its caption, the
placement it was moved to is kept, and the game hidden with Esc comes back
the ways the player's guide names."""

import time

import pytest

import pixels
from waiting import STATE_WAIT, run, wait_until

HIGH_SCORE_ID = 502


def caption_border(main):
    return (main.width - (main.client[2] - main.client[0])) // 2 - 2


def mouse(game, *steps):
    run(["xdotool"] + [str(s) for s in steps], env=game.prefix.env, timeout=30)


def test_the_desktop_has_a_window_manager(desktop_xserver):
    # the tests of this module mean nothing on a bare X server
    assert desktop_xserver.has_window_manager()


def test_clicking_the_caption_picture_opens_the_system_menu_and_its_about(desktop_game,
                                                                          desktop_prefix,
                                                                          cells):
    game = desktop_game
    desktop_prefix.set_setting("HiScore", 4321, kind="REG_DWORD")
    game.start_playing(cells)
    menu = game.click_caption_picture()
    game.save(game.screen(), "system-menu")
    # "&About..." is the menu's last item
    mouse(game, "mousemove", "--sync", (menu.rect[0] + menu.rect[2]) // 2, menu.rect[3] - 8,
          "click", 1)
    about = game.wait_owned(text="About", timeout=STATE_WAIT)
    assert about.cls == "#32770"
    assert about.control(HIGH_SCORE_ID).text == "High Score: 0004321"
    game.save(game.screen(), "about")
    game.key("Return", window=about)
    wait_until(lambda: all(w.hwnd != about.hwnd or not w.visible for w in game.windows()),
               STATE_WAIT, "the About box to close")
    assert game.close() == 0
    assert desktop_prefix.user_values() == []


def test_the_window_moves_by_its_caption_and_keeps_the_new_place(desktop_game, desktop_prefix,
                                                                cells):
    game = desktop_game
    main = game.start_playing(cells)
    b = caption_border(main)
    # a point of the caption band between the status line and the buttons
    x, y = main.rect[2] - b - 54 - 16, main.rect[1] + b + 8
    dx, dy = 96, 64
    mouse(game, "mousemove", "--sync", x, y, "mousedown", 1)
    for _ in range(8):
        mouse(game, "mousemove_relative", "--sync", dx // 8, dy // 8)
    mouse(game, "mouseup", 1)
    moved = (main.rect[0] + dx, main.rect[1] + dy, main.rect[2] + dx, main.rect[3] + dy)
    wait_until(lambda: game.main_window().rect == moved, STATE_WAIT,
               "the window at %s (from %s)" % (moved, main.rect))
    # still the game's own frame and status line at the new place
    game.wait_status(cells, level=1, size=0, name="moved")
    assert game.close() == 0
    left, top, right, bottom = moved
    assert {name: desktop_prefix.setting(name)
            for name in ("WindowX", "WindowY", "WindowW", "WindowH", "Maximized")} == {
        "WindowX": ("REG_SZ", str(left)), "WindowY": ("REG_SZ", str(top)),
        "WindowW": ("REG_SZ", str(right - left)), "WindowH": ("REG_SZ", str(bottom - top)),
        "Maximized": ("REG_SZ", "0")}
    assert desktop_prefix.user_values() == []

    # the next start opens where the window was left
    game.start()
    again = game.wait_main_window()
    assert again.rect == moved
    assert game.close() == 0


@pytest.mark.parametrize("way", ["alt-tab", "task-list"])
def test_the_hidden_game_comes_back_from_the_window_manager(desktop_game, desktop_prefix, way):
    # An X window manager gives no keyboard to a minimised window, so a
    # second Esc cannot reach the hidden game here: the window manager's
    # window switcher or its task list (a taskbar, openbox's client list)
    # brings it back, and its frames run again.
    game = desktop_game
    desktop_prefix.set_setting("DrawDelay", "200")  # the title lives eight seconds
    game.start()
    main = game.wait_main_window()
    xid = game.x_window(main)
    assert xid is not None
    wait_until(lambda: pixels.title_visible(game.client_image()), STATE_WAIT, "the yellow title")
    game.key("Escape")
    hidden = wait_until(lambda: (lambda w: w if w and w.iconic else None)(game.main_window()),
                        STATE_WAIT, "the window to be minimised")
    assert hidden.text == "Windows Help"
    # two and a half times the title's whole life: had the frames run on,
    # even late ones on a busy machine, the title would be over
    time.sleep(20)
    env = desktop_prefix.env
    if way == "alt-tab":
        run(["xdotool", "key", "alt+Tab"], env=env, timeout=30)
    else:
        # what a taskbar's button does: ask the window manager to activate it
        run(["xdotool", "windowactivate", str(xid)], env=env, check=False, timeout=30)
    back = wait_until(lambda: (lambda w: w if w and not w.iconic and w.text == "Kravolt"
                               else None)(game.main_window()), STATE_WAIT, "the game to come back")
    assert game.probe.foreground() == back.hwnd
    wait_until(lambda: pixels.title_visible(game.client_image()), STATE_WAIT,
               "the title frozen while hidden, drawn again")
    wait_until(lambda: not pixels.title_visible(game.client_image()), STATE_WAIT,
               "the title to fade: the frames run again")
    assert game.close() == 0
