#!/usr/bin/python3
"""The board's figures, for docs/performance.md: verifications a second on
one core against kravolt-sim --replay of the same files (the queue and the
HTTP layer's cost over the bare re-play, in CPU seconds), with many
workers, the time from submission to verdict at a steady rate of
submissions, and the top-100 page's answer time with a million entries.

Games are ten minutes long (12000 frames at the default 50 ms), played by
the runner's random keys, and submitted without a ticket: a ticket's game
could be submitted only ten minutes after its ticket, and its re-play is
the same job of the same queue.

Usage: tools/board_bench/board_bench.py [--build DIR] [--games N]
       [--workers N] [--rate N] [--seconds N] [--entries N] [--port P]
"""
import argparse
import concurrent.futures
import json
import os
import resource
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import urllib.request
from pathlib import Path

FRAMES = 12000  # ten minutes at 50 ms a frame
TICK = os.sysconf("SC_CLK_TCK")


def make_game(sim, folder, n):
    """Replay n, its final state line, score and highest level."""
    keys = folder / ("keys-%d" % n)
    subprocess.run([sim, "--frames", str(FRAMES), "--random-keys", str(1000 + n),
                    "--save-keys", str(keys)], check=True, stdout=subprocess.DEVNULL)
    script = "".join(line + "\n" for line in keys.read_text().splitlines()
                     if not line.startswith("#"))
    replay = ("# kravolt replay: --seed %d --frames %d --width 800 --height 600 --field 0 "
              "--draw-delay 50 --hiscore 0\n" % (77 + n, FRAMES)) + script
    path = folder / ("game-%d.replay" % n)
    path.write_text(replay)
    trace = subprocess.run([sim, "--replay", str(path), "--trace"], check=True,
                           stdout=subprocess.PIPE, text=True).stdout.splitlines()
    level = max(json.loads(line)["level"] for line in trace)
    state = trace[-1]
    return {"path": path, "body": json.dumps({
        "name": "bench %d" % n, "build": "bench", "replay": replay,
        "score": json.loads(state)["score"], "level": level, "state": state}).encode()}


def bare_replays(sim, games, parallel):
    """Wall seconds and CPU seconds of kravolt-sim --replay over every game."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(parallel) as pool:
        list(pool.map(lambda g: subprocess.run([sim, "--replay", str(g["path"])], check=True,
                                               stdout=subprocess.DEVNULL), games))
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def cpu_seconds(pid):
    fields = Path("/proc/%d/stat" % pid).read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


class Board:
    """kravolt-board serve --no-worker and its work processes, on SQLite."""

    def __init__(self, exe, data, port, workers):
        self.url = "http://127.0.0.1:%d" % port
        self.data = data
        self.log = open(data / "board.log", "w")
        common = ["--data", str(data)]
        self.serve = subprocess.Popen([exe, "serve", "--no-worker", "--rate", "100000000",
                                       "--listen", "127.0.0.1:%d" % port] + common,
                                      stdout=self.log, stderr=self.log)
        while "serving on" not in (data / "board.log").read_text():
            if self.serve.poll() is not None:
                sys.exit("kravolt-board ended: " + (data / "board.log").read_text())
            time.sleep(0.05)
        self.workers = [subprocess.Popen([exe, "work"] + common, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL) for _ in range(workers)]

    def cpu(self):
        return sum(cpu_seconds(p.pid) for p in [self.serve] + self.workers)

    def submit(self, body):
        request = urllib.request.Request(self.url + "/api/submissions", data=body,
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=120) as r:
            return json.load(r)["id"]

    def settled(self, ids):
        db = sqlite3.connect("file:%s?mode=ro" % (self.data / "board.sqlite"), uri=True,
                             timeout=60)
        try:
            marks = ",".join("?" * len(ids))
            rows = db.execute("SELECT s.id, s.received, r.finished, r.status FROM submissions s "
                              "JOIN results r ON r.submission = s.id WHERE s.id IN (%s)" % marks,
                              ids).fetchall()
        finally:
            db.close()
        return rows

    def wait_all(self, ids):
        while True:
            rows = self.settled(ids)
            if len(rows) == len(ids):
                return rows
            time.sleep(0.05)

    def stop(self):
        for p in self.workers + [self.serve]:
            p.send_signal(signal.SIGTERM)
        for p in self.workers + [self.serve]:
            p.wait(timeout=120)
        self.log.close()


def through_board(exe, folder, port, games, workers, copies=1):
    """Every game submitted at once (copies times); wall and board CPU seconds
    until the last verdict, and the verdicts."""
    data = Path(tempfile.mkdtemp(dir=folder))
    board = Board(exe, data, port, workers)
    try:
        cpu0, start = board.cpu(), time.monotonic()
        bodies = [g["body"] for g in games] * copies
        with concurrent.futures.ThreadPoolExecutor(8) as pool:
            ids = list(pool.map(board.submit, bodies))
        rows = board.wait_all(ids)
        wall, cpu = time.monotonic() - start, board.cpu() - cpu0
    finally:
        board.stop()
    bad = [r for r in rows if r[3] != "verified"]
    if bad:
        sys.exit("not verified: %s" % bad[:3])
    return wall, cpu


def steady_rate(exe, folder, port, games, workers, rate, seconds):
    """Submissions at rate a second for seconds: p50 and p99 of the time from
    each one's arrival to its verdict, in ms."""
    data = Path(tempfile.mkdtemp(dir=folder))
    board = Board(exe, data, port, workers)
    try:
        start = time.monotonic()
        sending = []
        with concurrent.futures.ThreadPoolExecutor(32) as pool:
            for k in range(rate * seconds):
                due = start + k / rate
                time.sleep(max(0.0, due - time.monotonic()))
                sending.append(pool.submit(board.submit, games[k % len(games)]["body"]))
        sent = time.monotonic() - start
        rows = board.wait_all([f.result() for f in sending])
    finally:
        board.stop()
    waits = sorted(r[2] - r[1] for r in rows)
    return sent, waits[len(waits) // 2], waits[min(len(waits) - 1, int(len(waits) * 0.99))]


def top_page(exe, folder, port, entries, requests):
    """A board of entries ranked games (put straight into its database); p50
    and p99 in ms of GET /api/top?limit=100 and of the board's page."""
    data = Path(tempfile.mkdtemp(dir=folder))
    Board(exe, data, port, 0).stop()  # the schema, made by the program
    db = sqlite3.connect(data / "board.sqlite")
    row = ("name", "bench", "# kravolt replay\n", 0, 1, "{}", "", 100, 0, "ranked", "")
    db.executemany("INSERT INTO submissions (name, build, replay, claimed_score, claimed_level, "
                   "claimed_state, ticket, frames, received, status, reason, score, level) "
                   "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,1)",
                   (("player %d" % i,) + row[1:10] + (row[10], (i * 7919) % 1000003)
                    for i in range(entries)))
    db.commit()
    db.close()
    board = Board(exe, data, port, 0)
    out = {}
    try:
        for name, path in (("top", "/api/top?limit=100"), ("page", "/")):
            times = []
            for _ in range(requests):
                t = time.perf_counter()
                with urllib.request.urlopen(board.url + path, timeout=60) as r:
                    r.read()
                times.append((time.perf_counter() - t) * 1000)
            times.sort()
            out[name] = (times[len(times) // 2], times[int(len(times) * 0.99)])
    finally:
        board.stop()
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build/native")
    ap.add_argument("--games", type=int, default=100)
    ap.add_argument("--workers", type=int, default=os.cpu_count() - 1)
    ap.add_argument("--rate", type=int, default=100)
    ap.add_argument("--seconds", type=int, default=20)
    ap.add_argument("--entries", type=int, default=1000000)
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--pages-only", action="store_true", help="only the top-100 page's figures")
    a = ap.parse_args()
    sim, exe = str(Path(a.build, "kravolt-sim")), str(Path(a.build, "kravolt-board"))
    folder = Path(tempfile.mkdtemp(prefix="board-bench-"))
    if not a.pages_only:
        verifications(a, sim, exe, folder)
    pages = top_page(exe, folder, a.port, a.entries, 2000)
    for name, (p50, p99) in pages.items():
        print("%s with %d ranked entries: p50 %.2f ms, p99 %.2f ms"
              % ({"top": "GET /api/top?limit=100", "page": "GET / (the board's page)"}[name],
                 a.entries, p50, p99))
    subprocess.run(["rm", "-rf", str(folder)])


def verifications(a, sim, exe, folder):
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        games = list(pool.map(lambda n: make_game(sim, folder, n), range(a.games)))
    n = len(games)
    print("games: %d of %d frames (ten minutes each)" % (n, FRAMES))

    wall, cpu = bare_replays(sim, games, 1)
    print("bare kravolt-sim --replay, one at a time: %.1f a second, %.2f ms CPU each"
          % (n / wall, cpu / n * 1000))
    bwall, bcpu = through_board(exe, folder, a.port, games, 1)
    print("board, one worker: %.1f verified a second, %.2f ms CPU each (serve + work): "
          "%+.1f%% over the bare re-play" % (n / bwall, bcpu / n * 1000, (bcpu / cpu - 1) * 100))
    pwall, _ = bare_replays(sim, games * 4, a.workers)
    print("bare, %d at once: %.1f a second" % (a.workers, 4 * n / pwall))
    mwall, _ = through_board(exe, folder, a.port, games, a.workers, copies=4)
    print("board, %d workers: %.1f verified a second" % (a.workers, 4 * n / mwall))
    sent, p50, p99 = steady_rate(exe, folder, a.port, games, a.workers, a.rate, a.seconds)
    print("board, %d workers, %d submissions a second for %.1f s: submission to verdict "
          "p50 %d ms, p99 %d ms" % (a.workers, a.rate, sent, p50, p99))


if __name__ == "__main__":
    main()
