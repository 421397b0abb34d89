"""Workers share one board through its database's queue, on SQLite and on
a PostgreSQL server started here: every submission gets exactly one
result, even when a worker is killed mid-job or its lease runs out while
it still works."""
import itertools
import json
import signal
import sqlite3
import subprocess

import pytest

from conftest import Game, Process, board_path, wait_for

# Long enough that a worker is still on it when the test acts: seconds of
# re-play, as the field fills up after the game is over.
LONG_FRAMES = 100000
_databases = itertools.count(1)


class Store:
    """The board's database as the test sees it, beside the board."""

    def __init__(self, kind, tmp_path, postgres=None):
        self.kind = kind
        self.tmp = tmp_path
        self.pg = postgres
        if kind == "postgres":
            name = f"board{next(_databases)}"
            postgres.sql(f"CREATE DATABASE {name}")
            self.conninfo = postgres.conninfo.replace("dbname=postgres", f"dbname={name}")
            self.args = ["--db", self.conninfo]
        else:
            self.args = ["--data", tmp_path / "board-data"]

    def rows(self, query):
        if self.kind == "postgres":
            run = subprocess.run(["psql", "-X", "-A", "-t", "-q", self.conninfo, "-c", query],
                                 capture_output=True, text=True, check=True, timeout=120)
            return [tuple(line.split("|")) for line in run.stdout.splitlines() if line]
        with sqlite3.connect(self.tmp / "board-data" / "board.sqlite") as db:
            return [tuple(str(v) for v in row) for row in db.execute(query)]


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
    assert store.rows("SELECT version FROM schema_version") == [("1",)]
    status, kind, whole = board.request("GET", "/api/board")
    assert (status, [e["id"] for e in json.loads(whole)["entries"]]) == (200, [answer["id"]])
    (tmp_path / "board.json").write_bytes(whole)
    run = subprocess.run([board_path(), "audit", tmp_path / "board.json"], capture_output=True,
                         text=True, timeout=600)
    assert (run.returncode, run.stdout) == (0, "1 entries, 0 do not replay\n")
    board.stop()
    second = start_board(db=store.conninfo)
    assert second.json("GET", "/api/top")[1]["total"] == 1
    assert store.rows("SELECT version FROM schema_version") == [("1",)]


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
