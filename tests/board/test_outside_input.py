"""What comes from outside, through the path it takes: submissions mangled
at random posted to a running board, a request whose body never comes, and
a database whose schema is newer than the program."""
import json
import random
import socket
import sqlite3
import subprocess

from conftest import Game, board_path

ANSWERS = {202, 400, 413, 422}


def mangled(rng, text):
    """text with a few bytes cut, doubled, changed or moved."""
    data = bytearray(text)
    for _ in range(rng.randint(1, 4)):
        at = rng.randrange(len(data) + 1)
        kind = rng.randrange(4)
        if kind == 0:
            del data[at:at + rng.randint(1, 40)]
        elif kind == 1:
            data[at:at] = data[at:at + rng.randint(1, 40)]
        elif kind == 2 and at < len(data):
            data[at] = rng.randrange(256)
        else:
            data[at:at] = rng.choice([b"\n", b"\\n", b'"', b"{", b"-", b"99999999999",
                                      b"\\u0000", b"\xff", b" --ticket ", b" --rules 1"])
    return bytes(data)


def test_mangled_submissions_get_an_answer_of_the_api_and_the_board_goes_on(board, tmp_path):
    t = board.ticket()
    game = Game(tmp_path, t["seed"], ticket=t["ticket"], frames=120)
    body = json.dumps(game.submission()).encode()
    rng = random.Random(20270104)
    seen = set()
    for _ in range(300):
        status, kind, data = board.request("POST", "/api/submissions", mangled(rng, body))
        assert status in ANSWERS, (status, data[:200])
        assert kind == "application/json"
        answer = json.loads(data)
        assert answer["status"] == ("queued" if status == 202 else "refused")
        assert status == 202 or answer["reason"]
        seen.add(status)
    assert {400, 422} <= seen
    # Every stored one settles, and the board still ranks a good game.
    t2 = board.ticket()
    good = Game(tmp_path, t2["seed"], ticket=t2["ticket"], frames=100, keys_seed=8)
    status, answer = board.submit(good)
    assert status == 202, answer
    assert board.fate(answer["id"])["status"] == "ranked"


def test_a_request_whose_body_never_comes_is_closed(board):
    with socket.create_connection(("127.0.0.1", board.port)) as s:
        s.sendall(b"POST /api/submissions HTTP/1.1\r\nHost: x\r\nContent-Type: application/json"
                  b"\r\nContent-Length: 1000\r\n\r\n{\"name\":")
        s.settimeout(120)
        got = b""
        while True:
            chunk = s.recv(4096)
            if not chunk:
                break
            got += chunk
    # Closed by the board, with no submission taken.
    assert b"202" not in got.split(b"\r\n")[0]
    assert board.json("GET", "/api/submissions/1")[0] == 404


def test_a_schema_newer_than_the_program_is_refused(start_board, tmp_path):
    b = start_board()
    b.stop()
    path = tmp_path / "board-data" / "board.sqlite"
    with sqlite3.connect(path) as db:
        assert list(db.execute("SELECT version FROM schema_version")) == [(2,)]
        db.execute("UPDATE schema_version SET version = 3")
    run = subprocess.run([board_path(), "serve", "--data", "board-data", "--listen",
                          "127.0.0.1:18849"], capture_output=True, text=True, cwd=tmp_path,
                         timeout=60)
    assert run.returncode == 1
    assert "schema is version 3, newer than this program's 2" in run.stderr


def test_an_unknown_option_or_command_is_refused_with_the_usage(tmp_path):
    for args in [["serve", "--port", "1"], ["work", "--listen", "127.0.0.1:1"], ["shout"],
                 [], ["serve", "--rate", "-1"], ["serve", "--listen", "nowhere"]]:
        run = subprocess.run([board_path()] + args, capture_output=True, text=True,
                             cwd=tmp_path, timeout=60)
        assert run.returncode == 2, args
        assert "usage: kravolt-board serve" in run.stderr
    assert not (tmp_path / "board-data").exists()


def test_a_full_disk_refuses_submissions_and_the_board_goes_on(start_board, tmp_path):
    data = tmp_path / "disk"
    data.mkdir()
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=2m,mode=0700", "tmpfs", str(data)],
                   check=True, timeout=60)
    try:
        b = start_board("--data", data)
        t = b.ticket()
        game = Game(tmp_path, t["seed"], ticket=t["ticket"], frames=100)
        with open(data / "filler", "wb") as f:
            try:
                while True:
                    f.write(b"\0" * 65536)
                    f.flush()
            except OSError:
                pass
        # Big enough that the database needs new pages for it.
        padded_out = game.replay + ("#" * 1000 + "\n") * 200
        status, answer = b.submit(game, replay=padded_out)
        assert (status, answer) == (500, {"status": "refused",
                                          "reason": "the board cannot store it now"})
        assert b.json("GET", "/api/top")[0] == 200
        (data / "filler").unlink()
        # The ticket was not spent on what could not be stored.
        status, answer = b.submit(game)
        assert status == 202, answer
        assert b.fate(answer["id"])["status"] == "ranked"
    finally:
        subprocess.run(["umount", "-l", str(data)], timeout=60)
