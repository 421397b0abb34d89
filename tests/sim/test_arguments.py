"""Bad arguments and bad key scripts: one line on stderr, exit 2, nothing on stdout."""
import pytest

from conftest import run_sim

# (arguments, text that the message must contain)
BAD_ARGUMENTS = [
    (["--seed", "-1"], "--seed"),
    (["--seed", "4294967296"], "--seed"),
    (["--seed", "+1"], "--seed"),
    (["--seed", ""], "--seed"),
    (["--seed", "12x"], "--seed"),
    (["--seed", " 1"], "--seed"),
    (["--seed"], "--seed needs a value"),
    (["--frames", "abc"], "--frames"),
    (["--frames", "-5"], "--frames"),
    (["--frames", "1.5"], "--frames"),
    (["--frames", "99999999999999999999999"], "--frames"),
    (["--width", "0"], "--width"),
    (["--width", "32768"], "--width"),
    (["--height", "0"], "--height"),
    (["--height", "-600"], "--height"),
    (["--height", "tall"], "--height"),
    (["--field", "abc"], "--field"),
    (["--field", "3.5"], "--field"),
    (["--field", ""], "--field"),
    (["--field", "-"], "--field"),
    (["--draw-delay", "2147483648"], "--draw-delay"),
    (["--draw-delay", "fast"], "--draw-delay"),
    (["--hiscore", "2147483648"], "--hiscore"),
    (["--hiscore", "1e5"], "--hiscore"),
    (["--random-keys", "-3"], "--random-keys"),
    (["--random-keys", "4294967296"], "--random-keys"),
    (["--random-keys"], "--random-keys needs a value"),
    (["--keys"], "--keys needs a value"),
    (["--save-keys", ""], "--save-keys"),
    (["--bogus"], "--bogus"),
    (["--seed=5"], "--seed=5"),
    (["--trace=1"], "--trace=1"),
    (["extra"], "extra"),
    (["-"], "'-'"),
    (["--seed", "1", "--seed", "2"], "twice"),
    (["--trace", "--trace"], "twice"),
    (["--keys", "a", "--random-keys", "1"], "together"),
    (["--keys", "/nonexistent/kravolt/keys.txt"], "cannot read"),
    (["--keys", "."], "cannot read"),
    (["--random-keys", "1", "--save-keys", "/nonexistent/kravolt/out.txt"], "cannot write"),
    # Whatever the argument holds, the message stays on one line.
    (["--bo\ngus"], "'--bo?gus'"),
    (["--seed", "1\n2"], "'1?2'"),
    (["--field", "3\r\n"], "'3??'"),
    (["--frames", "\x1b[2J"], "'?[2J'"),
    (["--keys", "/nonexistent/kravolt/a\nb.txt"], "'/nonexistent/kravolt/a?b.txt'"),
    (["--random-keys", "1", "--save-keys", "/nonexistent/kravolt/\n"], "cannot write"),
    (["--replay"], "--replay needs a value"),
    (["--replay", ""], "--replay needs a file name"),
    (["--replay", "/nonexistent/kravolt/game.replay"], "cannot read replay"),
    (["--replay", "."], "cannot read replay"),
    (["--replay", "a", "--replay", "b"], "twice"),
] + [
    # The replay's heading holds the game's options; nothing else may set them.
    (["--replay", "game.replay", option, value], f"not {option}")
    for option, value in [("--seed", "1"), ("--frames", "10"), ("--width", "800"),
                          ("--height", "600"), ("--field", "0"), ("--draw-delay", "50"),
                          ("--hiscore", "0"), ("--keys", "k.txt"), ("--random-keys", "1")]
]


def assert_refused(result, expected):
    assert result.code == 2
    assert result.out == ""
    lines = result.err.splitlines()
    assert len(lines) == 1, result.err
    assert result.err.endswith("\n")
    assert lines[0].startswith("kravolt-sim: ")
    assert expected in lines[0]


@pytest.mark.parametrize("args,expected", BAD_ARGUMENTS, ids=lambda v: repr(v))
def test_bad_argument_is_refused(args, expected):
    assert_refused(run_sim("--trace", *args), expected)


# (script text, line number named, text that the message must contain)
BAD_SCRIPTS = [
    ("0 Fire\n", 1, "start at 1"),
    ("5-3 Fire\n", 1, "ends before it starts"),
    ("3-4 F5\n", 1, "single frame"),
    ("3-3 NewGame\n", 1, "single frame"),
    ("1-9 Fire,+\n", 1, "single frame"),
    ("3 Fier\n", 1, "unknown name 'Fier'"),
    ("3 fire\n", 1, "unknown name 'fire'"),
    ("3 N\n", 1, "unknown name 'N'"),
    ("3 F13\n", 1, "unknown name 'F13'"),
    ("3 F0\n", 1, "unknown name 'F0'"),
    ("3 +5\n", 1, "unknown name '+5'"),
    ("3 Fire junk\n", 1, "unexpected text after the names"),
    ("3 Fire Thrust\n", 1, "unexpected text after the names"),
    ("3 Fire,,Thrust\n", 1, "empty name"),
    ("3 Fire,\n", 1, "empty name"),
    ("3 ,Fire\n", 1, "empty name"),
    ("Fire\n", 1, "expected a frame number"),
    ("-3 Fire\n", 1, "expected a frame number"),
    ("3-\n", 1, "expected a frame number"),
    ("3-x Fire\n", 1, "expected a frame number"),
    ("3\n", 1, "no names"),
    ("3   # only a comment after the frame\n", 1, "no names"),
    ("3Fire\n", 1, "expected a space"),
    ("3-4Fire\n", 1, "expected a space"),
    ("3,4 Fire\n", 1, "expected a space"),
    ("4294967296 Fire\n", 1, "out of range"),
    ("1-4294967296 Fire\n", 1, "out of range"),
    ("99999999999999999999999999999 Fire\n", 1, "out of range"),
    ("3 Fire\x00\n", 1, "unknown name 'Fire?'"),
    ("1 Fire\n2 Thrust\n\n# a comment\n5 Bogus\n", 5, "unknown name 'Bogus'"),
    ("1 Fire\r\n2 Fire\r\n3 Fire Fire\r\n", 3, "unexpected text"),
    ("x" * 1025 + "\n", 1, "longer than 1024"),
    ("1 Fire\n#" + "x" * 2000 + "\n", 2, "longer than 1024"),
    ("1 " + "Fire," * 300 + "Fire", 1, "longer than 1024"),
    ("1 Fire\n2 Bogus", 2, "unknown name"),
    ("3 Size=0x600\n", 1, "'Size=0x600' is not Size=WxH with W and H in 1..32767"),
    ("3 Size=800x0\n", 1, "'Size=800x0' is not Size=WxH"),
    ("3 Size=32768x600\n", 1, "'Size=32768x600' is not Size=WxH"),
    ("3 Size=800x32768\n", 1, "'Size=800x32768' is not Size=WxH"),
    ("3 Size=99999999999x600\n", 1, "is not Size=WxH"),
    ("3 Size=800\n", 1, "'Size=800' is not Size=WxH"),
    ("3 Size=800x\n", 1, "'Size=800x' is not Size=WxH"),
    ("3 Size=x600\n", 1, "'Size=x600' is not Size=WxH"),
    ("3 Size=\n", 1, "'Size=' is not Size=WxH"),
    ("3 Size=800X600\n", 1, "'Size=800X600' is not Size=WxH"),
    ("3 Size=800x600x2\n", 1, "'Size=800x600x2' is not Size=WxH"),
    ("3 Size=+800x600\n", 1, "'Size=+800x600' is not Size=WxH"),
    ("3 Size=-800x600\n", 1, "'Size=-800x600' is not Size=WxH"),
    ("3 Size = 800x600\n", 1, "unknown name 'Size'"),
    ("3 Size\n", 1, "unknown name 'Size'"),
    ("3 size=800x600\n", 1, "unknown name 'size=800x600'"),
    ("3-5 Size=800x600\n", 1, "command Size takes a single frame"),
    ("1 Fire\n2 Size=800x600,Size=1x\n", 2, "'Size=1x' is not Size=WxH"),
]


@pytest.mark.parametrize("text,line,expected", BAD_SCRIPTS, ids=lambda v: repr(v)[:40])
def test_bad_script_is_refused_with_its_line(text, line, expected):
    result = run_sim("--frames", "5", "--trace", keys=text)
    assert_refused(result, expected)
    assert f"line {line}:" in result.err


def test_bad_script_refused_even_with_save_keys(tmp_path):
    target = tmp_path / "saved.txt"
    result = run_sim("--save-keys", target, keys="1 Fire\n2 Frie\n")
    assert_refused(result, "line 2")
    assert not target.exists()


def test_bad_script_file_refused(tmp_path):
    script = tmp_path / "keys.txt"
    script.write_text("# turning\n1-20 Clockwise\n21-10 Fire\n")
    assert_refused(run_sim("--keys", script), "line 3")


GOOD_SCRIPTS = [
    "",
    "\n\n\n",
    "# nothing but a comment",
    "1 Fire",
    "1 Fire\n",
    "  1-40   Fire,Clockwise   # two controls\n41 F5\n",
    "1-3 Fire , Thrust\n",
    "1 Fire\r\n2-3 Shield\r\n",
    "\t7\tBomb\t\n",
    "4294967295 Fire\n",
    "1-4294967295 Fire\n",
    "10 F1,F12,+,-,n,NewGame\n",
    "10 Fire,F3\n",
    "5 Fire\n1 Fire\n",
    "1 Shield,Clockwise,CtrClockwise,Thrust,RevThrust,Fire,Bomb\n",
    "1 Fire#" + "y" * 1000 + "\n",
    "3 Size=800x600\n",
    "3 Size=1x32767,Size=32767x1,Fire\n",
    "3 Size=0800x0600\n",
]


@pytest.mark.parametrize("text", GOOD_SCRIPTS, ids=lambda v: repr(v)[:40])
def test_good_script_runs(text):
    result = run_sim("--frames", "20", keys=text)
    assert result.code == 0, result.err
    assert result.err == ""
    assert len(result.lines) == 1


@pytest.mark.parametrize("args", [
    ["--seed", "0"],
    ["--seed", "4294967295"],
    ["--frames", "0"],
    ["--width", "1", "--height", "32767"],
    ["--width", "32767", "--height", "1"],
    ["--field", "99999999999999999999999"],
    ["--field", "-99999999999999999999999"],
    ["--field", "+3"],
    ["--draw-delay", "0"],
    ["--draw-delay", "-50"],
    ["--hiscore", "-2147483648"],
    ["--random-keys", "4294967295"],
], ids=lambda v: " ".join(v))
def test_edge_of_range_argument_is_accepted(args):
    frames = [] if "--frames" in args else ["--frames", "3"]
    result = run_sim(*args, *frames, "--check")
    assert result.code == 0, result.err
    assert result.err == ""
    assert len(result.lines) == 1
