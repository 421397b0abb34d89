"""A game that is over counts, whatever the player does next: quitting
during GAME OVER or within the message after New Game, or watching a best
game then, keeps its score as the high score and the game in the best
games, with a replay that plays to the program's own state lines; a game of
no points never enters the table; and it is saved as soon as it is over, so
that a program killed then has kept it."""

import pytest

from native_harness import LONG, STARTUP, sim_trace, wait_until
from state_line import ship
from test_best_games import GAME_OVER, GOOD_REPLAY, good_entry, read_table, replay_name

SHORT_GAMES = "[Kravolt]\nLicenseRead=dword:1\nDrawDelay=10\nFieldSize=8\n"


def play_until(game, test, what):
    """Space held until a state line passes test; that line."""
    game.key_down("space")
    try:
        return game.wait_line(test, GAME_OVER, what)
    finally:
        game.key_up("space")


def over_with_points(game, how):
    """Brings the game to an end that shows a message: the last life lost
    (GAME OVER), or New Game pressed with points; then the keys that follow
    go in the same breath, before the message can end."""
    if how == "game over":
        play_until(game, lambda line: ship(line, "counter") == 0 and line["score"] > 0 and
                   line["transitionPending"], "GAME OVER with points")
        return []
    play_until(game, lambda line: ship(line, "counter") > 0 and line["score"] > 0, "points")
    return ["ctrl+n"]


def exit_code(game, timeout=LONG):
    return game.proc.wait(timeout)


def assert_counted(game, sim, score):
    """The settings keep score as the high score, and the table the game,
    whose replay plays to the program's lines, the last with that score."""
    assert game.read_ini()["Kravolt"]["HiScore"] == "dword:%d" % score
    entries = [g for g in read_table(game.best / "best.ini") if g["Score"] == str(score)]
    assert len(entries) == 1, read_table(game.best / "best.ini")
    played = game.state_lines.read_text().splitlines()
    replayed = sim_trace(sim, game.best / entries[0]["Replay"])
    assert replayed == played[:len(replayed)]
    assert '"score":%d,' % score in replayed[-1]
    return entries[0]


@pytest.mark.parametrize("how", ["game over", "new game"])
def test_quitting_while_the_game_is_over_keeps_it(game, sim, how):
    game.write_ini(SHORT_GAMES)
    game.start()
    keys = over_with_points(game, how)
    game.key(*keys, "ctrl+q")
    assert exit_code(game) == 0
    last = game.last_line()
    # The program ended while the message showed: the next round never began.
    assert ship(last, "counter") == 0 and last["transitionPending"]
    assert last["highScore"] < last["score"]
    assert_counted(game, sim, last["score"])


def test_watching_a_best_game_while_the_game_is_over_keeps_it(game, sim):
    game.write_ini(SHORT_GAMES)
    game.best.mkdir(parents=True)
    (game.best / replay_name(GOOD_REPLAY)).write_text(GOOD_REPLAY)
    (game.best / "best.ini").write_text(good_entry(1))
    game.start()
    keys = over_with_points(game, "new game")
    before = len(game.lines())
    game.key(*keys, "ctrl+b")
    game.wait_title("best games")
    played = game.lines()[before - 1:]
    assert ship(played[-1], "counter") == 0 and played[-1]["transitionPending"]
    score = played[-1]["score"]
    # The game just over is listed first as soon as it is over (and saved
    # then); the stored one, second, is watched.
    wait_until(lambda: [g["Score"] for g in read_table(game.best / "best.ini")] ==
               [str(score), "1"], LONG, "the game over saved")
    game.key("Down", "Return")
    game.wait_title("watching best game 2")
    game.wait_title("the replay has ended", GAME_OVER)
    game.key("ctrl+q")
    assert exit_code(game) == 0
    entry = assert_counted(game, sim, score)
    assert int(entry["Start"]) == 0
    assert [g["Score"] for g in read_table(game.best / "best.ini")] == [str(score), "1"]


def test_a_game_of_no_points_never_enters_the_best_games(game):
    game.write_ini(SHORT_GAMES)
    game.start()
    game.wait_line(lambda line: line["frame"] >= 1, STARTUP, "the first frame")
    # New Game at once, and its end: no key fired a shot.
    game.key("ctrl+n")
    game.wait_line(lambda line: ship(line, "counter") == 0, LONG, "New Game's message")
    game.wait_line(lambda line: ship(line, "counter") == 3, LONG, "the next game's first round")
    game.key("ctrl+n", "ctrl+q")
    assert exit_code(game) == 0
    assert all(line["score"] == 0 for line in game.lines())
    table = game.best / "best.ini"
    assert not table.exists() or read_table(table) == []
    assert "HiScore" not in game.read_ini()["Kravolt"]


def test_a_program_killed_after_its_game_is_over_has_kept_it(game, sim):
    game.write_ini(SHORT_GAMES)
    game.start()
    over_with_points(game, "game over")
    # Saved as soon as the game is over: the program is then killed
    # outright, with no exit of its own.
    score = game.last_line()["score"]
    wait_until(lambda: (game.best / "best.ini").is_file() and
               game.read_ini()["Kravolt"].get("HiScore") == "dword:%d" % score,
               LONG, "the game over saved")
    game.proc.kill()
    game.proc.wait(LONG)
    assert_counted(game, sim, score)
