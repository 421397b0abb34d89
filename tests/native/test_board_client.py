"""The native program with a board (the Board setting) under Xvfb: the game
is played from the board's ticket, S in Ctrl+B's screen sends a lost game,
which the screen then tells ranked with its place, and the same ticket sent
again is told refused with the board's reason, and New Game plays from a
new ticket, as does the game begun by itself after GAME OVER, so that games
lost in a row are each ranked; a board that cannot be reached leaves the
game as it was; without Board the program offers no Submit and its replay
names no ticket."""

import json
import os
import pwd
import re
import signal
import socket
import subprocess
import urllib.request

import pytest

from native_harness import REPO_ROOT, program_path, wait_until
from test_best_games import GAME_OVER, SHORT_GAMES, scored_ends


@pytest.fixture
def board(tmp_path):
    """A board on SQLite served as its operator starts one, on a port the
    system finds free; its address."""
    exe = program_path("KRAVOLT_BOARD", REPO_ROOT / "build" / "native" / "kravolt-board")
    if not exe.is_file():
        pytest.fail("no kravolt-board at %s: run scripts/build.sh native" % exe, pytrace=False)
    log_path = tmp_path / "board.log"
    with open(log_path, "w") as log:
        proc = subprocess.Popen([str(exe), "serve", "--data", str(tmp_path / "board-data"),
                                 "--listen", "127.0.0.1:0"], stdout=log, stderr=log)

    def serving():
        if proc.poll() is not None:
            raise AssertionError("kravolt-board ended: " + log_path.read_text())
        return re.search(r"serving on (http://127\.0\.0\.1:\d+)/", log_path.read_text())
    address = wait_until(serving, 120, "the board to serve").group(1)
    yield address
    proc.send_signal(signal.SIGTERM)
    proc.wait(timeout=60)


def top(board):
    with urllib.request.urlopen(board + "/api/top", timeout=60) as r:
        return json.load(r)


def heading(game):
    return game.replay.read_text().splitlines()[0]


def test_a_lost_game_sent_with_s_is_ranked_and_its_ticket_again_refused(game, board):
    game.write_ini(SHORT_GAMES + "Board=%s\n" % board)
    game.start()
    wait_game_ends(game, 1)
    game.key("ctrl+b")
    game.wait_title("S submits")
    game.key("s")
    title = game.wait_title("board: r", timeout=600)
    assert title.endswith("board: ranked 1"), title
    entries = top(board)["entries"]
    assert len(entries) == 1
    assert entries[0]["name"] == pwd.getpwuid(os.getuid()).pw_name[:24]
    assert entries[0]["build"] == "native"
    game.key("s")
    title = game.wait_title("board: refused", timeout=600)
    assert title.endswith("board: refused: ticket already used"), title
    game.key("Escape")
    game.wait_title("Ctrl+N")
    # New Game plays from a new ticket: the replay kept at exit names it.
    with urllib.request.urlopen(board + "/api/board", timeout=60) as r:
        first = json.load(r)["entries"][0]["ticket"]
    frames = len(game.lines())
    game.key("ctrl+n")
    wait_until(lambda: len(game.lines()) > frames + 20, 600, "frames after New Game")
    assert game.close() == 0
    ticket = heading(game).split(" --ticket ")[1]
    assert len(ticket) == 32 and ticket != first
    # The setting stays as the player wrote it.
    assert game.read_ini()["Kravolt"]["Board"] == board


def afresh(lines):
    """The lines of each game started afresh: its frames count from 0 again."""
    parts = [[]]
    for line in lines:
        if parts[-1] and line["frame"] != parts[-1][-1]["frame"] + 1:
            parts.append([])
        parts[-1].append(line)
    return parts


def wait_game_ends(game, count):
    """Space held until count games ended with points: with a board set, a
    game that ends without any begins afresh too."""
    for n in range(1, count + 1):
        # Pressed again: a game started afresh holds no key.
        game.key_down("space")
        try:
            wait_until(lambda: sum(len(scored_ends(p)) for p in afresh(game.lines())) >= n,
                       GAME_OVER, "%d games lost with points" % n, interval=0.5)
        finally:
            game.key_up("space")


def test_games_lost_in_a_row_are_each_a_tickets_and_each_ranked(game, board):
    game.write_ini(SHORT_GAMES + "Board=%s\n" % board)
    game.start()
    wait_game_ends(game, 2)
    parts = afresh(game.lines())
    # Each game that ended is the last of its part: the next begins afresh.
    assert all(len(scored_ends(p)) <= 1 for p in parts), [len(scored_ends(p)) for p in parts]
    game.key("ctrl+b")
    game.wait_title("S submits")
    for rank in (1, 2):
        if rank > 1:
            game.key("Down")
            wait_until(lambda: "board: r" not in game.title(), 60, "the next game chosen")
        game.key("s")
        title = game.wait_title("board: r", timeout=600)
        assert title.endswith("board: ranked %d" % rank), title
    entries = top(board)["entries"]
    assert len(entries) == 2
    with urllib.request.urlopen(board + "/api/board", timeout=60) as r:
        tickets = {e["ticket"] for e in json.load(r)["entries"]}
    assert len(tickets) == 2
    game.key("Escape")
    assert game.close() == 0


def test_without_board_nothing_is_offered_and_no_ticket_named(game):
    game.write_ini(SHORT_GAMES)
    game.start()
    wait_game_ends(game, 1)
    game.key("ctrl+b")
    title = game.wait_title("best games")
    assert "S submits" not in title and "board" not in title
    game.key("s")  # not a key of this screen without a board
    game.key("Escape")
    assert game.close() == 0
    assert "--ticket" not in heading(game) and "--rules" not in heading(game)


def test_a_board_not_reached_leaves_the_game_unranked(game):
    # A port held bound, never listened on: connections to it are refused.
    with socket.socket() as held:
        held.bind(("127.0.0.1", 0))
        game.write_ini(SHORT_GAMES + "Board=http://127.0.0.1:%d\n" % held.getsockname()[1])
        game.start()
        wait_game_ends(game, 1)
        game.key("ctrl+b")
        game.wait_title("S submits")
        game.key("s")
        title = game.wait_title("board: refused", timeout=600)
        assert "the board cannot be reached" in title, title
        game.key("Escape")
        assert game.close() == 0
    assert "--ticket" not in heading(game)
    log = (game.workdir / "program.log").read_text()
    assert "no ticket from the board" in log, log
