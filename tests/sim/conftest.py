"""Runs the headless runner and reads its state lines."""
import json
import os
import pathlib
import subprocess

import pytest

REPO = pathlib.Path(__file__).resolve().parents[2]

# The order the state line's keys come in, which readers may rely on.
STATE_KEYS = [
    "frame", "rng", "score", "highScore", "level", "enemyCount", "transitionPending",
    "ship", "shieldsLeft", "shieldFrames", "bombsLeft", "bombFrames", "fireCooldown",
    "fieldSize", "halfWidth", "halfHeight", "shotBox", "lists", "draws",
]
LIST_KEYS = [
    "free", "shot", "asteroid", "chaser", "splitter", "gunship", "enemyShot", "prize",
    "debris", "glyph",
]
SHIP_FIELDS = ["x", "y", "vx", "vy", "heading", "spin", "counter", "color"]


def sim_path():
    return os.environ.get("KRAVOLT_SIM", str(REPO / "build" / "native" / "kravolt-sim"))


class Run:
    def __init__(self, proc):
        self.code = proc.returncode
        self.out = proc.stdout
        self.err = proc.stderr

    @property
    def lines(self):
        return self.out.splitlines()

    @property
    def states(self):
        return [json.loads(line) for line in self.lines]


def run_sim(*args, keys=None, stdin=None, timeout=600):
    """Runs kravolt-sim with args; keys is a key script's text, passed on stdin."""
    argv = [sim_path()] + [str(a) for a in args]
    if keys is not None:
        argv += ["--keys", "-"]
        stdin = keys
    proc = subprocess.run(argv, input=stdin, capture_output=True, text=True, timeout=timeout)
    return Run(proc)


def ship(state, field):
    return state["ship"][SHIP_FIELDS.index(field)]


@pytest.fixture(scope="session", autouse=True)
def runner_exists():
    if not os.access(sim_path(), os.X_OK):
        pytest.fail(f"no runner at {sim_path()}: build it or set KRAVOLT_SIM")
