"""The board serves its readers whatever one request waits for: a
request held up in the database holds up no other, and on a kept-alive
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

from conftest import Store, wait_for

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


def test_a_request_waiting_in_the_database_holds_up_no_other(start_board, tmp_path, postgres):
    store = Store("postgres", tmp_path, postgres)
    board = start_board(db=store.conninfo)
    holder = subprocess.Popen(["psql", "-X", "-q", "-A", "-t", store.conninfo],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    holder.stdin.write("BEGIN; LOCK TABLE tickets IN EXCLUSIVE MODE; SELECT 'locked';\n")
    holder.stdin.flush()
    assert holder.stdout.readline().strip() == "locked"
    with concurrent.futures.ThreadPoolExecutor(1) as pool:
        ticket = pool.submit(board.json, "POST", "/api/tickets")
        wait_for("the ticket's insert to wait for the lock", lambda: store.rows(
            "SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
            "AND query LIKE 'INSERT INTO tickets%'") == [("1",)])
        for path in ("/api/top", "/api/verified", "/", "/api/top?offset=5"):
            assert board.request("GET", path)[0] == 200, path
        assert not ticket.done()
        holder.stdin.write("COMMIT;\n")
        holder.stdin.close()
        assert holder.wait(timeout=120) == 0
        status, answer = ticket.result(timeout=120)
    assert status == 201, answer
    assert store.rows(f"SELECT COUNT(*) FROM tickets WHERE ticket = '{answer['ticket']}'") == [
        ("1",)]
