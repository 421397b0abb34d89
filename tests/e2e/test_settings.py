"""Registry settings taking effect on screen: key bindings, colours,
monochrome, the frame delay, the window placement and the high score."""

import time

import pytest

import game_driver
import pixels
import playing
from waiting import STATE_WAIT, run, wait_until


def start_playing(game, cells):
    main = game.start_playing(cells)
    return main


@pytest.mark.parametrize("fire, firing_key, silent_keys", [
    (None, "space", ["f"]),
    ("70", "f", ["space"]),        # F instead of Space
    ("abc", None, ["space", "f"]),  # converts to 0: no key fires
])
def test_fire_binding(game, prefix, cells, fire, firing_key, silent_keys):
    if fire is not None:
        prefix.set_setting("Fire", fire, subkey="Keys")
    keys = silent_keys + ([firing_key] if firing_key else [])
    start_playing(game, cells)
    seen = playing.shots_per_key(game, cells, keys)
    game.save(game.client_image(), "after-keys")
    assert game.close() == 0
    for key in silent_keys:
        assert seen[key] == 0, "%s fired a shot" % key
    if firing_key:
        assert seen[firing_key] > 0, "%s fired nothing" % firing_key


def test_black_setting_turns_the_background_dark_blue(game, prefix, cells):
    prefix.set_setting("Black", "0,0,128", subkey="Palette")
    main = start_playing(game, cells)
    time.sleep(0.5)
    image = game.client_image(main, name="dark-blue")
    counts = pixels.colours(image)
    total = image.width * image.height
    assert counts[pixels.DK_BLUE] > 0.8 * total, counts.most_common(4)
    assert counts[pixels.BLACK] == 0, "true black left in the playfield"
    assert game.close() == 0


def test_mono_leaves_only_black_and_white(game, prefix, cells):
    prefix.set_setting("Mono", "1", subkey="Palette")
    main = start_playing(game, cells)
    seen = set()
    for _ in range(6):
        seen |= set(pixels.colours(game.client_image(main)))
        time.sleep(0.25)
    game.save(game.client_image(main), "mono")
    assert seen <= {pixels.BLACK, pixels.WHITE}, sorted(seen - {pixels.BLACK, pixels.WHITE})[:8]
    assert pixels.WHITE in seen, "nothing is drawn"
    assert game.close() == 0


# a negative delay counts as absent (as a period it would be about 24 days)
@pytest.mark.parametrize("delay, shortest, longest", [(None, 1.0, 5.0), ("200", 5.0, 20.0),
                                                      ("-1", 1.0, 5.0)])
def test_draw_delay_sets_the_frame_period(game, prefix, delay, shortest, longest):
    # the title lives 40 frames: 2 s at the normal 50 ms, 8 s at 200 ms
    if delay is not None:
        prefix.set_setting("DrawDelay", delay)
    game.start()
    life = playing.title_life(game)
    assert shortest <= life <= longest, life
    assert game.close() == 0


def placement(prefix):
    values = {name: prefix.setting(name)
              for name in ("WindowX", "WindowY", "WindowW", "WindowH", "Maximized")}
    assert prefix.user_values() == []
    return values


def sz(text):
    return ("REG_SZ", text)


def test_placement_is_saved_and_comes_back(game, prefix, cells):
    first = start_playing(game, cells)
    assert game.close() == 0
    left, top, right, bottom = first.rect
    assert placement(prefix) == {"WindowX": sz(str(left)), "WindowY": sz(str(top)),
                                 "WindowW": sz(str(right - left)),
                                 "WindowH": sz(str(bottom - top)), "Maximized": sz("0")}
    second = start_playing(game, cells)
    assert second.rect == first.rect
    assert game.close() == 0


def test_stored_placement_is_used_and_kept(game, prefix, cells):
    for name, value in (("WindowX", "37"), ("WindowY", "45"), ("WindowW", "700"),
                        ("WindowH", "520")):
        prefix.set_setting(name, value)
    main = start_playing(game, cells)
    assert main.rect == (37, 45, 737, 565)
    assert not main.zoomed
    assert game.close() == 0
    assert placement(prefix) == {"WindowX": sz("37"), "WindowY": sz("45"), "WindowW": sz("700"),
                                 "WindowH": sz("520"), "Maximized": sz("0")}


@pytest.mark.parametrize("stored", [
    ("100000", "45", "700", "520"),    # a hand edit
    ("37", "5000", "700", "520"),      # a lower resolution
    ("-2000", "100", "700", "520"),    # a monitor on the left unplugged
    ("37", "45", "0", "520"),          # no width: nothing of the game would show
    ("37", "45", "700", "-5"),         # a negative height
    (None, None, "0", "520"),          # no room, and no place either
    (None, None, "-700", "-520"),
])
def test_placement_that_shows_nothing_opens_where_the_system_puts_a_window(game, prefix, cells,
                                                                           stored):
    default = start_playing(game, cells)
    assert game.close() == 0
    for name, value in zip(("WindowX", "WindowY", "WindowW", "WindowH"), stored):
        if value is None:
            prefix.delete_setting(name)
        else:
            prefix.set_setting(name, value)
    main = start_playing(game, cells)
    assert main.rect == default.rect, "opened at %s, not at the system's %s" % (
        main.rect, default.rect)
    assert game.close() == 0
    left, top, right, bottom = default.rect
    assert placement(prefix) == {"WindowX": sz(str(left)), "WindowY": sz(str(top)),
                                 "WindowW": sz(str(right - left)),
                                 "WindowH": sz(str(bottom - top)), "Maximized": sz("0")}


def test_placement_partly_on_the_screen_is_kept(game, prefix, cells):
    # the lower part below the screen's edge; the caption band, where the
    # status line is read, on it
    for name, value in (("WindowX", "37"), ("WindowY", "600"), ("WindowW", "700"),
                        ("WindowH", "520")):
        prefix.set_setting(name, value)
    main = start_playing(game, cells)
    assert main.rect == (37, 600, 737, 1120)
    assert game.close() == 0
    assert placement(prefix) == {"WindowX": sz("37"), "WindowY": sz("600"),
                                 "WindowW": sz("700"), "WindowH": sz("520"),
                                 "Maximized": sz("0")}


def test_maximized_starts_maximised_and_keeps_the_placement(game, prefix, cells, xserver):
    for name, value in (("WindowX", "37"), ("WindowY", "45"), ("WindowW", "700"),
                        ("WindowH", "520"), ("Maximized", "1")):
        prefix.set_setting(name, value)
    game.start()
    main = game.wait_main_window()
    assert main.zoomed
    left, top, right, bottom = main.client
    assert right - left >= xserver.width - 16 and bottom - top >= xserver.height - 64
    # the maximised frame: the restore button picture where the normal one was
    border = (main.width - (right - left)) // 2 - 2
    buttons = cells.picture(90)
    x = main.rect[0] + main.width - border - buttons.width
    y = main.rect[1] + border
    wait_until(lambda: pixels.picture_at(game.screen(), buttons, x, y), STATE_WAIT,
               "the maximised window's button picture")
    screen = game.screen()
    game.save(screen, "maximised")
    assert not pixels.picture_at(screen, cells.picture(91), x, y)
    assert game.close() == 0
    assert placement(prefix) == {"WindowX": sz("37"), "WindowY": sz("45"), "WindowW": sz("700"),
                                 "WindowH": sz("520"), "Maximized": sz("1")}


@pytest.mark.parametrize("stored", [None, 42])
def test_high_score_is_kept_when_no_game_ends(game, prefix, cells, stored):
    if stored is not None:
        prefix.set_setting("HiScore", stored, kind="REG_DWORD")
    start_playing(game, cells)
    assert game.close() == 0
    found = prefix.setting("HiScore")
    if stored is None:
        assert found is None, "a high score of 0 was written"
    else:
        assert found == ("REG_DWORD", stored)
    assert prefix.user_values() == []


def test_closing_while_the_game_is_over_keeps_its_score(game, prefix, cells):
    # A game that reached GAME OVER counts, though the program is closed
    # before the message ends and the next round takes the score.
    low = 5  # below any asteroid's points
    prefix.set_setting("HiScore", low, kind="REG_DWORD")
    game.start_playing(cells)
    game.key_down("Left")
    try:
        game.key_down("space")
        try:
            wait_until(lambda: (game.status(cells) or {}).get("score", 0) > low, 180,
                       "a score", interval=0.3)
        finally:
            game.key_up("space")
    finally:
        game.key_up("Left")
    game.choose_from_system_menu(1)  # New Game: GAME OVER, its score still shown
    over = wait_until(lambda: (lambda s: s if s and s["lives"] == 0 else None)(
        game.status(cells)), STATE_WAIT, "GAME OVER")
    assert game.close() == 0
    assert prefix.setting("HiScore") == ("REG_DWORD", over["score"])
    assert prefix.user_values() == []


def test_two_copies_keep_the_better_high_score(game, prefix, kravolt_exe, probe_exe, cells,
                                               tmp_path):
    # One copy is hidden with the boss key (so that it cannot score); a
    # second one, started meanwhile, finishes a better game and is closed
    # first. The hidden copy, closed last, still holds the low score it
    # read at its start: it must not write it over the better one.
    low = 5  # below any asteroid's points
    prefix.set_setting("HiScore", low, kind="REG_DWORD")
    first = game
    first.start_playing(cells)
    first.key("Escape")
    wait_until(lambda: (lambda w: w and w.iconic and w.text == "Windows Help")(
        first.main_window()), STATE_WAIT, "the first copy to hide")

    (tmp_path / "second").mkdir()
    second = game_driver.Game(prefix, kravolt_exe, probe_exe, tmp_path / "second")
    try:
        second.start()
        second.wait_main_window()  # captioned Kravolt: the hidden one is not
        second.wait_status(cells, level=1, timeout=STATE_WAIT)
        second.key_down("Left")
        try:
            second.key_down("space")
            try:
                wait_until(lambda: (second.status(cells) or {}).get("score", 0) > low, 180,
                           "a score in the second copy", interval=0.3)
            finally:
                second.key_up("space")
        finally:
            second.key_up("Left")
        # New Game ends the game, and the next one makes its score the high score
        second.choose_from_system_menu(1)
        second.wait_status(cells, level=1, score=0, lives=3, timeout=STATE_WAIT)
        assert second.close() == 0
        better = prefix.setting("HiScore")
        assert better[0] == "REG_DWORD" and better[1] > low, better
    finally:
        second.cleanup()

    # The keyboard went with the second copy's window: back to the hidden
    # one, as a click on its caption box gives it
    hidden = first.main_window()
    run(["xdotool", "windowfocus", "--sync", str(first.x_window(hidden))],
            env=prefix.env, timeout=30)
    first.key("alt+F4", window=hidden)
    assert first.wait_exit() == 0
    assert prefix.setting("HiScore") == better
    assert prefix.user_values() == []
