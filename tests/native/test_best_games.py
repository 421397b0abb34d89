"""The native program's best games under Xvfb: a game lost firing goes
into the table with its replay, which --export-best writes out and
kravolt-sim plays to the program's own state lines; Ctrl+B's screen
watches a later game of the session and Ctrl+N plays again; a stored table
with a bad entry is reported in a box and kept aside; two copies closing
one after the other keep the games of both."""

import subprocess

from state_line import ship
from native_harness import LONG, sim_trace, wait_until

# With no keys the ship is lost sooner or later; in a crowded field (the
# largest objects) at 100 frames a second, within seconds, but a loaded
# machine may be far slower.
GAME_OVER = 600

SHORT_GAMES = "[Kravolt]\nLicenseRead=dword:1\nDrawDelay=10\nFieldSize=8\n"


def game_ends(lines):
    """The frames in which a game ended (BeginRound's new game), each with
    the frame its game began in: the ship's counter back from 0."""
    ends, start = [], 0
    for k in range(1, len(lines)):
        if lines[k]["frame"] != lines[k - 1]["frame"] + 1:
            break  # a watched replay's lines follow the player's
        if ship(lines[k - 1], "counter") == 0 and ship(lines[k], "counter") > 0:
            ends.append((start, k))
            start = k
    return ends


def scored_ends(lines):
    """The ends of the games that scored: a game of no points is never kept."""
    return [(start, k) for start, k in game_ends(lines) if lines[k - 1]["score"] > 0]


def wait_game_ends(game, count):
    """The first count games that ended with points, Space held meanwhile."""
    game.key_down("space")
    try:
        return wait_until(lambda: (lambda e: e if len(e) >= count else None)(
            scored_ends(game.lines())), GAME_OVER, "%d games lost with points" % count,
            interval=0.5)
    finally:
        game.key_up("space")


def read_table(path):
    """The games of best.ini in order, each a dict of its values."""
    games, current = [], None
    for line in path.read_text().splitlines():
        line = line.strip()
        if not line or line[0] in ";#":
            continue
        if line.startswith("["):
            current = {}
            games.append(current)
        else:
            name, value = line.split("=", 1)
            current[name] = value
    return games


def fnv1a64(data):
    h = 14695981039346656037
    for b in data:
        h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h


def replay_name(text):
    return "best-%016x.keys" % fnv1a64(text.encode())


def test_a_lost_game_is_in_the_table_and_its_exported_replay_verifies(game, sim, tmp_path):
    game.write_ini(SHORT_GAMES)
    game.start()
    (start, k), = wait_game_ends(game, 1)[:1]
    assert game.close() == 0

    played = game.state_lines.read_text().splitlines()
    lines = game.lines()
    table = read_table(game.best / "best.ini")
    first = [g for g in table if g["Start"] == str(start)]
    assert len(first) == 1, table
    entry = first[0]
    assert int(entry["Score"]) == lines[k - 1]["score"]
    assert int(entry["Level"]) == max(line["level"] for line in lines[start:k])
    assert (game.best / entry["Replay"]).is_file()
    # The table's top is the high score the settings keep.
    hiscore = game.read_ini()["Kravolt"].get("HiScore", "dword:0")
    assert hiscore == "dword:%s" % table[0]["Score"]

    out = tmp_path / "exported.keys"
    place = table.index(entry) + 1
    run = subprocess.run([str(game.program), "--export-best", str(place), str(out)],
                         env=game.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    assert str(out) in run.stdout
    replayed = sim_trace(sim, out)
    # The replay stops where the game was counted, once it was over (its
    # ship's counter at 0) and before the next round began, and its state
    # lines are those the program wrote.
    over = next(i for i in range(start, k) if ship(lines[i], "counter") == 0)
    assert over < len(replayed) <= k
    assert replayed == played[:len(replayed)]
    assert '"score":%s,' % entry["Score"] in replayed[-1]

    # A game the table does not have is refused.
    run = subprocess.run([str(game.program), "--export-best", str(len(table) + 1), str(out)],
                         env=game.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         text=True, timeout=120)
    assert run.returncode == 2 and "the table has" in run.stderr, run.stderr


def test_ctrl_b_watches_a_later_game_then_ctrl_n_plays_again(game, sim):
    game.write_ini(SHORT_GAMES)
    game.start()
    wait_game_ends(game, 2)
    game.key("ctrl+b")
    game.wait_title("best games")
    game.key("Return")
    game.wait_title("watching best game 1")
    # The watch saved the table first: which row holds a game that began
    # later in the session, whose replay runs through the first at once.
    table = read_table(game.best / "best.ini")
    row = next(i for i, g in enumerate(table) if int(g["Start"]) > 0)
    # Ctrl+B during a watch stands it still and chooses again.
    game.key("ctrl+b")
    game.wait_title("best games")
    before = len(game.lines())
    for _ in range(row):
        game.key("Down")
    game.key("Return")
    game.wait_title("watching best game %d" % (row + 1))
    expected = sim_trace(sim, game.best / table[row]["Replay"])
    game.wait_title("the replay has ended", GAME_OVER)
    written = game.state_lines.read_text().splitlines()
    assert written[before:before + len(expected)] == expected
    assert len(written) == before + len(expected)  # the replay stands at its end

    game.key("ctrl+n")
    game.wait_title("Ctrl+N new game")
    # The player's new game runs: a start-up line, then frames again.
    wait_until(lambda: len(game.lines()) > before + len(expected) + 10, LONG,
               "the new game's frames")
    assert game.lines()[before + len(expected)]["frame"] == 0
    assert game.close() == 0
    # Watching changed nothing that is kept: the high score is the table's top.
    table = read_table(game.best / "best.ini")
    hiscore = game.read_ini()["Kravolt"].get("HiScore", "dword:0")
    assert hiscore == "dword:%s" % table[0]["Score"]


GOOD_REPLAY = ("# kravolt replay: --seed 5 --frames 40 --width 800 --height 600 --field 0 "
               "--draw-delay 50 --hiscore 0\n1-20 Fire\n")


def good_entry(score, replay=GOOD_REPLAY, start=0):
    return ("[Game 1]\nScore=%d\nLevel=2\nDate=2024-02-03 04:05\nStart=%d\nReplay=%s\n"
            % (score, start, replay_name(replay)))


def test_a_bad_entry_is_told_and_the_table_kept_aside(game):
    game.write_ini("[Kravolt]\nLicenseRead=dword:1\n")
    game.best.mkdir(parents=True)
    (game.best / replay_name(GOOD_REPLAY)).write_text(GOOD_REPLAY)
    stored = good_entry(777) + "\n[Game 2]\nScore=many\nLevel=1\nStart=0\n" \
        "Replay=best-00000000000000aa.keys\n"
    (game.best / "best.ini").write_text(stored)
    (game.best / "best-00000000000000aa.keys").write_text("something of the player's\n")
    game.start()
    box = game.message_box("Kravolt best games")
    game.dismiss(box)
    # The game the table could read is there to watch.
    game.key("ctrl+b")
    game.wait_title("best games")
    game.key("Escape")
    game.wait_title("Ctrl+N new game")
    assert game.close() == 0
    assert (game.best / "best.ini.bad").read_text() == stored
    table = read_table(game.best / "best.ini")
    assert [g["Score"] for g in table] == ["777"]
    # No file of the player's is lost.
    assert (game.best / "best-00000000000000aa.keys").read_text() == \
        "something of the player's\n"
    assert (game.best / replay_name(GOOD_REPLAY)).read_text() == GOOD_REPLAY


def test_two_copies_closing_in_turn_keep_the_games_of_both(game, another_copy):
    game.write_ini(SHORT_GAMES)
    game.best.mkdir(parents=True)
    (game.best / replay_name(GOOD_REPLAY)).write_text(GOOD_REPLAY)
    (game.best / "best.ini").write_text(good_entry(999999))
    # The same settings and data folders: two copies of one player's game.
    second = another_copy(game)
    game.start()
    second.start()
    ((s1, k1),) = wait_game_ends(game, 1)[:1]
    ((s2, k2),) = wait_game_ends(second, 1)[:1]
    assert game.close() == 0
    assert second.close() == 0
    table = read_table(game.best / "best.ini")
    names = [g["Replay"] for g in table]
    assert len(set(names)) == len(names)
    assert table[0]["Score"] == "999999" and names[0] == replay_name(GOOD_REPLAY)
    # Each copy's first game that scored, with its own replay beside the table.
    mine = {g["Replay"]: g for g in table if g["Start"] in (str(s1), str(s2))
            and g is not table[0]}
    assert len(mine) >= 2, table
    scores = sorted(int(g["Score"]) for g in mine.values())
    expected = sorted([game.lines()[k1 - 1]["score"], second.lines()[k2 - 1]["score"]])
    assert all(s in scores for s in expected), (scores, expected)
    for name in names:
        assert (game.best / name).is_file(), name
