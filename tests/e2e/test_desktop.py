"""The game under a window manager, as on a player's desktop: its own
caption picture opens the system menu, the window moves by its caption, and
the placement it was moved to is kept."""

import kravolt_e2e as e2e
from kravolt_e2e import wait_until

HIGH_SCORE_ID = 502


def caption_border(main):
    return (main.width - (main.client[2] - main.client[0])) // 2 - 2


def mouse(game, *steps):
    e2e.run(["xdotool"] + [str(s) for s in steps], env=game.prefix.env, timeout=30)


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
    about = game.wait_owned(text="About", timeout=10)
    assert about.cls == "#32770"
    assert about.control(HIGH_SCORE_ID).text == "High Score: 0004321"
    game.save(game.screen(), "about")
    game.key("Return", window=about)
    wait_until(lambda: all(w.hwnd != about.hwnd or not w.visible for w in game.windows()), 10,
               "the About box to close")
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
    wait_until(lambda: game.main_window().rect == moved, 10,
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
