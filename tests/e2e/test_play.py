"""The README's play command as a new player meets it, on a desktop with a
window manager: the first start makes the game's own Wine prefix and shows
no dialog but the game's first-run notice; a game played to GAME OVER leaves
its high score, which the second start keeps."""

import time

import game_driver
import wine_prefix
from waiting import STATE_WAIT, wait_until

PLAY = ["bash", str(game_driver.REPO_ROOT / "scripts" / "play.sh")]
HIGH_SCORE_ID = 502


def visible_top_level(game):
    return [w for w in game.windows() if w.visible]


def test_play_command_from_a_fresh_start_to_a_kept_high_score(desktop_xserver, kravolt_exe,
                                                              probe_exe, cells, tmp_path):
    prefix = wine_prefix.WinePrefix(tmp_path / "data", desktop_xserver.display)
    game = game_driver.Game(prefix, kravolt_exe, probe_exe, tmp_path)
    try:
        assert not (tmp_path / "data").exists()
        # installs nothing (all there), builds nothing new, makes the prefix
        game.start(command=PLAY)
        main = game.wait_main_window(timeout=120)
        notice = game.wait_owned(timeout=30)
        assert notice.cls == "#32770"
        text = notice.control(0xFFFF).text
        assert "Alt+Space" in text and "picture" in text, text
        # nothing else asks anything: no installer, no second dialog
        for _ in range(8):
            assert {w.hwnd for w in visible_top_level(game)} == {main.hwnd, notice.hwnd}, \
                [(w.cls, w.text) for w in visible_top_level(game)]
            time.sleep(0.5)
        game.save(game.screen(), "first-start")
        game.key("Return", window=notice)
        wait_until(lambda: not game.owned_windows(), STATE_WAIT, "the notice to close")

        # play: turn and fire until something is hit
        game.wait_status(cells, level=1)
        game.key_down("Left")
        try:
            game.key_down("space")
            try:
                wait_until(lambda: (game.status(cells) or {}).get("score", 0) > 0, 180,
                           "a score", interval=0.3)
            finally:
                game.key_up("space")
        finally:
            game.key_up("Left")

        # New Game ends this one: GAME OVER, its score still shown
        menu = game.click_caption_picture()
        assert menu is not None
        game.key("Up", "Up", "Return")  # "New Game&!", the last but one item
        over = wait_until(lambda: (lambda s: s if s and s["lives"] == 0 else None)(
            game.status(cells)), STATE_WAIT, "GAME OVER")
        final = over["score"]
        assert final > 0
        game.wait_status(cells, level=1, score=0, lives=3, timeout=STATE_WAIT, name="new-game")
        assert game.close() == 0
        assert prefix.setting("HiScore") == ("REG_DWORD", final)
        assert prefix.setting("LicenseRead") == ("REG_DWORD", 1)
        assert prefix.user_values() == []

        # the second start: the same prefix, no notice, the high score kept
        game.start(command=PLAY)
        main = game.wait_main_window(timeout=120)
        game.wait_status(cells, level=1, name="second-start")
        assert game.owned_windows() == []
        game.click_caption_picture()
        game.key("Up", "Return")  # "&About...", the last item
        about = game.wait_owned(text="About", timeout=STATE_WAIT)
        assert about.control(HIGH_SCORE_ID).text == "High Score: %07d" % final
        game.key("Return", window=about)
        wait_until(lambda: not game.owned_windows(), STATE_WAIT, "the About box to close")
        assert game.close() == 0
    finally:
        game.cleanup()
        prefix.kill()
        prefix.remove()
