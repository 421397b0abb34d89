"""The board serves its readers whatever one request waits for: a
request held up in the database holds up no other, a serve on a read-only
replica shows the primary's board, and on a kept-alive
connection, as a browser sends its requests one after another, each is
answered in full and the board's end sends at once (Nagle's algorithm
off), so that no answer waits for the client's delayed acknowledgement of
the one before."""
import concurrent.futures
import ctypes
import http.client
import json
import os
import socket
import subprocess

from conftest import Game, Store, wait_for

TOKEN = "op-token-0123456789abcdef"

SYS_PIDFD_GETFD = 438
_libc = ctypes.CDLL(None, use_errno=True)


def established_sockets(pid, port):
    """The process's descriptors of connections accepted on port."""
    inodes = set()
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as f:
            for line in f.readlines()[1:]:
                fields = line.split()
                if int(fields[1].rsplit(":", 1)[1], 16) == port and fields[3] == "01":
                    inodes.add("socket:[%s]" % fields[9])
    found = []
    for fd in os.listdir("/proc/%d/fd" % pid):
        try:
            if os.readlink("/proc/%d/fd/%s" % (pid, fd)) in inodes:
                found.append(int(fd))
        except OSError:
            pass
    return found


def nodelay_of(pid, fd):
    """TCP_NODELAY of another process's socket, on a copy of its descriptor."""
    pidfd = os.pidfd_open(pid)
    try:
        copy = _libc.syscall(SYS_PIDFD_GETFD, pidfd, fd, 0)
        assert copy >= 0, "pidfd_getfd: %s" % os.strerror(ctypes.get_errno())
    finally:
        os.close(pidfd)
    with socket.socket(fileno=copy) as s:
        return s.getsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY)


def test_requests_on_one_kept_alive_connection_are_answered_at_once(board):
    conn = http.client.HTTPConnection("127.0.0.1", board.port, timeout=60)
    pid = board.process.proc.pid

    def answered_and_held():
        for path in ("/api/top?limit=100", "/", "/api/verified", "/api/submissions/1"):
            conn.request("GET", path)
            r = conn.getresponse()
            body = r.read()
            assert r.status == (404 if "submissions" in path else 200), (path, r.status)
            assert len(body) == int(r.getheader("Content-Length"))
            if path.startswith("/api"):
                json.loads(body)
        # The board's end of this connection, still open between requests
        # (found again after the board closed an idle one on a busy machine).
        return established_sockets(pid, board.port)

    held = wait_for("the board's end of a kept-alive connection", answered_and_held)
    assert [nodelay_of(pid, fd) for fd in held] == [1] * len(held)
    conn.close()


class Holder:
    """A psql session of the test holding a lock until released."""

    def __init__(self, conninfo, lock):
        self.psql = subprocess.Popen(["psql", "-X", "-q", "-A", "-t", conninfo],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.psql.stdin.write(f"BEGIN; {lock}; SELECT 'locked';\n")
        self.psql.stdin.flush()
        assert self.psql.stdout.readline().strip() == "locked"

    def release(self):
        self.psql.stdin.write("COMMIT;\n")
        self.psql.stdin.close()
        assert self.psql.wait(timeout=120) == 0


def test_a_request_waiting_in_the_database_holds_up_no_other(start_board, tmp_path, postgres):
    store = Store("postgres", tmp_path, postgres)
    board = start_board(db=store.conninfo)
    holder = Holder(store.conninfo, "LOCK TABLE tickets IN EXCLUSIVE MODE")
    with concurrent.futures.ThreadPoolExecutor(1) as pool:
        ticket = pool.submit(board.json, "POST", "/api/tickets")
        wait_for("the ticket's insert to wait for the lock", lambda: store.rows(
            "SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
            "AND query LIKE 'INSERT INTO tickets%'") == [("1",)])
        for path in ("/api/top", "/api/verified", "/", "/api/top?offset=5"):
            assert board.request("GET", path)[0] == 200, path
        assert not ticket.done()
        holder.release()
        status, answer = ticket.result(timeout=120)
    assert status == 201, answer
    assert store.rows(f"SELECT COUNT(*) FROM tickets WHERE ticket = '{answer['ticket']}'") == [
        ("1",)]


def test_two_removals_of_one_entry_at_once_remove_it_once(start_board, tmp_path, postgres):
    store = Store("postgres", tmp_path, postgres)
    (tmp_path / "token").write_text(TOKEN + "\n")
    board = start_board("--token-file", tmp_path / "token", db=store.conninfo)
    ids = []
    for keys_seed in (1, 2):
        t = board.ticket()
        game = Game(tmp_path, t["seed"], ticket=t["ticket"], frames=100, keys_seed=keys_seed)
        ids.append(board.submit(game)[1]["id"])
    for sid in ids:
        assert board.fate(sid)["status"] == "ranked"
    # Both removals past their reading of the entry, the first held at its
    # count and the second at the entry's row, then let go.
    holder = Holder(store.conninfo, "LOCK TABLE listed IN EXCLUSIVE MODE")
    auth = {"Authorization": "Bearer " + TOKEN}
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        removals = [pool.submit(board.json, "DELETE", f"/api/entries/{ids[0]}", None, auth)
                    for _ in range(2)]
        wait_for("both removals to wait for a lock", lambda: store.rows(
            "SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
            "AND backend_type = 'client backend'") == [("2",)])
        holder.release()
        answers = sorted(f.result(timeout=120)[0] for f in removals)
    assert answers == [200, 404]
    top = board.json("GET", "/api/top")[1]
    assert (top["total"], [e["id"] for e in top["entries"]]) == (1, [ids[1]])


def test_a_serve_on_a_replica_shows_the_primarys_board_and_writes_nothing(
        start_board, tmp_path, postgres):
    store = Store("postgres", tmp_path, postgres)
    primary = start_board(db=store.conninfo)

    def rank(keys_seed):
        t = primary.ticket()
        game = Game(tmp_path, t["seed"], ticket=t["ticket"], frames=100, keys_seed=keys_seed)
        sid = primary.submit(game)[1]["id"]
        assert primary.fate(sid)["status"] == "ranked"
        return sid, game
    first, game = rank(1)
    replica = postgres.start_replica()
    try:
        conninfo = store.conninfo.replace(f"port={postgres.port}", f"port={replica.port}")
        reader = start_board("--no-worker", db=conninfo)
        second, _ = rank(2)
        wait_for("the second game on the replica",
                 lambda: reader.json("GET", "/api/top")[1]["total"] == 2, every=0.2)
        top = primary.json("GET", "/api/top")[1]
        assert reader.json("GET", "/api/top")[1] == top
        assert sorted(e["id"] for e in top["entries"]) == [first, second]
        assert reader.json("GET", f"/api/submissions/{first}")[1] == \
            primary.json("GET", f"/api/submissions/{first}")[1]
        assert reader.request("GET", f"/api/entries/{first}/replay")[2].decode() == game.replay
        assert reader.request("GET", "/")[0] == 200
        # Writes are the primary's: the replica's serve refuses them.
        status, answer = reader.json("POST", "/api/tickets")
        assert (status, answer["status"]) == (500, "refused")
        assert store.rows("SELECT COUNT(*) FROM tickets") == [("2",)]
        reader.stop()
    finally:
        replica.stop()
