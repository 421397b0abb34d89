"""A game controller in the native program, through SDL's virtual joystick
(KRAVOLT_TEST_PAD, in the tests' build of the program only; the shipped one
reads no such file): plugged in before the start or during play, every
control of the standard layout acts, Start pauses and Back starts a new
game, unplugging it lets go of what it held, and the game played with it
replays exactly in kravolt-sim."""

import random
import subprocess
import time

from state_line import ship
from native_harness import LONG, STARTUP, assert_same_lines, sim_trace, wait_until

# The controls by the standard layout, each as the lines that hold it and
# let it go.
HOLDS = {
    "Fire": (["button a 1"], ["button a 0"]),
    "Shield": (["button b 1"], ["button b 0"]),
    "Bomb": (["button x 1"], ["button x 0"]),
    "Bomb ": (["button y 1"], ["button y 0"]),
    "Clockwise": (["button dpleft 1"], ["button dpleft 0"]),
    "CtrClockwise": (["button dpright 1"], ["button dpright 0"]),
    "Thrust": (["button dpup 1"], ["button dpup 0"]),
    "RevThrust": (["button dpdown 1"], ["button dpdown 0"]),
    "Clockwise ": (["axis leftx -32768"], ["axis leftx 0"]),
    "CtrClockwise ": (["axis leftx 32767"], ["axis leftx 0"]),
    "Thrust ": (["axis triggerright 32767"], ["axis triggerright 0"]),
    "RevThrust ": (["axis triggerleft 32767"], ["axis triggerleft 0"]),
}


def turns(game, n=2):
    """Waits for n more frames: the program has read what the pad's file
    held before (a press and a release read in the same turn of its loop
    would be no change of the joystick at all)."""
    seen = game.frames()
    wait_until(lambda: game.frames() >= seen + n, LONG, "%d more frames" % n)


def press(game, button):
    game.pad("button %s 1" % button)
    turns(game)
    game.pad("button %s 0" % button)


def test_a_controller_plays_and_its_game_replays_exactly(game, test_pad_program, sim, tmp_path):
    game.write_ini("[Kravolt]\nLicenseRead=dword:1\nDrawDelay=10\n")
    game.with_test_pad(test_pad_program)
    game.pad("attach")  # there before the window opens
    game.start()
    game.focus()
    game.wait_line(lambda line: True, STARTUP, "the first frame")

    # A held fires: shots in the field.
    game.pad("button a 1")
    game.wait_line(lambda line: line["lists"]["shot"][0] > 0, LONG, "a shot while A is held")
    game.pad("button a 0")
    # The left stick turns the ship (whether it is in play or waiting).
    first = game.last_line()
    game.pad("axis leftx -32768")
    game.wait_line(lambda line: ship(line, "spin") != 0 or
                   ship(line, "heading") != ship(first, "heading"), LONG,
                   "the ship turning with the stick")
    game.pad("axis leftx 0")

    # Start pauses, and again goes on.
    game.pad("button start 1")
    wait_until(lambda: "paused" in game.title(), LONG, "the pause from Start")
    game.pad("button start 0")
    frames = game.frames()
    time.sleep(1)
    assert game.frames() == frames
    game.pad("button start 1")
    game.wait_line(lambda line: True, LONG, "frames after Start again")
    game.pad("button start 0")

    rng = random.Random(5)
    names = sorted(HOLDS)
    target = 2500
    step = 0
    while True:
        line = game.last_line()
        if line and line["frame"] >= target and step > 30:
            break
        step += 1
        held = rng.sample(names, rng.randint(1, 3))
        for name in held:
            game.pad(*HOLDS[name][0])
        turns(game, rng.randint(2, 20))
        for name in held:
            game.pad(*HOLDS[name][1])
        if step % 10 == 0:
            press(game, "back")  # a new game
        if step == 15:
            # Unplugged while holding Fire: the shots stop with it; then
            # plugged in again during play.
            game.pad("button a 1")
            game.wait_line(lambda line: line["lists"]["shot"][0] > 0, LONG, "shots")
            game.pad("detach")
            game.wait_line(lambda line: line["lists"]["shot"][0] == 0, LONG,
                           "no shots once the pad is gone")
            game.pad("attach")
            game.wait_line(lambda line: True, LONG, "frames after plugging in again")
    assert game.close() == 0

    played = game.state_lines.read_text().splitlines()
    replay = game.replay.read_text()
    for name in ("Shield", "Clockwise", "CtrClockwise", "Thrust", "RevThrust", "Fire", "Bomb",
                 "NewGame"):
        assert name in replay, name
    replayed = sim_trace(sim, game.replay)
    assert len(played) >= target
    assert_same_lines(played, replayed)


def test_a_controller_plugged_in_during_play_acts_at_once(game, test_pad_program):
    game.with_test_pad(test_pad_program)
    game.start()
    game.focus()
    game.wait_line(lambda line: line["frame"] >= 2, STARTUP, "a few frames")
    game.pad("attach")
    turns(game)
    game.pad("button a 1")
    game.wait_line(lambda line: line["lists"]["shot"][0] > 0, LONG, "a shot from the new pad")
    game.pad("button a 0", "detach")
    assert game.close() == 0
    assert "Fire" in game.replay.read_text()


def test_only_the_test_build_reads_the_test_controllers_file(game, test_pad_program, tmp_path):
    """A file that cannot be read stops the tests' build at its start; the
    shipped program never looks for it."""
    missing = tmp_path / "no-such-dir" / "pad.txt"
    game.env["KRAVOLT_TEST_PAD"] = str(missing)
    test_build = subprocess.run([str(test_pad_program)], env=game.env, cwd=str(game.workdir),
                                stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                timeout=LONG)
    assert test_build.returncode == 2
    assert "cannot read KRAVOLT_TEST_PAD" in test_build.stderr
    game.start()
    game.wait_line(lambda line: line["frame"] >= 2, STARTUP, "a few frames")
    assert game.close() == 0
    assert "KRAVOLT_TEST_PAD" not in (game.workdir / "program.log").read_text()
