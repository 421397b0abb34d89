"""Determinism, the random key script and its round trip through --save-keys."""
import re

import pytest

from conftest import run_sim

CONTROLS = ["Shield", "Clockwise", "CtrClockwise", "Thrust", "RevThrust", "Fire", "Bomb"]
COMMANDS = [f"F{n}" for n in range(1, 13)] + ["+", "-", "n", "NewGame"]
SAVED_LINE = re.compile(r"^(\d+)(?:-(\d+))? (\S+)$")


def script_items(path):
    """The saved script's items, comments dropped: (first, last, name)."""
    items = []
    for line in path.read_text().splitlines():
        if line.startswith("#"):
            continue
        m = SAVED_LINE.match(line)
        assert m, line
        first = int(m.group(1))
        last = int(m.group(2)) if m.group(2) else first
        items.append((first, last, m.group(3)))
    return items


def test_same_command_twice_gives_the_same_output():
    args = ["--seed", "1", "--frames", "3000", "--random-keys", "7", "--check", "--trace"]
    first = run_sim(*args)
    second = run_sim(*args)
    assert first.code == 0, first.err
    assert first.err == ""
    assert len(first.lines) == 3001
    assert first.out == second.out


def test_seed_changes_the_game():
    a = run_sim("--seed", "1", "--frames", "200", "--random-keys", "3", "--trace")
    b = run_sim("--seed", "2", "--frames", "200", "--random-keys", "3", "--trace")
    assert [s["rng"] for s in a.states] != [s["rng"] for s in b.states]


def test_generated_script_saved_and_replayed_gives_the_same_output(tmp_path):
    saved = tmp_path / "generated.txt"
    resaved = tmp_path / "replayed.txt"
    generated = run_sim("--seed", "5", "--frames", "4000", "--random-keys", "11", "--trace",
                        "--check", "--save-keys", saved)
    replayed = run_sim("--seed", "5", "--frames", "4000", "--keys", saved, "--trace",
                       "--check", "--save-keys", resaved)
    assert generated.code == 0 and replayed.code == 0, generated.err + replayed.err
    assert generated.out == replayed.out
    assert script_items(saved) == script_items(resaved)


def test_written_script_saved_in_normal_form_and_replayed(tmp_path):
    text = ("# a hand-written script\n"
            "30-90 Fire, Clockwise   # fire while turning\n"
            "\n"
            "60-70 Fire\n"
            "100 F3,Thrust\n"
            "40-45 Thrust\r\n"
            "120 +\n")
    saved = tmp_path / "saved.txt"
    direct = run_sim("--frames", "300", "--trace", "--save-keys", saved, keys=text)
    replayed = run_sim("--frames", "300", "--trace", "--keys", saved)
    assert direct.code == 0, direct.err
    assert direct.out == replayed.out
    # One name a line, in the order written.
    assert script_items(saved) == [
        (30, 90, "Fire"), (30, 90, "Clockwise"), (60, 70, "Fire"), (100, 100, "F3"),
        (100, 100, "Thrust"), (40, 45, "Thrust"), (120, 120, "+"),
    ]


def test_script_saved_from_any_file_name_reads_back(tmp_path):
    # The saved script names its source in a comment; a line break in the
    # name must not break the comment into a line of keys.
    source = tmp_path / "two\nlines # and\rmore.txt"
    source.write_text("5-20 Fire\n12 F2\n")
    saved = tmp_path / "saved.txt"
    direct = run_sim("--frames", "40", "--trace", "--keys", source, "--save-keys", saved)
    replayed = run_sim("--frames", "40", "--trace", "--keys", saved)
    assert direct.code == 0, direct.err
    assert replayed.code == 0, replayed.err
    assert direct.out == replayed.out
    assert script_items(saved) == [(5, 20, "Fire"), (12, 12, "F2")]


def test_save_keys_without_a_script_writes_an_empty_script(tmp_path):
    saved = tmp_path / "none.txt"
    assert run_sim("--frames", "5", "--save-keys", saved).code == 0
    assert script_items(saved) == []


def test_random_keys_do_not_touch_the_games_generator():
    plain = run_sim("--frames", "0")
    keyed = run_sim("--frames", "0", "--random-keys", "9")
    assert plain.out == keyed.out


def test_random_keys_depend_on_their_seed(tmp_path):
    a, b, a_again = tmp_path / "a.txt", tmp_path / "b.txt", tmp_path / "a2.txt"
    run_sim("--frames", "3000", "--random-keys", "1", "--save-keys", a)
    run_sim("--frames", "3000", "--random-keys", "2", "--save-keys", b)
    run_sim("--frames", "3000", "--random-keys", "1", "--save-keys", a_again)
    assert script_items(a) != script_items(b)
    assert script_items(a) == script_items(a_again)


@pytest.fixture(scope="module")
def long_script(tmp_path_factory):
    path = tmp_path_factory.mktemp("keys") / "long.txt"
    assert run_sim("--frames", "50000", "--random-keys", "4", "--save-keys", path).code == 0
    return script_items(path)


def test_random_script_stays_within_the_run_and_in_frame_order(long_script):
    assert long_script
    for first, last, name in long_script:
        assert 1 <= first <= last <= 50000
        if name in COMMANDS:
            assert first == last
        else:
            assert name in CONTROLS
    firsts = [first for first, _, _ in long_script]
    assert firsts == sorted(firsts)


def test_random_script_uses_every_control_and_fires_most_of_the_time(long_script):
    held = {name: 0 for name in CONTROLS}
    for first, last, name in long_script:
        if name in held:
            held[name] += last - first + 1
    assert all(frames > 0 for frames in held.values()), held
    assert 0.6 * 50000 < held["Fire"] < 0.95 * 50000
    assert held["Bomb"] < held["Shield"] < held["Thrust"] < held["Fire"]


def test_random_script_gives_commands_now_and_then(long_script):
    commands = [(first, name) for first, _, name in long_script if name in COMMANDS]
    # One every 200..3000 frames.
    assert 50000 // 3000 <= len(commands) <= 50000 // 200
    gaps = [b - a for (a, _), (b, _) in zip(commands, commands[1:])]
    assert all(200 <= g <= 3000 for g in gaps)
    assert {"NewGame", "+", "-"} <= {name for _, name in commands}
