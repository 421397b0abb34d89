"""Start-up and shut-down of the game, its frame, caption pictures and the
status line as a player first sees them, on a bare X server and under a
window manager."""

import pixels
import status_cells
from waiting import STATE_WAIT, wait_until


def test_window_appears_and_alt_f4_exits_with_code_0(any_game):
    game = any_game
    game.start()
    main = game.wait_main_window()
    assert main.visible and not main.iconic and not main.zoomed
    assert main.width > 0 and main.height > 0
    assert main.client[2] > main.client[0] and main.client[3] > main.client[1]
    game.window_image(main, name="startup")

    assert game.close() == 0
    assert game.main_window() is None


def test_frame_shows_its_pictures_and_the_status_line_in_the_caption_band(any_game, cells):
    game = any_game
    main = game.start_playing(cells)
    image = game.window_image(main, name="frame")
    width, client_width = main.width, main.client[2] - main.client[0]
    border = (width - client_width) // 2 - 2

    ship_picture = cells.picture(80)
    assert (border + 1, border + 2) in status_cells.find_picture(image, ship_picture, rows=40), \
        "the small ship picture is not at the left of the caption band"
    buttons_normal = cells.picture(91)
    assert (width - border - buttons_normal.width, border) in status_cells.find_picture(
        image, buttons_normal, rows=40), "the normal window's button picture is missing"
    assert status_cells.find_picture(image, cells.picture(90), rows=40) == [], \
        "a normal window shows the maximised window's buttons"

    left = 2 * border + ship_picture.width
    assert cells.find(image, status_cells.CELL_LEVEL) == [(left, border + 1)], \
        "the status line does not start right of the small picture"
    assert game.close() == 0


def test_status_line_at_start(any_game, cells):
    game = any_game
    # LEVEL 01, SIZE blank 0, SCORE 0000000, three hearts, shields and bombs
    main = game.start_playing(cells, level=1, size=0, score=0, lives=3, shields=3, bombs=3)
    game.window_image(main, name="status")
    assert game.close() == 0


def test_title_rises_at_start_and_fades(game):
    game.start()
    game.wait_main_window()
    wait_until(lambda: pixels.title_visible(game.client_image()), STATE_WAIT, "the yellow title")
    game.save(game.client_image(), "title")
    # a glyph lives 40 frames, two seconds at the normal frame delay
    wait_until(lambda: not pixels.title_visible(game.client_image()), STATE_WAIT, "the title to fade")
    assert game.running()
    assert game.close() == 0


def test_wine_offers_its_own_fonts(game, cells):
    # Marlett draws the system menu's restore, minimise, maximise and close
    # symbols; without it the menu shows "2", "0", "1" and "r".
    game.start_playing(cells)
    fonts = game.probe.fonts()
    assert "Marlett" in fonts, sorted(fonts)
    assert "Tahoma" in fonts, sorted(fonts)
    assert game.close() == 0
