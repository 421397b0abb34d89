"""The state line is read by other tools: its keys, their order, integers, one line a frame."""
import json

import pytest

from conftest import LIST_KEYS, STATE_KEYS, run_sim

ARRAY_LENGTHS = {"ship": 8, "shotBox": 4, "draws": 3}
POOL_SIZE = 2000
ENEMY_LISTS = ["asteroid", "chaser", "splitter", "gunship"]


def ordered(line):
    return json.loads(line, object_pairs_hook=lambda pairs: pairs)


def is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


@pytest.fixture(scope="module")
def traced():
    result = run_sim("--seed", "1", "--frames", "3000", "--random-keys", "7", "--trace")
    assert result.code == 0, result.err
    return result


def test_trace_prints_one_line_per_frame_and_one_for_start_up(traced):
    assert len(traced.lines) == 3001
    assert [s["frame"] for s in traced.states] == list(range(3001))
    assert traced.err == ""


def test_keys_come_in_the_agreed_order(traced):
    for line in traced.lines[:50] + traced.lines[-50:]:
        pairs = ordered(line)
        assert [k for k, _ in pairs] == STATE_KEYS
        lists = dict(pairs)["lists"]
        assert [k for k, _ in lists] == LIST_KEYS


def test_every_value_is_an_integer_with_the_agreed_shape(traced):
    for state in traced.states:
        for key in STATE_KEYS:
            value = state[key]
            if key == "lists":
                for name in LIST_KEYS:
                    entry = value[name]
                    assert len(entry) == (1 if name == "free" else 4)
                    assert all(is_int(v) for v in entry)
            elif key in ARRAY_LENGTHS:
                assert len(value) == ARRAY_LENGTHS[key]
                assert all(is_int(v) for v in value)
            else:
                assert is_int(value), key


def test_line_is_compact_json_with_nothing_around_it(traced):
    for line in traced.lines:
        assert json.dumps(json.loads(line), separators=(",", ":")) == line
    assert traced.out.endswith("}\n")


def test_every_record_is_counted_once(traced):
    for state in traced.states:
        lists = state["lists"]
        total = lists["free"][0] + sum(lists[name][0] for name in LIST_KEYS[1:])
        assert total == POOL_SIZE - 1  # the ship is on no list
        assert state["enemyCount"] == sum(lists[name][0] for name in ENEMY_LISTS)


def test_ranges_of_unsigned_fields(traced):
    for state in traced.states:
        assert 0 <= state["rng"] < 2**32
        p, q, h = state["draws"]
        assert p >= 0 and q >= 0 and 0 <= h < 2**32
        assert 4096 <= state["fieldSize"] <= 20480
        assert state["halfHeight"] == state["fieldSize"]
        assert state["halfWidth"] == 800 * state["fieldSize"] // 600


def test_hash_runs_on_and_moves_only_with_drawing(traced):
    states = traced.states
    drew = 0
    for before, after in zip(states, states[1:]):
        p, q, h = after["draws"]
        if p == 0 and q == 0:
            assert h == before["draws"][2]
        else:
            drew += 1
            assert h != before["draws"][2]
    assert drew > 0, "a game of 3000 frames draws something"


def test_without_trace_only_the_last_line_with_all_the_drawing(traced):
    last = run_sim("--seed", "1", "--frames", "3000", "--random-keys", "7")
    assert last.code == 0
    assert len(last.lines) == 1
    final = last.states[0]
    expected = traced.states[-1]
    # The same state; the counts cover everything since start-up.
    assert {k: v for k, v in final.items() if k != "draws"} == \
        {k: v for k, v in expected.items() if k != "draws"}
    assert final["draws"] == [
        sum(s["draws"][0] for s in traced.states),
        sum(s["draws"][1] for s in traced.states),
        expected["draws"][2],
    ]


def test_frames_zero_prints_the_start_up_line():
    result = run_sim("--frames", "0")
    assert result.code == 0
    assert [s["frame"] for s in result.states] == [0]


def test_start_up_line_sees_the_settings():
    state = run_sim("--frames", "0", "--field", "3", "--width", "1000", "--height", "500",
                    "--hiscore", "777").states[0]
    assert state["fieldSize"] == 9 * 1024
    assert state["halfHeight"] == 9 * 1024
    assert state["halfWidth"] == 1000 * 9 * 1024 // 500
    assert state["highScore"] == 777


@pytest.mark.parametrize("field,size", [
    (0, 12288), (8, 4096), (9, 4096), (-8, 20480), (-20, 20480), (1, 11264), (-1, 13312),
    (99999999999999999999, 4096), (-99999999999999999999, 20480),
])
def test_field_is_converted_and_clamped_as_the_setting(field, size):
    assert run_sim("--frames", "0", "--field", field).states[0]["fieldSize"] == size


@pytest.mark.parametrize("hiscore,expected", [(0, 0), (-5, 0), (123456, 123456)])
def test_hiscore_as_the_setting_reads_it(hiscore, expected):
    assert run_sim("--frames", "0", "--hiscore", hiscore).states[0]["highScore"] == expected
