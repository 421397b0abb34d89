"""Workers share one board through its database's queue, on SQLite and on
a PostgreSQL server started here: every submission gets exactly one
result, even when a worker is killed mid-job or its lease runs out while
it still works."""
import json
import signal
import sqlite3
import subprocess

import pytest

from conftest import Game, Process, Store, board_path, wait_for

# Long enough that a worker is still on it when the test acts: seconds of
# re-play, as the field fills up after the game is over.
LONG_FRAMES = 100000


@pytest.fixture(params=["sqlite", "postgres"])
def store(request, tmp_path):
    if request.param == "postgres":
        return Store("postgres", tmp_path, request.getfixturevalue("postgres"))
    return Store("sqlite", tmp_path)


@pytest.fixture
def workers(tmp_path):
    started = []

    def start(store, *extra):
        p = Process(["work"] + store.args + list(extra), tmp_path)
        started.append(p)
        return p
    yield start
    for p in started:
        p.stop()


def long_game(tmp_path):
    return Game(tmp_path, 77, frames=LONG_FRAMES, draw_delay=50, script="1-400 Fire,Clockwise\n")


def test_the_board_ranks_on_postgres_and_keeps_its_schema_version(start_board, tmp_path,
                                                                    postgres):
    store = Store("postgres", tmp_path, postgres)
    board = start_board(db=store.conninfo)
    t = board.ticket()
    game = Game(tmp_path, t["seed"], ticket=t["ticket"], frames=150)
    status, answer = board.submit(game)
    assert status == 202, answer
    assert board.fate(answer["id"])["status"] == "ranked"
    again = board.submit(game)
    assert again[0] == 422 and again[1]["reason"] == "ticket already used"
    assert store.rows("SELECT version FROM schema_version") == [("2",)]
    status, kind, whole = board.request("GET", "/api/board")
    assert (status, [e["id"] for e in json.loads(whole)["entries"]]) == (200, [answer["id"]])
    (tmp_path / "board.json").write_bytes(whole)
    run = subprocess.run([board_path(), "audit", tmp_path / "board.json"], capture_output=True,
                         text=True, timeout=600)
    assert (run.returncode, run.stdout) == (0, "1 entries, 0 do not replay\n")
    board.stop()
    second = start_board(db=store.conninfo)
    assert second.json("GET", "/api/top")[1]["total"] == 1
    assert store.rows("SELECT version FROM schema_version") == [("2",)]


def test_the_board_and_its_worker_go_on_after_the_database_server_restarts(
        start_board, tmp_path, postgres):
    store = Store("postgres", tmp_path, postgres)
    board = start_board(db=store.conninfo)
    postgres.restart()

    def ticket_again():
        status, answer = board.json("POST", "/api/tickets")
        assert status in (201, 500), answer
        return answer if status == 201 else None
    t = wait_for("the board to reach the database again", ticket_again, every=0.5)
    game = Game(tmp_path, t["seed"], ticket=t["ticket"], frames=120)
    status, answer = board.submit(game)
    assert status == 202, answer
    assert board.fate(answer["id"])["status"] == "ranked"


def test_two_workers_share_the_queue_and_give_one_result_each(start_board, workers, store,
                                                              tmp_path):
    board = start_board("--no-worker", *store.args)
    a, b = workers(store), workers(store)
    ids = []
    for keys_seed in range(1, 9):
        t = board.ticket()
        game = Game(tmp_path, t["seed"], ticket=t["ticket"], frames=150, keys_seed=keys_seed)
        status, answer = board.submit(game)
        assert status == 202, answer
        ids.append(answer["id"])
    for sid in ids:
        assert board.fate(sid)["status"] == "ranked"
    counts = store.rows("SELECT submission, COUNT(*) FROM results GROUP BY submission "
                        "ORDER BY submission")
    assert counts == [(str(sid), "1") for sid in ids]
    assert board.json("GET", "/api/top")[1]["total"] == len(ids)
    assert a.proc.poll() is None and b.proc.poll() is None


def test_a_worker_killed_mid_job_leaves_one_result_after_another_takes_it(
        start_board, workers, store, tmp_path):
    board = start_board("--no-worker", *store.args)
    status, answer = board.submit(long_game(tmp_path))
    assert status == 202, answer
    sid = answer["id"]
    first = workers(store, "--lease", "2")
    first.wait_line(f"job {sid} claimed")
    first.proc.send_signal(signal.SIGKILL)
    first.proc.wait()
    assert board.json("GET", f"/api/submissions/{sid}")[1]["status"] == "queued"
    second = workers(store, "--lease", "600")
    assert board.fate(sid)["status"] == "verified"
    second.wait_line(f"job {sid} verified")
    assert store.rows(f"SELECT COUNT(*) FROM results WHERE submission = {sid}") == [("1",)]
    assert store.rows(f"SELECT attempts FROM submissions WHERE id = {sid}") == [("2",)]
    assert f"job {sid} verified" not in first.text()


def test_a_worker_that_stalls_past_its_lease_gives_no_second_result(
        start_board, workers, store, tmp_path):
    board = start_board("--no-worker", *store.args)
    sid = board.submit(long_game(tmp_path))[1]["id"]
    stalled = workers(store, "--lease", "1")
    stalled.wait_line(f"job {sid} claimed")
    stalled.proc.send_signal(signal.SIGSTOP)
    other = workers(store, "--lease", "600")
    assert board.fate(sid)["status"] == "verified"
    other.wait_line(f"job {sid} verified")
    stalled.proc.send_signal(signal.SIGCONT)
    stalled.wait_line(f"job {sid} done already by another worker", timeout=600)
    assert store.rows(f"SELECT COUNT(*) FROM results WHERE submission = {sid}") == [("1",)]
    assert store.rows(f"SELECT attempts FROM submissions WHERE id = {sid}") == [("2",)]
    assert board.json("GET", "/api/verified")[1]["total"] == 1


def test_a_long_job_keeps_its_lease_while_its_worker_lives(start_board, workers, store,
                                                           tmp_path):
    board = start_board("--no-worker", *store.args)
    sid = board.submit(long_game(tmp_path))[1]["id"]
    busy = workers(store, "--lease", "3")
    busy.wait_line(f"job {sid} claimed")
    idle = workers(store, "--lease", "600")
    assert board.fate(sid)["status"] == "verified"
    busy.wait_line(f"job {sid} verified")
    assert f"job {sid}" not in idle.text()
    assert store.rows(f"SELECT attempts FROM submissions WHERE id = {sid}") == [("1",)]


def test_many_workers_at_once_count_every_game_once(start_board, workers, store, tmp_path):
    board = start_board("--no-worker", *store.args)
    game = Game(tmp_path, 31, frames=60)
    ids = [board.submit(game)[1]["id"] for _ in range(48)]
    for _ in range(6):
        workers(store)
    for sid in ids:
        assert board.fate(sid)["status"] == "verified"
    assert board.json("GET", "/api/verified")[1]["total"] == len(ids)
    assert store.rows("SELECT COUNT(*) FROM results") == [(str(len(ids)),)]


# The first schema, as the program made it before the counts were spread
# over rows; the identity column is each database's own.
FIRST_SCHEMA = [
    "CREATE TABLE schema_version (version INTEGER NOT NULL)",
    "INSERT INTO schema_version (version) VALUES (1)",
    "CREATE TABLE tickets (ticket TEXT PRIMARY KEY, seed BIGINT NOT NULL, "
    "issued BIGINT NOT NULL, used BIGINT NOT NULL DEFAULT 0)",
    "CREATE TABLE submissions (id @IDENTITY@, name TEXT NOT NULL, build TEXT NOT NULL, "
    "replay TEXT NOT NULL, claimed_score BIGINT NOT NULL, claimed_level BIGINT NOT NULL, "
    "claimed_state TEXT NOT NULL, ticket TEXT NOT NULL, frames BIGINT NOT NULL, "
    "received BIGINT NOT NULL, status TEXT NOT NULL, reason TEXT NOT NULL DEFAULT '', "
    "score BIGINT NOT NULL DEFAULT 0, level BIGINT NOT NULL DEFAULT 0, "
    "lease_until BIGINT NOT NULL DEFAULT 0, lease_owner TEXT NOT NULL DEFAULT '', "
    "attempts INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX submissions_queue ON submissions (id) WHERE status = 'queued'",
    "CREATE INDEX submissions_ranked ON submissions (score DESC, level DESC, id) "
    "WHERE status = 'ranked'",
    "CREATE INDEX submissions_verified ON submissions (score DESC, level DESC, id) "
    "WHERE status = 'verified'",
    "CREATE TABLE results (submission BIGINT PRIMARY KEY, status TEXT NOT NULL, "
    "reason TEXT NOT NULL, score BIGINT NOT NULL, level BIGINT NOT NULL, state TEXT NOT NULL, "
    "worker TEXT NOT NULL, finished BIGINT NOT NULL)",
    "CREATE TABLE listed (status TEXT PRIMARY KEY, games BIGINT NOT NULL)",
]


def test_a_board_of_the_first_schema_keeps_its_games_and_counts(start_board, store, tmp_path):
    if store.kind == "sqlite":
        (tmp_path / "board-data").mkdir()
    identity = ("BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY" if store.kind == "postgres"
                else "INTEGER PRIMARY KEY")
    for sql in FIRST_SCHEMA:
        store_sql(store, sql.replace("@IDENTITY@", identity))
    games = [("ALPHA", 900, "ranked"), ("BRAVO", 700, "ranked"), ("CHARLIE", 500, "ranked"),
             ("DELTA", 300, "verified")]
    for name, score, status in games:
        store_sql(store, "INSERT INTO submissions (name, build, replay, claimed_score, "
                         "claimed_level, claimed_state, ticket, frames, received, status, "
                         f"score, level) VALUES ('{name}', 'old', '# kravolt replay', "
                         f"{score}, 1, '{{}}', '', 100, 0, '{status}', {score}, 1)")
    store_sql(store, "INSERT INTO listed (status, games) VALUES ('ranked', 3), ('verified', 1)")

    (tmp_path / "token").write_text("op-token-0123456789abcdef\n")
    board = start_board("--token-file", tmp_path / "token", *store.args)
    assert store.rows("SELECT version FROM schema_version") == [("2",)]
    top = board.json("GET", "/api/top")[1]
    assert (top["total"], [e["name"] for e in top["entries"]]) == (3, ["ALPHA", "BRAVO",
                                                                      "CHARLIE"])
    assert board.json("GET", "/api/verified")[1]["total"] == 1
    # The counts go on from there, up and down.
    status, answer = board.submit(Game(tmp_path, 41, frames=60))
    assert status == 202, answer
    assert board.fate(answer["id"])["status"] == "verified"
    assert board.json("GET", "/api/verified")[1]["total"] == 2
    removed = top["entries"][1]["id"]
    status, _ = board.json("DELETE", f"/api/entries/{removed}",
                           headers={"Authorization": "Bearer op-token-0123456789abcdef"})
    assert status == 200
    top = board.json("GET", "/api/top")[1]
    assert (top["total"], [e["name"] for e in top["entries"]]) == (2, ["ALPHA", "CHARLIE"])


def store_sql(store, sql):
    if store.kind == "postgres":
        subprocess.run(["psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", store.conninfo, "-c", sql],
                       check=True, capture_output=True, timeout=120)
    else:
        with sqlite3.connect(store.tmp / "board-data" / "board.sqlite") as db:
            db.execute(sql)
