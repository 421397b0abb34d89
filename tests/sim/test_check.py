"""--check: a broken invariant stops the run at its frame, with that frame's
state line, a one-line message naming the frame and the invariant, and exit
code 1. The state is broken through the run loop's seam for the tests, in a
separate program; kravolt-sim itself has no way to do it."""
import json
import os
import re
import subprocess

import pytest

from conftest import REPO, run_sim

GAME = ["--seed", "31", "--random-keys", "4", "--frames", "400"]


def violation_path():
    return os.environ.get("KRAVOLT_SIM_VIOLATION",
                          str(REPO / "build" / "native" / "kravolt-sim-violation"))


def run_broken(kind, frame, *args):
    path = violation_path()
    assert os.access(path, os.X_OK), f"no {path}: build it or set KRAVOLT_SIM_VIOLATION"
    return subprocess.run([path, kind, str(frame)] + list(args), capture_output=True,
                          text=True, timeout=600)


def enemy_message(state):
    e = state["enemyCount"]
    return re.escape(f"enemy count: enemyCount is {e} but the enemy lists hold {e - 1} records")


def transition_message(state):
    t = state["transitionPending"]
    runs = "no message timer runs" if t == 1 else "a message timer runs"
    return re.escape(f"transition: transitionPending is {t} while {runs}")


# The message a broken state gets, as a pattern, from the broken frame's line.
MESSAGES = {
    "enemy-count": enemy_message,
    "transition": transition_message,
    "field-size": lambda state: re.escape("field size: fieldSize 20481 is outside 4096..20480"),
    # The record taken off the free list is on no list; its number is not in
    # the state line.
    "lost-record": lambda state: r"list links: record \d+ is on no list",
}


@pytest.mark.parametrize("frame", [0, 1, 173])
@pytest.mark.parametrize("kind", sorted(MESSAGES))
def test_a_broken_invariant_stops_the_run_at_its_frame(kind, frame):
    fresh = run_sim("--trace", "--check", *GAME)
    assert fresh.code == 0, fresh.err
    broken = run_broken(kind, frame, "--trace", "--check", *GAME)
    assert broken.returncode == 1, broken.stderr
    lines = broken.stdout.splitlines()
    # Every frame before it as a sound run prints it, then the broken frame's
    # line, then nothing more.
    assert len(lines) == frame + 1
    assert lines[:frame] == fresh.lines[:frame]
    last = json.loads(lines[-1])
    assert last["frame"] == frame
    pattern = f"kravolt-sim: frame {frame}: " + MESSAGES[kind](last) + "\n"
    assert re.fullmatch(pattern, broken.stderr), broken.stderr


def test_without_check_a_broken_invariant_goes_unreported():
    broken = run_broken("enemy-count", 50, *GAME)
    assert broken.returncode == 0, broken.stderr
    assert broken.stderr == ""
    assert len(broken.stdout.splitlines()) == 1  # only the last line


def test_the_last_frame_broken_is_still_reported():
    broken = run_broken("field-size", 400, "--check", *GAME)
    assert broken.returncode == 1
    assert broken.stderr == ("kravolt-sim: frame 400: field size: fieldSize 20481 is outside "
                             "4096..20480\n")
    assert len(broken.stdout.splitlines()) == 1
