"""Starts boards as their operator does (the README's command, on SQLite,
or on a PostgreSQL server started here), makes games with the headless
runner, and talks to the board over HTTP."""
import itertools
import json
import os
import pathlib
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

import pytest

REPO = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests" / "lib"))
from ports import free_port  # noqa: E402,F401
BUILD = REPO / "build" / "native"
PG_BIN = pathlib.Path("/usr/lib/postgresql/15/bin")
BOARD_PORTS = range(18800, 18850)
PG_PORTS = range(18850, 18900)


def board_path():
    return os.environ.get("KRAVOLT_BOARD", str(BUILD / "kravolt-board"))


def sim_path():
    return os.environ.get("KRAVOLT_SIM", str(BUILD / "kravolt-sim"))


def wait_for(what, predicate, timeout=120, every=0.05):
    """Polls predicate until it gives something true; the timeout is far
    beyond the state's own time, for a busy machine."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(every)


class Process:
    """A kravolt-board process with its standard error kept in a file."""

    def __init__(self, args, cwd):
        self.log_path = pathlib.Path(tempfile.mkstemp(prefix="board-log-", dir=cwd)[1])
        self.log = open(self.log_path, "w")
        self.proc = subprocess.Popen([board_path()] + [str(a) for a in args], cwd=cwd,
                                     stdout=self.log, stderr=self.log)

    def text(self):
        return self.log_path.read_text()

    def wait_line(self, needle, timeout=120):
        def seen():
            if self.proc.poll() is not None and needle not in self.text():
                raise AssertionError(f"kravolt-board ended: {self.text()}")
            return needle in self.text()
        wait_for(repr(needle), seen, timeout)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()


class Board:
    """A board served by kravolt-board serve, at self.url."""

    def __init__(self, cwd, extra=(), db=None):
        self.port = free_port(BOARD_PORTS)
        self.url = f"http://127.0.0.1:{self.port}"
        self.cwd = cwd
        # The README's command, on a port of the tests' own.
        args = ["serve", "--listen", f"127.0.0.1:{self.port}"] + list(extra)
        if db:
            args += ["--db", db]
        elif "--data" not in args:
            args += ["--data", "board-data"]
        self.process = Process(args, cwd)
        self.process.wait_line("serving on")

    def request(self, method, path, body=None, headers=None):
        data = body if isinstance(body, bytes) or body is None else json.dumps(body).encode()
        if data is None and method == "POST":
            data = b""
        req = urllib.request.Request(self.url + path, data=data, method=method,
                                     headers=headers or {})
        if data is not None:
            req.add_header("Content-Type", "application/json")
        try:
            with urllib.request.urlopen(req, timeout=60) as r:
                return r.status, r.headers.get_content_type(), r.read()
        except urllib.error.HTTPError as e:
            return e.code, e.headers.get_content_type(), e.read()

    def json(self, method, path, body=None, headers=None):
        status, kind, data = self.request(method, path, body, headers)
        assert kind == "application/json", (status, kind, data[:200])
        return status, json.loads(data)

    def ticket(self):
        status, t = self.json("POST", "/api/tickets")
        assert status == 201, t
        return t

    def submit(self, game, **changes):
        body = dict(game.submission(), **changes)
        return self.json("POST", "/api/submissions", body)

    def fate(self, sid):
        def settled():
            status, f = self.json("GET", f"/api/submissions/{sid}")
            assert status == 200, f
            return f if f["status"] != "queued" else None
        # Within the board's rate limit, as a player's page polls.
        return wait_for(f"submission {sid} to be verified", settled, timeout=600, every=0.25)

    def stop(self):
        self.process.stop()


class Game:
    """A game played by the runner's random keys: its replay, and its final
    state line, score and highest level as the runner prints them."""

    def __init__(self, tmp, seed, frames=200, keys_seed=5, draw_delay=10, ticket=None,
                 name="ACE", extra_heading="", script=None):
        self.tmp = pathlib.Path(tmp)
        self.name = name
        heading = (f"# kravolt replay: --seed {seed} --frames {frames} --width 800 "
                   f"--height 600 --field 0 --draw-delay {draw_delay} --hiscore 0")
        if ticket:
            heading += f" --rules 1 --ticket {ticket}"
        heading += extra_heading
        if script is None:
            keys = self.tmp / f"keys-{keys_seed}-{frames}"
            run = subprocess.run([sim_path(), "--frames", str(frames), "--random-keys",
                                  str(keys_seed), "--save-keys", str(keys)],
                                 capture_output=True, text=True, check=True)
            assert run.returncode == 0
            script = "".join(line + "\n" for line in keys.read_text().splitlines()
                             if not line.startswith("#"))
        self.replay = heading + "\n" + script
        self.replay_again()

    def replay_again(self):
        """The runner's last state line of --trace, and the highest level on
        the way, read as the lines stream by (a long game's are many)."""
        path = self.tmp / "game.replay"
        path.write_text(self.replay)
        run = subprocess.Popen([sim_path(), "--replay", str(path), "--trace"],
                               stdout=subprocess.PIPE, text=True)
        last, level = None, 0
        for line in run.stdout:
            last = line
            at = line.index('"level":') + 8
            level = max(level, int(line[at:line.index(",", at)]))
        assert run.wait(timeout=600) == 0
        self.state = last.rstrip("\n")
        self.score = json.loads(self.state)["score"]
        self.level = level

    def submission(self):
        return {"name": self.name, "build": "test", "replay": self.replay,
                "score": self.score, "level": self.level, "state": self.state}


@pytest.fixture(scope="session", autouse=True)
def programs_exist():
    for path in (board_path(), sim_path()):
        if not os.access(path, os.X_OK):
            pytest.fail(f"no program at {path}: build it or set KRAVOLT_BOARD and KRAVOLT_SIM")


@pytest.fixture
def board(tmp_path):
    b = Board(tmp_path)
    yield b
    b.stop()


@pytest.fixture
def start_board(tmp_path):
    started = []

    def start(*extra, db=None, cwd=None):
        b = Board(cwd or tmp_path, extra, db)
        started.append(b)
        return b
    yield start
    for b in started:
        b.stop()


class Postgres:
    """A PostgreSQL server of its own, in a temporary folder, run by the
    postgres user (the server refuses to run as root)."""

    def __init__(self):
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="board-pg-"))
        self.port = free_port(PG_PORTS)
        data = self.dir / "data"
        os.chmod(self.dir, 0o755)
        shutil.chown(self.dir, "postgres", "postgres")
        self.run_as([PG_BIN / "initdb", "-D", data, "--auth=trust", "-U", "postgres",
                     "--no-sync"])
        self.run_as([PG_BIN / "pg_ctl", "-D", data, "-l", self.dir / "log", "-w", "-t", "120",
                     "-o", f"-p {self.port} -k {self.dir} -c listen_addresses=127.0.0.1 "
                           "-c fsync=off", "start"])
        self.data = data
        self.conninfo = f"host=127.0.0.1 port={self.port} user=postgres dbname=postgres"

    def run_as(self, argv):
        argv = [str(a) for a in argv]
        if os.geteuid() == 0:
            argv = ["runuser", "-u", "postgres", "--"] + argv
        subprocess.run(argv, check=True, capture_output=True, timeout=300)

    def sql(self, query):
        run = subprocess.run(["psql", "-X", "-A", "-t", "-q", self.conninfo, "-c", query],
                             capture_output=True, text=True, check=True, timeout=120)
        return run.stdout.strip()

    def restart(self):
        """Drops every connection, as a failover or a crash of the server does."""
        self.run_as([PG_BIN / "pg_ctl", "-D", self.data, "-l", self.dir / "log", "-m",
                     "immediate", "-w", "-t", "120", "restart"])

    def stop(self):
        self.run_as([PG_BIN / "pg_ctl", "-D", self.data, "-m", "fast", "-w", "stop"])
        shutil.rmtree(self.dir, ignore_errors=True)

    def start_replica(self):
        """A streaming replica of this server, read-only, as a Postgres of
        its own."""
        replica = Postgres.__new__(Postgres)
        replica.dir = pathlib.Path(tempfile.mkdtemp(prefix="board-pg-replica-"))
        replica.port = free_port(PG_PORTS)
        replica.data = replica.dir / "data"
        os.chmod(replica.dir, 0o755)
        shutil.chown(replica.dir, "postgres", "postgres")
        self.run_as([PG_BIN / "pg_basebackup", "-h", "127.0.0.1", "-p", self.port,
                     "-U", "postgres", "-D", replica.data, "-R", "-X", "stream", "-c", "fast"])
        replica.run_as([PG_BIN / "pg_ctl", "-D", replica.data, "-l", replica.dir / "log", "-w",
                        "-t", "120", "-o", f"-p {replica.port} -k {replica.dir} "
                                           "-c listen_addresses=127.0.0.1 -c fsync=off", "start"])
        replica.conninfo = self.conninfo.replace(f"port={self.port}", f"port={replica.port}")
        return replica


@pytest.fixture(scope="module")
def postgres():
    if not (PG_BIN / "initdb").exists():
        pytest.fail("PostgreSQL is not installed: run scripts/install-deps.sh")
    pg = Postgres()
    yield pg
    pg.stop()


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
