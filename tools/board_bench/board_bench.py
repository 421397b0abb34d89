#!/usr/bin/python3
"""The board's figures, for docs/performance.md: verifications a second on
one core against kravolt-sim --replay of the same files (the queue and the
HTTP layer's cost over the bare re-play, in CPU seconds), with many
workers, the time from submission to verdict at a steady rate of
submissions, and the top-100 page's answer time with a million entries;
on SQLite, or with --postgres on a PostgreSQL server, where --scaling
also grows the workers to what breaks first (scaling.py).

Games are ten minutes long (12000 frames at the default 50 ms), played by
the runner's random keys, and submitted without a ticket: a ticket's game
could be submitted only ten minutes after its ticket, and its re-play is
the same job of the same queue.

Usage: tools/board_bench/board_bench.py [--build DIR] [--games N]
       [--workers N] [--rate N] [--seconds N] [--entries N] [--port P]
       [--postgres CONNINFO [--replica CONNINFO]] [--pages-only | --scaling]
"""
import argparse
import concurrent.futures
import json
import os
import resource
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
from pathlib import Path

from boards import Board, PostgresStore, ReplicaOf, SqliteStore, server_delta
import scaling

FRAMES = 12000  # ten minutes at 50 ms a frame


def make_game(sim, folder, n, frames=FRAMES):
    """Replay n, its final state line, score and highest level."""
    keys = folder / ("keys-%d-%d" % (n, frames))
    subprocess.run([sim, "--frames", str(frames), "--random-keys", str(1000 + n),
                    "--save-keys", str(keys)], check=True, stdout=subprocess.DEVNULL)
    script = "".join(line + "\n" for line in keys.read_text().splitlines()
                     if not line.startswith("#"))
    replay = ("# kravolt replay: --seed %d --frames %d --width 800 --height 600 --field 0 "
              "--draw-delay 50 --hiscore 0\n" % (77 + n, frames)) + script
    path = folder / ("game-%d-%d.replay" % (n, frames))
    path.write_text(replay)
    trace = subprocess.run([sim, "--replay", str(path), "--trace"], check=True,
                           stdout=subprocess.PIPE, text=True).stdout.splitlines()
    level = max(json.loads(line)["level"] for line in trace)
    state = trace[-1]
    fields = {"name": "bench %d" % n, "build": "bench", "replay": replay,
              "score": json.loads(state)["score"], "level": level, "state": state}
    return {"path": path, "fields": fields, "frames": frames,
            "body": json.dumps(fields).encode()}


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


def submit(url, body):
    request = urllib.request.Request(url + "/api/submissions", data=body,
                                     headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=120) as r:
        return json.load(r)["id"]


def through_board(a, stores, games, workers, copies=1):
    """Every game submitted at once (copies times); wall seconds until the
    last verdict, the board's CPU seconds (serve and work) and the database
    server's."""
    store = stores()
    board = Board(a.exe, store, a.port, workers)
    try:
        server0 = store.server_cpu()
        cpu0, start = board.cpu(), time.monotonic()
        bodies = [g["body"] for g in games] * copies
        with concurrent.futures.ThreadPoolExecutor(8) as pool:
            list(pool.map(lambda b: submit(board.url, b), bodies))
        rows = board.wait_all(len(bodies))
        wall, cpu = time.monotonic() - start, board.cpu() - cpu0
        server = server_delta(server0, store.server_cpu())
    finally:
        board.stop()
        store.close()
    bad = [r for r in rows if r[3] != "verified"]
    if bad:
        sys.exit("not verified: %s" % bad[:3])
    return wall, cpu, server


def percentile(sorted_values, p):
    return sorted_values[min(len(sorted_values) - 1, int(len(sorted_values) * p))]


def steady_rate(a, stores, games, workers):
    """Submissions at a.rate a second for a.seconds: p50 and p99 of the time
    from each one's arrival to its verdict, in ms."""
    store = stores()
    board = Board(a.exe, store, a.port, workers)
    lags = []
    stop = threading.Event()
    if a.replica:
        replica = ReplicaOf(store, a.replica)

        def sample():
            while not stop.wait(0.1):
                lag = replica.lag_ms()
                if lag is not None:
                    lags.append(lag)
        sampler = threading.Thread(target=sample)
        sampler.start()
    try:
        start = time.monotonic()
        sending = []
        with concurrent.futures.ThreadPoolExecutor(32) as pool:
            for k in range(a.rate * a.seconds):
                due = start + k / a.rate
                time.sleep(max(0.0, due - time.monotonic()))
                sending.append(pool.submit(submit, board.url, games[k % len(games)]["body"]))
        sent = time.monotonic() - start
        [f.result() for f in sending]
        rows = board.wait_all(len(sending))
    finally:
        stop.set()
        if a.replica:
            sampler.join()
        board.stop()
        store.close()
    waits = sorted(r[2] - r[1] for r in rows)
    if lags:
        lags.sort()
        print("the replica's replay lag meanwhile, %d samples: p50 %.1f ms, p99 %.1f ms, "
              "most %.1f ms" % (len(lags), percentile(lags, 0.5), percentile(lags, 0.99),
                                lags[-1]))
    return sent, percentile(waits, 0.5), percentile(waits, 0.99)


def timed_gets(url, path, requests):
    times = []
    for _ in range(requests):
        t = time.perf_counter()
        with urllib.request.urlopen(url + path, timeout=60) as r:
            r.read()
        times.append((time.perf_counter() - t) * 1000)
    times.sort()
    return percentile(times, 0.5), percentile(times, 0.99)


def beside_fates(url, fate, requests):
    """The top-100 page's times while two other clients ask a fate over
    and over, as players wait for their games."""
    stop = threading.Event()

    def ask():
        while not stop.is_set():
            with urllib.request.urlopen(url + fate, timeout=60) as r:
                r.read()
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        askers = [pool.submit(ask) for _ in range(2)]
        try:
            return timed_gets(url, "/api/top?limit=100", requests)
        finally:
            stop.set()
            [f.result() for f in askers]


def top_page(a, stores, requests):
    """A board of a.entries ranked games (put straight into its database);
    p50 and p99 in ms of GET /api/top?limit=100, of the board's page and of
    the fate of the last-ranked game (its rank counted)."""
    store = stores()
    Board(a.exe, store, a.port, 0).stop()  # the schema, made by the program
    start = time.monotonic()
    store.insert((("player %d" % i, "bench", "# kravolt replay\n", 0, 1, "{}", "", 100, 0,
                   "ranked", "", (i * 7919) % 1000003, 1) for i in range(a.entries)))
    print("%d ranked entries put into %s in %.1f s"
          % (a.entries, store.kind, time.monotonic() - start))
    last = store.rows("SELECT id FROM submissions WHERE status = 'ranked' "
                      "ORDER BY score, level DESC, id DESC LIMIT 1")[0][0]
    out = {}
    try:
        serving = [("", store)]
        if a.replica:
            serving.append(("replica: ", ReplicaOf(store, a.replica)))
            serving[1][1].wait_caught_up()
        for name, where in serving:
            board = Board(a.exe, where, a.port, 0)
            try:
                fate = "/api/submissions/%d" % last
                out[name + "top"] = timed_gets(board.url, "/api/top?limit=100", requests)
                out[name + "page"] = timed_gets(board.url, "/", requests)
                out[name + "fate"] = timed_gets(board.url, fate, requests // 20)
                out[name + "top, fates"] = beside_fates(board.url, fate, requests)
            finally:
                board.stop()
    finally:
        store.close()
    return out


def verifications(a, stores, sim, folder):
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        games = list(pool.map(lambda n: make_game(sim, folder, n), range(a.games)))
    n = len(games)
    print("games: %d of %d frames (ten minutes each)" % (n, FRAMES))

    wall, cpu = bare_replays(sim, games, 1)
    print("bare kravolt-sim --replay, one at a time: %.1f a second, %.2f ms CPU each"
          % (n / wall, cpu / n * 1000))
    bwall, bcpu, bserver = through_board(a, stores, games, 1)
    print("board, one worker: %.1f verified a second, %.2f ms CPU each (serve + work): "
          "%+.1f%% over the bare re-play" % (n / bwall, bcpu / n * 1000, (bcpu / cpu - 1) * 100))
    if bserver:
        print("  and the database server's %.2f ms CPU each: %+.1f%% with it"
              % (bserver / n * 1000, ((bcpu + bserver) / cpu - 1) * 100))
    pwall, _ = bare_replays(sim, games * a.copies, a.workers)
    print("bare, %d at once: %.1f a second (%d games)"
          % (a.workers, a.copies * n / pwall, a.copies * n))
    mwall, _, _ = through_board(a, stores, games, a.workers, copies=a.copies)
    print("board, %d workers: %.1f verified a second (%d games)"
          % (a.workers, a.copies * n / mwall, a.copies * n))
    sent, p50, p99 = steady_rate(a, stores, games, a.workers)
    print("board, %d workers, %d submissions a second for %.1f s: submission to verdict "
          "p50 %d ms, p99 %d ms" % (a.workers, a.rate, sent, p50, p99))
    return games


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build/native")
    ap.add_argument("--games", type=int, default=100)
    ap.add_argument("--workers", type=int, default=os.cpu_count() - 1)
    ap.add_argument("--copies", type=int, default=4,
                    help="each game this many times in the runs with many workers")
    ap.add_argument("--rate", type=int, default=100)
    ap.add_argument("--seconds", type=int, default=20)
    ap.add_argument("--entries", type=int, default=1000000)
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--postgres", metavar="CONNINFO",
                    help="a PostgreSQL server (key=value, without dbname) where the benchmark "
                         "makes and drops databases of its own; SQLite without it")
    ap.add_argument("--replica", metavar="CONNINFO",
                    help="with --postgres: a streaming replica of that server, to serve the "
                         "pages from too and to sample its lag")
    which = ap.add_mutually_exclusive_group()
    which.add_argument("--pages-only", action="store_true", help="only the top-100 page's figures")
    which.add_argument("--scaling", action="store_true",
                       help="only the queue, the connections and the HTTP server as workers grow")
    ap.add_argument("--worker-steps", type=lambda t: [int(v) for v in t.split(",") if v],
                    default=[1, 2, 4, 8, 16, 32, 64], help="--scaling: the numbers of workers")
    ap.add_argument("--queue-jobs", type=int, default=10000, help="--scaling: jobs a step")
    ap.add_argument("--connections", type=int, default=120,
                    help="--scaling: work processes started at once on PostgreSQL")
    ap.add_argument("--clients", type=int, default=8,
                    help="--scaling: HTTP clients at once against one serve")
    a = ap.parse_args()
    sim, a.exe = str(Path(a.build, "kravolt-sim")), str(Path(a.build, "kravolt-board"))
    folder = Path(tempfile.mkdtemp(prefix="board-bench-"))
    if a.postgres:
        stores = lambda: PostgresStore(folder, a.postgres)  # noqa: E731
    else:
        stores = lambda: SqliteStore(folder)  # noqa: E731
    print("%s; %d processors, load average %.1f at the start"
          % ("PostgreSQL" if a.postgres else "SQLite", os.cpu_count(), os.getloadavg()[0]))
    try:
        if a.scaling:
            scaling.run(a, stores, lambda n, frames: make_game(sim, folder, n, frames))
        else:
            if not a.pages_only:
                verifications(a, stores, sim, folder)
            pages = top_page(a, stores, 2000)
            names = {"top": "GET /api/top?limit=100", "page": "GET / (the board's page)",
                     "fate": "GET /api/submissions/ID of the last-ranked game",
                     "top, fates": "GET /api/top?limit=100 while two clients ask that fate"}
            for name, (p50, p99) in pages.items():
                where, _, what = name.rpartition(": ")
                print("%s%s with %d ranked entries: p50 %.2f ms, p99 %.2f ms"
                      % (where + ", " if where else "", names[what], a.entries, p50, p99))
    finally:
        subprocess.run(["rm", "-rf", str(folder)])


if __name__ == "__main__":
    main()
