"""What breaks first as workers grow, on one board: the queue's claims and
results (with games so short that their re-play costs next to nothing, a
job is the queue's work alone), the database's connections, and the one
serve process's HTTP and database connection."""
import collections
import http.client
import multiprocessing
import subprocess
import time
import urllib.parse

from boards import Board, server_delta

TINY_FRAMES = 20  # a millisecond of re-play: the job is the queue's
SERVE_CONNECTIONS = 4  # kravolt-board serve's own (SERVE_CONNECTIONS in board/main.cpp)


def queued_rows(game, jobs):
    f = game["fields"]
    row = (f["name"], f["build"], f["replay"], f["score"], f["level"], f["state"], "",
           game["frames"], int(time.time() * 1000), "queued", "", 0, 0)
    return [row] * jobs


def queue_run(a, stores, game, workers, jobs):
    """jobs queued at once, then workers started: jobs a second over the
    middle 80 % of the verdicts, CPU ms a job (work processes, database
    server) and what the busy backends waited on."""
    store = stores()
    board = Board(a.exe, store, a.port, 0)
    try:
        store.insert(queued_rows(game, jobs))
        server0, cpu0 = store.server_cpu(), board.cpu()
        board.add_workers(workers)
        waits = collections.Counter()
        samples = 0
        while True:
            rows = board.results(jobs)
            if rows is not None:
                break
            samples += 1
            waits.update(store.waits())
            time.sleep(0.1)
        cpu, server = board.cpu() - cpu0, server_delta(server0, store.server_cpu())
        dead = [p for p in board.workers if p.poll() is not None]
    finally:
        board.stop()
        store.close()
    if dead or any(r[3] != "verified" for r in rows):
        raise SystemExit("a worker ended, or a job was not verified")
    finished = sorted(r[2] for r in rows)
    lo, hi = finished[len(finished) // 10], finished[len(finished) * 9 // 10]
    rate = (len(finished) * 0.8) / max(0.001, (hi - lo) / 1000)
    return rate, cpu / jobs * 1000, server / jobs * 1000, waits, max(1, samples)


def queue_scaling(a, stores, game):
    print("the queue alone: %d jobs of %d frames queued, then N work processes"
          % (a.queue_jobs, TINY_FRAMES))
    for workers in a.worker_steps:
        rate, cpu, server, waits, samples = queue_run(a, stores, game, workers, a.queue_jobs)
        seen = ", ".join("%s %.1f" % ("/".join(k), v / samples)
                         for k, v in waits.most_common(4))
        print("  %3d workers: %6.0f jobs a second; CPU a job %.3f ms in work, %.3f ms in the "
              "database server%s" % (workers, rate, cpu, server,
                                     "; busy backends a sample: " + seen if seen else ""))


class Session:
    """One psql session held open, so that the benchmark keeps its own
    connection while the workers take the others."""

    def __init__(self, conninfo):
        self.psql = subprocess.Popen(["psql", "-X", "-A", "-t", "-q", conninfo],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def value(self, sql):
        self.psql.stdin.write(sql + ";\n\\echo END\n")
        self.psql.stdin.flush()
        lines = []
        while True:
            line = self.psql.stdout.readline()
            if not line or line.strip() == "END":
                return lines[0] if lines else None
            lines.append(line.strip())

    def close(self):
        self.psql.stdin.close()
        self.psql.wait()


def connections(a, stores, most):
    """most work processes on one board with an empty queue: how many hold
    a connection, and why the others ended."""
    store = stores()
    board = Board(a.exe, store, a.port, 0)
    session = Session(store.conninfo)
    log_path = store.log_dir / "workers.log"
    try:
        limit = int(session.value("SHOW max_connections"))
        with open(log_path, "w") as log:
            board.add_workers(most, log=log)
            while True:
                ended = sum(1 for p in board.workers if p.poll() is not None)
                held = int(session.value("SELECT COUNT(*) FROM pg_stat_activity WHERE "
                                         "backend_type = 'client backend'"))
                # the benchmark's one and serve's
                workers_held = held - 1 - SERVE_CONNECTIONS
                if ended + workers_held >= most:
                    break
                time.sleep(0.2)
        reasons = collections.Counter(line.split(": ", 2)[-1].strip()
                                      for line in log_path.read_text().splitlines()
                                      if "cannot connect" in line)
        status, _ = get(board.url, "/api/top?limit=100")
    finally:
        session.close()
        board.stop()
        store.close()
    print("connections: max_connections %d; serve holds %d, the benchmark 1; %d work "
          "processes started, %d hold one, %d ended; serve still answers: %s"
          % (limit, SERVE_CONNECTIONS, most, workers_held, ended, status))
    for reason, n in reasons.most_common(2):
        print("  %d ended with: %s" % (n, reason))


def get(url, path):
    u = urllib.parse.urlsplit(url)
    c = http.client.HTTPConnection(u.hostname, u.port, timeout=60)
    c.request("GET", path)
    r = c.getresponse()
    return r.status, r.read()


def _client(job):
    """One client process: requests one after another on kept-alive
    connections for seconds; how many were answered 2xx."""
    url, method, path, body, seconds = job
    u = urllib.parse.urlsplit(url)
    c = http.client.HTTPConnection(u.hostname, u.port, timeout=60)
    headers = {"Content-Type": "application/json"} if body else {}
    done, end = 0, time.monotonic() + seconds
    while time.monotonic() < end:
        c.request(method, path, body=body, headers=headers)
        r = c.getresponse()
        r.read()
        if r.status // 100 != 2:
            raise SystemExit("%s %s: %d" % (method, path, r.status))
        if r.getheader("Connection", "").lower() == "close":
            c.close()
        done += 1
    return done


def http_ceiling(a, stores, body, clients, seconds):
    """One serve, no workers: submissions a second (ten-minute games) and
    top-100 pages a second with clients requesting at once."""
    store = stores()
    board = Board(a.exe, store, a.port, 0)
    out = {}
    try:
        with multiprocessing.Pool(clients) as pool:
            for name, method, path, payload in (("submissions", "POST", "/api/submissions", body),
                                                ("top-100 pages", "GET", "/api/top?limit=100",
                                                 None)):
                server0, cpu0 = store.server_cpu(), board.cpu()
                done = sum(pool.map(_client, [(board.url, method, path, payload, seconds)]
                                    * clients))
                cpu, server = board.cpu() - cpu0, server_delta(server0, store.server_cpu())
                out[name] = (done / seconds, cpu / seconds, server / seconds)
    finally:
        board.stop()
        store.close()
    for name, (rate, cpu, server) in out.items():
        print("one serve, %d clients at once: %.0f %s a second; serve busy %.2f cores, "
              "the database server %.2f" % (clients, rate, name, cpu, server))


def run(a, stores, make_game):
    if a.worker_steps:
        queue_scaling(a, stores, make_game(0, TINY_FRAMES))
    if a.postgres:
        connections(a, stores, a.connections)
    http_ceiling(a, stores, make_game(1, 12000)["body"], a.clients, 5)
