"""Every refusal a player can meet, with its reason: a changed control or
heading, a truncated or padded replay, a score that is not the replay's,
other rules, a reused, expired or foreign ticket, a game played faster than
the clock, and what is too large to weigh at all."""
import json
import time

import pytest

from conftest import Game, wait_for


def fresh_game(board, tmp_path, **kw):
    t = board.ticket()
    return t, Game(tmp_path, t["seed"], ticket=t["ticket"], **kw)


def settled_refusal(board, status, answer):
    """The reason, whether refused at once (422) or after the re-play."""
    if status == 422:
        assert answer["status"] == "refused", answer
        fate = board.json("GET", f"/api/submissions/{answer['id']}")[1]
        assert fate == {"id": answer["id"], "status": "refused", "reason": answer["reason"]}
        return answer["reason"]
    assert status == 202, answer
    fate = board.fate(answer["id"])
    assert fate["status"] == "refused", fate
    return fate["reason"]


def change_control(game):
    lines = game.replay.splitlines(keepends=True)
    return lines[0] + "1-100 Clockwise\n" + "".join(lines[1:])


def change_heading(game):
    return game.replay.replace("--hiscore 0", "--hiscore 777", 1)


def cut_last_line(game):
    return game.replay.rstrip("\n")[:-2]


def fewer_frames(game):
    return game.replay.replace("--frames 200", "--frames 150", 1)


def more_frames(game):
    return game.replay.replace("--frames 200", "--frames 260", 1)


def pad_script(game):
    return game.replay + "230-240 Fire\n"


def other_rules(game):
    return game.replay.replace("--rules 1", "--rules 2", 1)


def other_seed(game):
    return game.replay.replace(f"--seed {game.seed} ", f"--seed {(game.seed + 1) % 2**32} ", 1)


REPLAY_CHANGES = [
    (change_control, ["the state is not the replay's", "the score is not the replay's",
                      "the highest level is not the replay's"]),
    (change_heading, ["the state is not the replay's"]),
    (cut_last_line, ["truncated: the last line is cut"]),
    (fewer_frames, ["truncated: the replay ends at frame 150, the game at frame 200"]),
    (more_frames, ["padded: the replay goes on to frame 260, the game ends at frame 200"]),
    (pad_script, ["padded: the replay goes on to frame 240, the game ends at frame 200"]),
    (other_rules, ["replay line 1: rules version 2 is not played here"]),
    (other_seed, ["the seed is not the ticket's"]),
]


@pytest.mark.parametrize("change,reasons", REPLAY_CHANGES, ids=lambda v: getattr(v, "__name__", ""))
def test_a_changed_replay_is_refused_with_its_reason(board, tmp_path, change, reasons):
    t, game = fresh_game(board, tmp_path, frames=200, keys_seed=11)
    game.seed = t["seed"]
    status, answer = board.submit(game, replay=change(game))
    reason = settled_refusal(board, status, answer)
    assert any(reason.startswith(r) for r in reasons), reason
    assert board.json("GET", "/api/top")[1]["total"] == 0


@pytest.mark.parametrize("field,delta,reason", [
    ("score", 10, "the score is not the replay's: {claimed} submitted, {replayed} replayed"),
    ("level", 1, "the highest level is not the replay's: {claimed} submitted, {replayed} replayed"),
])
def test_a_claim_that_is_not_the_replays_is_refused(board, tmp_path, field, delta, reason):
    _, game = fresh_game(board, tmp_path, frames=200, keys_seed=12)
    replayed = getattr(game, field)
    status, answer = board.submit(game, **{field: replayed + delta})
    assert settled_refusal(board, status, answer) == reason.format(claimed=replayed + delta,
                                                                    replayed=replayed)


def test_a_changed_state_line_is_refused(board, tmp_path):
    _, game = fresh_game(board, tmp_path, frames=200, keys_seed=13)
    state = json.loads(game.state)
    state["rng"] ^= 1
    status, answer = board.submit(game, state=json.dumps(state, separators=(",", ":")))
    assert settled_refusal(board, status, answer) == "the state is not the replay's"


def test_a_ticket_is_used_once(board, tmp_path):
    _, game = fresh_game(board, tmp_path, frames=120)
    first = board.submit(game)
    assert first[0] == 202, first
    again = board.submit(game)
    assert settled_refusal(board, *again) == "ticket already used"
    assert board.fate(first[1]["id"])["status"] == "ranked"


def test_a_ticket_this_board_never_issued_is_refused(start_board, tmp_path):
    mine, other = start_board(), start_board(cwd=tmp_path / "..")
    for ticket in [other.ticket()["ticket"], "0123456789abcdef0123456789abcdef"]:
        game = Game(tmp_path, 7, frames=100, ticket=ticket)
        assert settled_refusal(mine, *mine.submit(game)) == "unknown ticket"


def test_an_expired_ticket_is_refused(start_board, tmp_path):
    b = start_board("--ticket-life", "1")
    t, game = fresh_game(b, tmp_path, frames=100)
    assert t["expires"] - t["issued"] == 1000
    wait_for("the ticket to expire", lambda: time.time() * 1000 > t["expires"] + 300)
    assert settled_refusal(b, *b.submit(game)) == "ticket expired"


def test_a_game_submitted_sooner_than_its_own_length_is_refused(board, tmp_path):
    # 3000 frames at 50 ms: two and a half minutes of play, submitted at once.
    _, game = fresh_game(board, tmp_path, frames=3000, draw_delay=50, keys_seed=3)
    assert settled_refusal(board, *board.submit(game)) == "played faster than the clock allows"


def test_a_game_submitted_after_its_own_length_is_ranked(board, tmp_path):
    # 400 frames at 10 ms: 4 s, of which the tolerance forgives 2.2 s.
    t, game = fresh_game(board, tmp_path, frames=400, draw_delay=10, keys_seed=3)
    wait_for("the game's length to pass", lambda: time.time() * 1000 > t["issued"] + 2000)
    status, answer = board.submit(game)
    assert status == 202, answer
    assert board.fate(answer["id"])["status"] == "ranked"


def test_a_body_over_1_mib_is_refused_with_413(board, tmp_path):
    _, game = fresh_game(board, tmp_path, frames=100)
    body = dict(game.submission(), replay=game.replay + "# " + "x" * (1 << 20) + "\n")
    status, kind, data = board.request("POST", "/api/submissions", json.dumps(body).encode())
    assert status == 413
    assert json.loads(data) == {"status": "refused", "reason": "body over 1 MiB"}


@pytest.mark.parametrize("frames,draw_delay", [(1728001, 50), (8640001, 10), (8640001, 5)])
def test_a_game_over_24_hours_is_refused_with_413_before_any_simulation(
        board, tmp_path, frames, draw_delay):
    t = board.ticket()
    replay = (f"# kravolt replay: --seed {t['seed']} --frames {frames} --width 800 --height 600 "
              f"--field 0 --draw-delay {draw_delay} --hiscore 0 --rules 1 --ticket {t['ticket']}\n")
    state = json.dumps({"frame": frames})
    status, answer = board.json("POST", "/api/submissions", {
        "name": "ACE", "build": "", "replay": replay, "score": 0, "level": 1, "state": state})
    assert (status, answer) == (413, {"status": "refused", "reason": "game over 24 hours of play"})
    # The ticket was not spent on it: nothing was stored.
    assert board.json("GET", "/api/submissions/1")[0] == 404


def test_a_game_of_exactly_24_hours_is_weighed(board, tmp_path):
    t = board.ticket()
    replay = (f"# kravolt replay: --seed {t['seed']} --frames 1728000 --width 800 --height 600 "
              f"--field 0 --draw-delay 50 --hiscore 0 --rules 1 --ticket {t['ticket']}\n")
    status, answer = board.json("POST", "/api/submissions", {
        "name": "ACE", "build": "", "replay": replay, "score": 0, "level": 1,
        "state": json.dumps({"frame": 1728000})})
    assert (status, answer["reason"]) == (422, "played faster than the clock allows")


BAD_BODIES = [
    (b"not json", "the body is not a JSON object"),
    (b"[1,2]", "the body is not a JSON object"),
    (b"[" * 100000 + b"]" * 100000, "the body is not a JSON object"),
    (b'{"name":"A","build":"","replay":"","score":1,"level":1}', "'state' must be a string"),
    (b'{"name":"A","build":"","replay":"","score":"1","level":1,"state":""}',
     "'score' must be an integer"),
    (b'{"name":"","build":"","replay":"","score":1,"level":1,"state":"{}"}',
     "the name must be 1 to 24 printable characters"),
    (b'{"name":"' + b"A" * 25 + b'","build":"","replay":"","score":1,"level":1,"state":"{}"}',
     "the name must be 1 to 24 printable characters"),
    (b'{"name":"A\\u0007","build":"","replay":"","score":1,"level":1,"state":"{}"}',
     "the name must be 1 to 24 printable characters"),
    (b'{"name":" A","build":"","replay":"","score":1,"level":1,"state":"{}"}',
     "the name must be 1 to 24 printable characters"),
    (b'{"name":"A","build":"\\n","replay":"","score":1,"level":1,"state":"{}"}',
     "the build must be at most 40 printable characters"),
    (b'{"name":"A","build":"","replay":"","score":1,"level":1,"state":"{}"}',
     "the state is not a state line"),
    (b'{"name":"A","build":"","replay":"","score":1,"level":1,"state":"{\\"frame\\":-1}"}',
     "the state is not a state line"),
]


@pytest.mark.parametrize("body,reason", BAD_BODIES, ids=lambda v: repr(v)[:40])
def test_what_is_no_submission_is_refused_with_400(board, body, reason):
    status, kind, data = board.request("POST", "/api/submissions", body)
    assert (status, kind) == (400, "application/json")
    assert json.loads(data) == {"status": "refused", "reason": reason}


def test_a_replay_that_cannot_be_read_is_refused_naming_its_line(board, tmp_path):
    _, game = fresh_game(board, tmp_path, frames=100)
    status, answer = board.submit(game, replay=game.replay + "7 Frie\n")
    assert status == 422
    assert answer["reason"].startswith("replay line ") and "unknown name 'Frie'" in answer["reason"]


def test_too_many_requests_from_one_address_are_refused_with_429(start_board):
    b = start_board("--rate", "5")
    codes = [b.request("GET", "/api/top")[0] for _ in range(8)]
    assert codes[:5] == [200] * 5
    assert 429 in codes[5:]
    status, kind, data = b.request("POST", "/api/tickets")
    assert (status, json.loads(data)["reason"]) == (429, "too many requests from this address")
