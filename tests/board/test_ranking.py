"""A board started by the README's command ranks a game played from its
ticket once its own re-play reaches what was submitted, shows a game played
offline apart as verified, and serves every ranked game's replay, which the
runner plays again to the listed state."""
import subprocess
import urllib.request

from conftest import Game, sim_path


def ranked_game(board, tmp_path, **kw):
    t = board.ticket()
    game = Game(tmp_path, t["seed"], ticket=t["ticket"], **kw)
    status, answer = board.submit(game)
    assert status == 202, answer
    assert answer["status"] == "queued"
    return game, board.fate(answer["id"]), answer["id"]


def test_a_ticket_names_a_fresh_seed_a_one_time_number_and_its_times(board):
    a, b = board.ticket(), board.ticket()
    assert a["ticket"] != b["ticket"]
    assert len(a["ticket"]) == 32 and set(a["ticket"]) <= set("0123456789abcdef")
    assert 0 <= a["seed"] <= 4294967295
    assert a["expires"] - a["issued"] == 25 * 3600 * 1000
    assert a["rules"] == 1


def test_games_from_tickets_are_ranked_best_first(board, tmp_path):
    fates = []
    for keys_seed in (1, 2, 3):
        game, fate, sid = ranked_game(board, tmp_path, keys_seed=keys_seed, frames=200)
        assert fate["status"] == "ranked", fate
        fates.append((game, fate, sid))
    status, top = board.json("GET", "/api/top")
    assert status == 200
    assert top["total"] == 3
    keys = [(-e["score"], -e["level"], e["id"]) for e in top["entries"]]
    assert keys == sorted(keys)
    assert [e["rank"] for e in top["entries"]] == [1, 2, 3]
    for game, fate, sid in fates:
        entry = next(e for e in top["entries"] if e["id"] == sid)
        assert board.json("GET", f"/api/submissions/{sid}")[1] == {
            "id": sid, "status": "ranked", "rank": entry["rank"]}
        assert (entry["score"], entry["level"], entry["name"]) == (game.score, game.level, "ACE")
        assert entry["build"] == "test" and entry["date"].endswith("Z")


def test_a_ranked_games_replay_downloads_and_replays_to_its_state(board, tmp_path):
    game, fate, sid = ranked_game(board, tmp_path, keys_seed=9, frames=150)
    status, kind, replay = board.request("GET", f"/api/entries/{sid}/replay")
    assert (status, kind) == (200, "text/plain")
    assert replay.decode() == game.replay
    path = tmp_path / "downloaded.replay"
    path.write_bytes(replay)
    run = subprocess.run([sim_path(), "--replay", path, "--trace", "--check"],
                         capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    assert run.stdout.splitlines()[-1] == game.state


def test_a_game_played_offline_is_verified_and_shown_apart(board, tmp_path):
    game = Game(tmp_path, 4021, frames=180)
    status, answer = board.submit(game)
    assert status == 202, answer
    fate = board.fate(answer["id"])
    assert fate == {"id": answer["id"], "status": "verified"}
    assert board.json("GET", "/api/top")[1]["total"] == 0
    listed = board.json("GET", "/api/verified")[1]
    assert [e["id"] for e in listed["entries"]] == [answer["id"]]
    assert "rank" not in listed["entries"][0]
    page = board.request("GET", "/")[2].decode()
    assert "No game is ranked yet." in page
    assert f"/api/entries/{answer['id']}/replay" in page


def test_the_page_lists_ranked_games_with_watch_and_download(board, tmp_path):
    game, fate, sid = ranked_game(board, tmp_path, name="Zed 9", frames=120)
    status, kind, page = board.request("GET", "/")
    assert (status, kind) == (200, "text/html")
    page = page.decode()
    assert "<td>Zed 9</td>" in page
    assert f"<td>{game.score}</td>" in page
    assert f'href="/play/?watch=/api/entries/{sid}/replay">Watch</a>' in page
    assert f'href="/api/entries/{sid}/replay" download=' in page


def test_names_are_escaped_in_the_page(board, tmp_path):
    name = "<b onclick='x'>&\""
    ranked_game(board, tmp_path, name=name, frames=100)
    page = board.request("GET", "/")[2].decode()
    assert name not in page
    assert "&lt;b onclick=&#39;x&#39;&gt;&amp;&quot;" in page
    with urllib.request.urlopen(board.url + "/", timeout=60) as r:
        assert "script-src" not in r.headers["Content-Security-Policy"]
        assert r.headers["Content-Security-Policy"].startswith("default-src 'none'")
        assert r.headers["X-Content-Type-Options"] == "nosniff"


def test_the_board_keeps_its_games_across_a_restart(start_board, tmp_path):
    first = start_board()
    game, fate, sid = ranked_game(first, tmp_path, frames=100)
    first.stop()
    again = start_board()
    status, answer = again.json("GET", f"/api/submissions/{sid}")
    assert answer == fate
    assert (tmp_path / "board-data" / "board.sqlite").is_file()


def test_the_page_is_served_under_play(start_board, tmp_path):
    page_dir = tmp_path / "page"
    page_dir.mkdir()
    (page_dir / "index.html").write_text("<!DOCTYPE html><title>Kravolt</title>")
    b = start_board("--page", page_dir)
    status, kind, body = b.request("GET", "/play/")
    assert (status, kind) == (200, "text/html")
    assert b"<title>Kravolt</title>" in body
    assert b.request("GET", "/play/../board-data/board.sqlite")[0] in (400, 404)


def test_two_servers_on_one_data_folder_are_one_board(start_board, tmp_path):
    a, b = start_board(), start_board()
    t = a.ticket()
    game = Game(tmp_path, t["seed"], ticket=t["ticket"], frames=120)
    status, answer = b.submit(game)
    assert status == 202, answer
    assert b.fate(answer["id"])["status"] == "ranked"
    assert a.json("GET", f"/api/submissions/{answer['id']}")[1]["status"] == "ranked"
    assert a.submit(game)[1]["reason"] == "ticket already used"
