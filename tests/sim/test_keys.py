"""What a key script does: controls held over their frames, commands once and in order."""
import pytest

from conftest import run_sim, ship


def trace(keys, frames=60, *args):
    result = run_sim("--frames", frames, "--trace", "--check", *args, keys=keys)
    assert result.code == 0, result.err
    return result


def test_control_is_held_from_its_first_to_its_last_frame():
    # Thrust along heading 64 adds 12 * 16383 / 16384 = 11 to vy each frame.
    states = trace("5-7 Thrust\n").states
    assert [ship(s, "vy") for s in states[:10]] == [0, 0, 0, 0, 0, 11, 22, 33, 33, 33]
    assert all(ship(s, "vx") == 0 for s in states)


@pytest.mark.parametrize("a,b", [
    ("1-30 Fire\n10-20 Fire\n", "1-30 Fire\n"),          # overlapping lines add up
    ("1-30 Fire\n1-30 Fire\n", "1-30 Fire\n"),
    ("1-10 Fire,Fire\n", "1-10 Fire\n"),
    ("1-10 Fire\n11-20 Fire\n", "1-20 Fire\n"),          # ranges that meet
    ("20-40 Fire\n1-5 Thrust\n", "1-5 Thrust\n20-40 Fire\n"),  # line order
    ("3-9 Clockwise,Fire\n", "3-9 Fire\n3-9 Clockwise\n"),
    ("", "# only a comment\n\n"),
])
def test_scripts_that_mean_the_same_play_the_same(a, b):
    assert trace(a).out == trace(b).out


def test_control_ranges_that_differ_play_differently():
    # Held, Fire shoots in frames 1, 4, ..., 28: frame 28 counts.
    assert trace("1-28 Fire\n").out != trace("1-27 Fire\n").out


def test_keys_and_controls_map_to_their_bindings():
    # Clockwise adds 8 to the spin (the ship turns left), CtrClockwise takes
    # 8 away; the heading takes the spin before it is halved.
    left = trace("1 Clockwise\n", 3).states
    right = trace("1 CtrClockwise\n", 3).states
    assert (ship(left[1], "heading"), ship(left[1], "spin")) == (72, 4)
    assert (ship(right[1], "heading"), ship(right[1], "spin")) == (56, -4)
    fired = trace("1 Fire\n", 3).states
    assert fired[1]["lists"]["shot"][0] == 1 and fired[1]["fireCooldown"] == 2


@pytest.mark.parametrize("keys,size_glyphs", [
    ("10 +,-\n", 5),    # SIZE 1 is shown; the second resize is silent
    ("10 -,+\n", 6),    # SIZE -1
    ("10 -\n10 +\n", 6),
    ("10 +\n10 -\n", 5),
])
def test_commands_of_one_frame_come_in_the_order_written(keys, size_glyphs):
    states = trace(keys).states
    assert states[10]["fieldSize"] == 12288
    title = 7  # still on screen at frame 10
    assert states[10]["lists"]["glyph"][0] == title + size_glyphs


def test_command_comes_before_its_frame_only():
    states = trace("10 NewGame\n").states
    assert states[9]["transitionPending"] == 0 and ship(states[9], "counter") == 3
    assert states[10]["transitionPending"] == 1 and ship(states[10], "counter") == 0


def test_keys_beyond_the_last_frame_change_nothing():
    assert trace("61 NewGame\n70-90 Fire\n").out == trace("").out
