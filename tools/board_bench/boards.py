"""Boards for the benchmark: kravolt-board serve --no-worker and its work
processes on a database of their own, SQLite in a folder or a fresh
database on a PostgreSQL server, and that database as the benchmark reads
and fills it beside the board."""
import itertools
import os
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
from pathlib import Path

TICK = os.sysconf("SC_CLK_TCK")
_names = itertools.count(1)

# The columns of a submission put straight into the database, as the
# board's schema holds them.
COLUMNS = ("name", "build", "replay", "claimed_score", "claimed_level", "claimed_state",
           "ticket", "frames", "received", "status", "reason", "score", "level")
# Each list's count, as the board keeps it: the sum of its rows.
RECOUNT = ("DELETE FROM listed; INSERT INTO listed (status, shard, games) "
           "SELECT status, 0, COUNT(*) FROM submissions WHERE status IN ('ranked', 'verified') "
           "GROUP BY status")


def cpu_seconds(pid):
    try:
        fields = Path("/proc/%d/stat" % pid).read_text().rsplit(")", 1)[1].split()
    except OSError:
        return 0.0
    return (int(fields[11]) + int(fields[12])) / TICK


class SqliteStore:
    kind = "SQLite"

    def __init__(self, folder):
        self.data = Path(tempfile.mkdtemp(dir=folder))
        self.log_dir = self.data

    def args(self):
        return ["--data", str(self.data)]

    def rows(self, sql):
        db = sqlite3.connect("file:%s?mode=ro" % (self.data / "board.sqlite"), uri=True,
                             timeout=60)
        try:
            return db.execute(sql).fetchall()
        finally:
            db.close()

    def insert(self, rows):
        """Submissions straight into the database, in one transaction."""
        db = sqlite3.connect(self.data / "board.sqlite")
        db.executemany("INSERT INTO submissions (%s) VALUES (%s)"
                       % (", ".join(COLUMNS), ",".join("?" * len(COLUMNS))), rows)
        db.executescript(RECOUNT)
        db.commit()
        db.close()

    def server_cpu(self):
        """The database's own processes: none, SQLite is in the board's."""
        return {}

    def waits(self):
        return []

    def close(self):
        pass


class PostgresStore:
    """A database of its own on the server named by a key=value connection
    string (dbname is added), dropped at the end."""
    kind = "PostgreSQL"

    def __init__(self, folder, server):
        self.server = server
        self.name = "kravolt_bench_%d_%d" % (os.getpid(), next(_names))
        self.log_dir = Path(tempfile.mkdtemp(dir=folder))
        self.psql(server + " dbname=postgres", "CREATE DATABASE %s" % self.name)
        self.conninfo = server + " dbname=" + self.name

    @staticmethod
    def psql(conninfo, sql, stdin=None):
        run = subprocess.run(["psql", "-X", "-A", "-t", "-q", "-F", "\t", "-v",
                              "ON_ERROR_STOP=1", conninfo, "-c", sql], input=stdin,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
        if run.returncode != 0:
            sys.exit("psql: %s" % run.stderr.decode(errors="replace"))
        return run.stdout.decode()

    def args(self):
        return ["--db", self.conninfo]

    def rows(self, sql):
        out = self.psql(self.conninfo, sql)
        return [tuple(int(v) if v.lstrip("-").isdigit() else v for v in line.split("\t"))
                for line in out.splitlines() if line]

    def insert(self, rows):
        """Submissions by COPY, the server's own bulk load, then the
        counts and a VACUUM ANALYZE, as autovacuum leaves a table loaded."""
        def field(v):
            return str(v).replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")
        data = "".join("\t".join(field(v) for v in row) + "\n" for row in rows).encode()
        self.psql(self.conninfo, "COPY submissions (%s) FROM STDIN" % ", ".join(COLUMNS),
                  stdin=data)
        self.psql(self.conninfo, RECOUNT)
        self.psql(self.conninfo, "VACUUM ANALYZE submissions")

    def postmaster(self):
        pid = int(self.psql(self.conninfo, "SELECT pg_backend_pid()").strip())
        try:
            fields = Path("/proc/%d/stat" % pid).read_text().rsplit(")", 1)[1].split()
        except OSError:
            return None  # a server on another machine
        return int(fields[1])

    def server_cpu(self):
        """CPU seconds of every process of the server (its backends, its
        writers) by pid, when it runs on this machine."""
        parent = self.postmaster()
        if parent is None:
            return {}
        out = {}
        for entry in Path("/proc").iterdir():
            if not entry.name.isdigit():
                continue
            try:
                fields = (entry / "stat").read_text().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == parent:
                out[int(entry.name)] = (int(fields[11]) + int(fields[12])) / TICK
        return out

    def waits(self):
        """What the board's busy backends wait on at this moment."""
        return self.rows("SELECT coalesce(wait_event_type, 'CPU'), coalesce(wait_event, '-') "
                         "FROM pg_stat_activity WHERE datname = current_database() "
                         "AND state = 'active' AND pid <> pg_backend_pid()")

    def close(self):
        self.psql(self.server + " dbname=postgres",
                  "DROP DATABASE IF EXISTS %s WITH (FORCE)" % self.name)


class ReplicaOf:
    """A PostgresStore's database as a streaming replica of its server
    holds it, for a serve that reads there."""
    kind = "PostgreSQL replica"

    def __init__(self, store, replica):
        self.store = store
        self.conninfo = replica + " dbname=" + store.name
        self.log_dir = Path(tempfile.mkdtemp(dir=store.log_dir))

    def args(self):
        return ["--db", self.conninfo]

    def wait_caught_up(self):
        while self.store.rows("SELECT COUNT(*) FROM pg_stat_replication "
                              "WHERE replay_lsn < pg_current_wal_lsn()")[0][0]:
            time.sleep(0.1)

    def lag_ms(self):
        """The replicas' replay lag as the primary sees it; None when
        caught up and idle."""
        value = self.store.rows("SELECT max(extract(epoch FROM replay_lag)) * 1000 "
                                "FROM pg_stat_replication")[0][0]
        return float(value) if value not in ("", None) else None


def server_delta(before, after):
    return sum(cpu - before.get(pid, 0.0) for pid, cpu in after.items())


class Board:
    """kravolt-board serve --no-worker on a store, and work processes."""

    def __init__(self, exe, store, port, workers):
        self.exe = exe
        self.store = store
        self.url = "http://127.0.0.1:%d" % port
        self.log_path = store.log_dir / "board.log"
        self.log = open(self.log_path, "w")
        self.serve = subprocess.Popen([exe, "serve", "--no-worker", "--rate", "100000000",
                                       "--listen", "127.0.0.1:%d" % port] + store.args(),
                                      stdout=self.log, stderr=self.log)
        while "serving on" not in self.log_path.read_text():
            if self.serve.poll() is not None:
                sys.exit("kravolt-board ended: " + self.log_path.read_text())
            time.sleep(0.05)
        self.workers = []
        self.add_workers(workers)

    def add_workers(self, n, log=subprocess.DEVNULL):
        self.workers += [subprocess.Popen([self.exe, "work"] + self.store.args(),
                                          stdout=subprocess.DEVNULL, stderr=log)
                         for _ in range(n)]

    def cpu(self):
        return sum(cpu_seconds(p.pid) for p in [self.serve] + self.workers)

    def results(self, count):
        """Every submission's arrival, verdict time and status once count
        of them have their result, else None."""
        if self.store.rows("SELECT COUNT(*) FROM results")[0][0] < count:
            return None
        return self.store.rows("SELECT s.id, s.received, r.finished, r.status FROM submissions s "
                               "JOIN results r ON r.submission = s.id")

    def wait_all(self, count, every=0.05):
        while True:
            rows = self.results(count)
            if rows is not None:
                return rows
            time.sleep(every)

    def stop(self):
        for p in self.workers + [self.serve]:
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
        for p in self.workers + [self.serve]:
            p.wait(timeout=120)
        self.log.close()
