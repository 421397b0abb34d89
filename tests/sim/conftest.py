"""Runs the headless runner and reads its state lines."""
import json
import os
import pathlib
import subprocess
import sys

import pytest

REPO = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests" / "lib"))

# The state line's keys and fields, shared with the other suites.
from state_line import LIST_KEYS, SHIP_FIELDS, STATE_KEYS, ship  # noqa: E402,F401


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


@pytest.fixture(scope="session", autouse=True)
def runner_exists():
    if not os.access(sim_path(), os.X_OK):
        pytest.fail(f"no runner at {sim_path()}: build it or set KRAVOLT_SIM")
