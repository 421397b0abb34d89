"""The operator's token is the only way to take an entry off, and the
whole board, downloaded, checks again offline: the audit names the one
entry edited in it; port 0 serves on a free port, which the log names."""
import json
import re
import subprocess
import urllib.request

from conftest import Game, Process, board_path, wait_for

TOKEN = "op-token-0123456789abcdef"


def ranked(board, tmp_path, keys_seed, frames=150):
    t = board.ticket()
    game = Game(tmp_path, t["seed"], ticket=t["ticket"], keys_seed=keys_seed, frames=frames)
    status, answer = board.submit(game)
    assert status == 202, answer
    assert board.fate(answer["id"])["status"] == "ranked"
    return answer["id"]


def audit(path):
    return subprocess.run([board_path(), "audit", path], capture_output=True, text=True,
                          timeout=600)


def test_only_the_operators_token_removes_an_entry(start_board, tmp_path):
    (tmp_path / "token").write_text(TOKEN + "\n")
    b = start_board("--token-file", tmp_path / "token")
    sid = ranked(b, tmp_path, 1)
    for headers in [{}, {"Authorization": "Bearer wrong-token-0123456789"},
                    {"Authorization": TOKEN}, {"Authorization": "Bearer " + TOKEN + "x"}]:
        status, answer = b.json("DELETE", f"/api/entries/{sid}", headers=headers)
        assert (status, answer["reason"]) == (403, "only the operator removes entries")
    assert b.json("GET", "/api/top")[1]["total"] == 1
    status, answer = b.json("DELETE", f"/api/entries/{sid}",
                            headers={"Authorization": "Bearer " + TOKEN})
    assert (status, answer) == (200, {"id": sid, "status": "removed"})
    assert b.json("GET", "/api/top")[1]["total"] == 0
    assert b.json("GET", f"/api/entries/{sid}/replay")[0] == 404
    assert b.json("DELETE", f"/api/entries/{sid}",
                  headers={"Authorization": "Bearer " + TOKEN})[0] == 404


def test_without_a_token_file_nothing_removes_an_entry(board, tmp_path):
    sid = ranked(board, tmp_path, 2)
    status, answer = board.json("DELETE", f"/api/entries/{sid}",
                                headers={"Authorization": "Bearer " + TOKEN})
    assert status == 403
    assert board.json("GET", "/api/top")[1]["total"] == 1


def test_the_token_is_not_kept_in_the_database(start_board, tmp_path):
    (tmp_path / "token").write_text(TOKEN + "\n")
    b = start_board("--token-file", tmp_path / "token")
    ranked(b, tmp_path, 3)
    b.stop()
    for path in (tmp_path / "board-data").iterdir():
        assert TOKEN.encode() not in path.read_bytes()


def test_a_short_or_missing_token_file_stops_the_server(tmp_path):
    (tmp_path / "short").write_text("abc\n")
    for path in [tmp_path / "short", tmp_path / "missing"]:
        run = subprocess.run([board_path(), "serve", "--listen", "127.0.0.1:18849",
                              "--token-file", path], capture_output=True, text=True, timeout=60,
                             cwd=tmp_path)
        assert run.returncode == 1
        assert str(path) in run.stderr


def test_the_audit_passes_a_downloaded_board_and_names_the_edited_entry(board, tmp_path):
    ids = [ranked(board, tmp_path, seed) for seed in (4, 5, 6)]
    offline = Game(tmp_path, 99, frames=120)
    status, answer = board.submit(offline)
    assert board.fate(answer["id"])["status"] == "verified"
    status, whole = board.json("GET", "/api/board")
    assert status == 200
    assert (whole["board"], whole["rules"]) == ("kravolt", 1)
    assert sorted(e["id"] for e in whole["entries"]) == sorted(ids)
    assert [e["id"] for e in whole["verified"]] == [answer["id"]]
    assert all(e["replay"].startswith("# kravolt replay:") for e in whole["entries"])

    clean = tmp_path / "board.json"
    clean.write_text(json.dumps(whole))
    run = audit(clean)
    assert (run.returncode, run.stdout) == (0, "4 entries, 0 do not replay\n"), run.stderr

    edits = [
        ("score", lambda e: e.update(score=e["score"] + 100), "the score is not the replay's"),
        ("state", lambda e: e.update(state=e["state"].replace('"frame":150', '"frame":149')),
         "padded: the replay goes on to frame 150, the game ends at frame 149"),
        ("rng", lambda e: e.update(state=e["state"].replace('"rng":', '"rng":1', 1)),
         "the state is not the replay's"),
        ("replay", lambda e: e.update(replay=e["replay"] + "140-160 Bomb\n"),
         "padded: the replay goes on to frame 160"),
        ("ticket", lambda e: e.update(ticket="0" * 32), "the replay's ticket is not the entry's"),
    ]
    for name, edit, reason in edits:
        edited = json.loads(json.dumps(whole))
        victim = edited["entries"][1]
        edit(victim)
        path = tmp_path / f"edited-{name}.json"
        path.write_text(json.dumps(edited))
        run = audit(path)
        assert run.returncode == 1, (name, run.stdout, run.stderr)
        lines = run.stdout.splitlines()
        assert len(lines) == 2, lines
        assert lines[0].startswith(f"entry {victim['id']}: {reason}"), lines
        assert lines[1] == "4 entries, 1 do not replay"


def test_the_audit_refuses_what_is_no_board(tmp_path):
    for text in ["", "[]", '{"entries": 3}', "{" * 10000]:
        path = tmp_path / "bad.json"
        path.write_text(text)
        run = audit(path)
        assert run.returncode == 2
        assert run.stdout == ""
        assert "is not a board" in run.stderr


def test_the_whole_board_comes_whole_past_one_batch_and_ties_keep_their_order(start_board,
                                                                              tmp_path):
    b = start_board("--rate", "0")
    offline = Game(tmp_path, 5, frames=5, script="")
    ranked_ids, verified_ids = [], []
    for _ in range(520):
        t = b.ticket()
        status, answer = b.submit(Game(tmp_path, t["seed"], frames=5, script="",
                                       ticket=t["ticket"]))
        assert status == 202, answer
        ranked_ids.append(answer["id"])
    for _ in range(1100):
        status, answer = b.submit(offline)
        assert status == 202, answer
        verified_ids.append(answer["id"])
    wait_for("every game to be verified",
             lambda: b.json("GET", "/api/verified?limit=1")[1]["total"] == len(verified_ids),
             timeout=600, every=0.25)
    status, kind, data = b.request("GET", "/api/board")
    assert (status, kind) == (200, "application/json")
    whole = json.loads(data)
    top = [(-e["score"], -e["level"], e["id"]) for e in whole["entries"]]
    assert top == sorted(top)
    assert sorted(e["id"] for e in whole["entries"]) == ranked_ids
    assert [e["rank"] for e in whole["entries"]] == list(range(1, 521))
    # Every one of them scored the same: the earlier submission first.
    assert [e["id"] for e in whole["verified"]] == verified_ids
    path = tmp_path / "board.json"
    path.write_bytes(data)
    run = audit(path)
    assert (run.returncode, run.stdout.splitlines()[-1]) == (0, "1620 entries, 0 do not replay")


def test_port_0_serves_on_a_free_port_the_log_names(tmp_path):
    board = Process(["serve", "--data", "board-data", "--listen", "127.0.0.1:0"], tmp_path)
    try:
        board.wait_line("serving on")
        port = int(re.search(r"serving on http://127\.0\.0\.1:(\d+)/", board.text()).group(1))
        assert port > 0
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/api/top", timeout=60) as r:
            assert json.load(r)["entries"] == []
    finally:
        board.stop()
