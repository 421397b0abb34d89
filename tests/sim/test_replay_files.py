"""Replay files and the Size command: a replay plays its heading's game, a
replay saved from a replay is a replay again, and a window resize in a
script moves the extents before its frame."""
import pytest

from conftest import run_sim

HEADING = ("# kravolt replay: --seed 4021 --frames 900 --width 640 --height 480 --field -3 "
           "--draw-delay 30 --hiscore 25000")
OPTIONS = ["--seed", "4021", "--frames", "900", "--width", "640", "--height", "480",
           "--field", "-3", "--draw-delay", "30", "--hiscore", "25000"]
BODY = "1-200 Fire,Clockwise\n150-260 Thrust\n300 F3\n420 Size=900x300\n421-700 Fire\n"


def write(path, text):
    path.write_text(text)
    return path


def test_a_replay_plays_its_headings_game(tmp_path):
    replay = write(tmp_path / "game.replay", HEADING + "\n" + BODY)
    keys = write(tmp_path / "keys.txt", BODY)
    replayed = run_sim("--replay", replay, "--trace", "--check")
    direct = run_sim(*OPTIONS, "--keys", keys, "--trace", "--check")
    assert replayed.code == 0, replayed.err
    assert replayed.err == ""
    assert len(replayed.lines) == 901
    assert replayed.out == direct.out
    assert replayed.states[0]["highScore"] == 25000
    assert replayed.states[0]["fieldSize"] == 12288 + 3 * 1024


def test_without_trace_a_replay_prints_its_last_line(tmp_path):
    replay = write(tmp_path / "game.replay", HEADING + "\n" + BODY)
    keys = write(tmp_path / "keys.txt", BODY)
    last = run_sim("--replay", replay)
    assert last.code == 0, last.err
    assert len(last.lines) == 1
    assert last.states[0]["frame"] == 900
    assert last.out == run_sim(*OPTIONS, "--keys", keys).out


def test_a_replay_saved_from_a_replay_is_a_replay_again(tmp_path):
    replay = write(tmp_path / "game.replay", HEADING + "\r\n" + BODY)
    saved = tmp_path / "saved.replay"
    first = run_sim("--replay", replay, "--trace", "--save-keys", saved)
    assert first.code == 0, first.err
    text = saved.read_text()
    assert text.splitlines()[0] == HEADING
    assert text.splitlines()[1:] == [
        "1-200 Fire", "1-200 Clockwise", "150-260 Thrust", "300 F3", "420 Size=900x300",
        "421-700 Fire"]
    again = run_sim("--replay", saved, "--trace")
    assert again.code == 0, again.err
    assert again.out == first.out


def test_the_heading_options_may_come_in_any_order_with_any_blanks(tmp_path):
    shuffled = ("#kravolt replay:\t--hiscore 25000  --draw-delay 30 --field -3 --height 480 "
                "--width 640 --frames 900 --seed 4021  ")
    a = run_sim("--replay", write(tmp_path / "a.replay", HEADING + "\n" + BODY))
    b = run_sim("--replay", write(tmp_path / "b.replay", shuffled + "\n" + BODY))
    assert b.code == 0, b.err
    assert a.out == b.out


def test_a_replay_with_only_its_heading_plays_no_keys(tmp_path):
    plain = run_sim(*OPTIONS, "--trace")
    for name, text in [("bare", HEADING), ("newline", HEADING + "\n")]:
        replayed = run_sim("--replay", write(tmp_path / name, text), "--trace")
        assert replayed.code == 0, replayed.err
        assert replayed.out == plain.out


FORM = ("a replay starts with its heading '# kravolt replay: --seed N --frames N --width W "
        "--height H --field V --draw-delay MS --hiscore N'")

BAD_REPLAYS = [
    ("", FORM),
    ("1-200 Fire\n", FORM),
    ("\n" + HEADING + "\n", FORM),
    ("# kravolt-sim key script: no keys\n", FORM),
    ("# kravolt replay --seed 1\n", FORM),
    (HEADING.replace(" --hiscore 25000", ""), "the heading has no --hiscore"),
    (HEADING.replace("--seed 4021 ", ""), "the heading has no --seed"),
    (HEADING + " --seed 5", "--seed given twice"),
    (HEADING + " --keys k.txt", "'--keys' is no option of the heading"),
    (HEADING.replace("--width 640", "--width 0"), "--width: '0' is not an integer in 1..32767"),
    (HEADING.replace("--height 480", "--height 32768"),
     "--height: '32768' is not an integer in 1..32767"),
    (HEADING.replace("--seed 4021", "--seed -1"),
     "--seed: '-1' is not an integer in 0..4294967295"),
    (HEADING.replace("--frames 900", "--frames 9e2"),
     "--frames: '9e2' is not an integer in 0..4294967295"),
    (HEADING.replace("--field -3", "--field x"), "--field: 'x' is not an integer"),
    (HEADING.replace(" 25000", ""), "--hiscore needs a value"),
    (HEADING + " " + "x" * 1100, "line longer than 1024 characters"),
]


@pytest.mark.parametrize("text,expected", BAD_REPLAYS, ids=lambda v: repr(v)[:48])
def test_a_bad_heading_is_refused_naming_line_1(tmp_path, text, expected):
    result = run_sim("--replay", write(tmp_path / "bad.replay", text + "\n1 Fire\n"))
    assert result.code == 2
    assert result.out == ""
    assert result.err == f"kravolt-sim: replay line 1: {expected}\n"


def test_a_bad_line_under_the_heading_is_refused_with_its_number(tmp_path):
    result = run_sim("--replay",
                     write(tmp_path / "bad.replay", HEADING + "\n1 Fire\n\n4 Frie\n"))
    assert result.code == 2
    assert result.out == ""
    assert result.err == "kravolt-sim: replay line 4: unknown name 'Frie'\n"


def half_widths(result):
    return [s["halfWidth"] for s in result.states]


def test_size_moves_the_extents_before_its_frame():
    result = run_sim("--frames", "8", "--trace", keys="5 Size=400x600\n")
    assert result.code == 0, result.err
    # 800 x 600 at the normal field: 800 * 12288 / 600; then 400 * 12288 / 600.
    assert half_widths(result) == [16384] * 5 + [8192] * 4
    assert {s["halfHeight"] for s in result.states} == {12288}


def test_later_resizes_of_the_field_use_the_new_client_area():
    result = run_sim("--frames", "12", "--trace", keys="5 Size=400x600\n10 +\n")
    assert result.code == 0, result.err
    after = result.states[10]
    assert after["fieldSize"] == 11264
    assert after["halfWidth"] == 400 * 11264 // 600  # 7509
    assert after["halfHeight"] == 11264


def test_sizes_of_one_frame_apply_in_the_order_written():
    result = run_sim("--frames", "3", "--trace", keys="2 Size=300x600,Size=1200x300\n")
    assert half_widths(result) == [16384, 16384, 49152, 49152]


def test_size_changes_the_game_only_through_the_extents():
    same = run_sim("--frames", "300", "--trace", "--check", keys="40 Size=800x600\n")
    plain = run_sim("--frames", "300", "--trace", "--check")
    assert same.code == 0, same.err
    assert same.out == plain.out
