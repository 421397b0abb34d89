"""What watching a replay shows in the native program under Xvfb: WATCHING
along the top of the field while it plays, its speed after 1, 2 and 4,
REPLAY ENDED at the end of a best game watched; Esc or Ctrl+N stops it; the
strip's high score stays the player's; and the state lines stay those of
kravolt-sim whatever was shown or pressed.

The replays watched are of a thin window (40 x 600): fitted into the
800 x 600 field it is a column in the middle, and everything else of the
field is black but for what the program draws over it."""

import json

import pytest

from native_harness import LONG, STARTUP, sim_trace, wait_until
from test_best_games import replay_name

STRIP = 20
FIELD_W, FIELD_H = 800, 600
PLAYER = "[Kravolt]\nLicenseRead=dword:1\nHiScore=dword:42\n"


def thin_replay(frames, hiscore=99999, delay=50):
    return ("# kravolt replay: --seed 5 --frames %d --width 40 --height 600 --field 0 "
            "--draw-delay %d --hiscore %d\n1-20 Fire\n30-60 Clockwise\n" % (frames, delay, hiscore))


def drawn_over(shot):
    """The rows of the field (0 at its top) holding pixels that are not
    black outside the watched column, how many such pixels, and how wide
    they spread."""
    rows, count, columns = set(), 0, []
    pixels = shot.load()
    for y in range(STRIP, min(shot.height, STRIP + FIELD_H)):
        for x in range(shot.width):
            if abs(x - shot.width // 2) <= 24:
                continue
            if pixels[x, y] != (0, 0, 0):
                rows.add(y - STRIP)
                count += 1
                columns.append(x)
    return rows, count, (max(columns) - min(columns) if columns else 0)


def watching_note(game):
    """The note's rows and pixels once the field shows it."""
    def shown():
        rows, count, width = drawn_over(game.screenshot("watching"))
        return (rows, count, width) if count else None
    return wait_until(shown, LONG, "a note over the watched field")


def test_watching_shows_over_the_field_takes_the_speed_keys_and_esc_stops_it(either_game, sim,
                                                                             tmp_path):
    game = either_game
    replay = tmp_path / "thin.keys"
    replay.write_text(thin_replay(100000))
    game.write_ini(PLAYER)
    game.start("--replay", str(replay))
    game.wait_line(lambda line: line["frame"] >= 3, LONG, "the replay's frames")
    rows, _, plain = watching_note(game)
    game.wait_title("watching a replay: 1, 2, 4 its speed, Esc stops")
    # Along the top: the game under it stays in sight.
    assert max(rows) < FIELD_H // 10, sorted(rows)
    # Four times the speed: the note says so (" AT 4X" is six letters more,
    # more than the frame's digits grow by meanwhile), and back at 1.
    widths = [plain]
    for key, wider in (("4", True), ("2", None), ("1", False)):
        game.key(key)

        def told():
            width = drawn_over(game.screenshot("speed"))[2]
            if wider is None or (width > widths[-1] + 40 if wider else width < widths[-1] - 40):
                return width
            return None
        widths.append(wait_until(told, LONG, "the note after %s" % key))
    # The strip's high score is the player's, not the replay's.
    strip = game.screenshot("strip").crop((FIELD_W - 200, 0, FIELD_W, STRIP))
    game.key("Escape")
    assert game.proc.wait(STARTUP) == 0
    played = game.lines()
    assert 3 <= played[-1]["frame"] < 100000
    assert played == [json.loads(line) for line in sim_trace(sim, replay)[:len(played)]]
    assert played[0]["highScore"] == 99999  # the game watched keeps its own
    for ini, same in ((PLAYER, True), (PLAYER.replace("=dword:42", "=dword:99999"), False)):
        game.write_ini(ini)
        game.start()
        game.status_cells()
        own = game.screenshot("own").crop((FIELD_W - 200, 0, FIELD_W, STRIP))
        assert (own.tobytes() == strip.tobytes()) == same, ini
        assert game.close() == 0


def test_ctrl_n_stops_a_replay_watched_from_the_command_line(game, tmp_path):
    replay = tmp_path / "thin.keys"
    replay.write_text(thin_replay(100000))
    game.write_ini(PLAYER)
    game.start("--replay", str(replay))
    game.wait_line(lambda line: line["frame"] >= 3, LONG, "the replay's frames")
    game.key("ctrl+n")
    assert game.proc.wait(STARTUP) == 0
    assert game.lines()[-1]["frame"] < 100000
    # Nothing that is kept changed.
    assert game.read_ini()["Kravolt"]["HiScore"] == "dword:42"


@pytest.mark.parametrize("stop", ["Escape", "ctrl+n"])
def test_a_best_game_ends_with_replay_ended_and_esc_or_ctrl_n_plays_again(either_game, stop):
    game = either_game
    text = thin_replay(30, hiscore=0, delay=10)
    game.write_ini(PLAYER)
    game.best.mkdir(parents=True)
    (game.best / replay_name(text)).write_text(text)
    (game.best / "best.ini").write_text(
        "[Game 1]\nScore=500\nLevel=1\nDate=2024-02-03 04:05\nStart=0\nReplay=%s\n"
        % replay_name(text))
    game.start()
    game.status_cells()
    game.key("ctrl+b")
    game.wait_title("best games")
    game.key("Return")
    game.wait_title("the replay has ended")
    rows, count, _ = watching_note(game)
    # In the middle of the field, and WATCHING gone from its top.
    assert min(rows) > FIELD_H // 4 and max(rows) < FIELD_H * 3 // 4, sorted(rows)
    assert count > 300
    ended = len(game.lines())
    game.key(stop)
    game.wait_title("Ctrl+N new game")
    wait_until(lambda: len(game.lines()) > ended + 3, LONG, "the player's new game")
    assert game.lines()[ended]["frame"] == 0
    assert game.lines()[ended]["highScore"] == 42  # the player's own again
    assert game.close() == 0
