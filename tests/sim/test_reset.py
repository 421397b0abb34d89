"""One reset of the whole simulation: a game played after other games in the
same process prints, state line for state line, what a fresh process prints."""
import os
import subprocess

import pytest

from conftest import REPO, run_sim


def after_games_path():
    return os.environ.get("KRAVOLT_SIM_AFTER_GAMES",
                          str(REPO / "build" / "native" / "kravolt-sim-after-games"))


CASES = {
    "default": ["--seed", "1007", "--random-keys", "1", "--frames", "3000"],
    "wide-large": ["--seed", "2", "--random-keys", "2", "--frames", "3000", "--width", "1024",
                   "--height", "400", "--field", "5"],
    "no-keys": ["--frames", "2500"],
    "high-score": ["--seed", "77", "--random-keys", "9", "--frames", "3000", "--hiscore",
                   "5000", "--draw-delay", "30", "--field", "-6"],
}


@pytest.mark.parametrize("case", sorted(CASES))
def test_a_game_after_other_games_is_a_fresh_game(case):
    path = after_games_path()
    assert os.access(path, os.X_OK), f"no {path}: build it or set KRAVOLT_SIM_AFTER_GAMES"
    args = ["--trace", "--check"] + CASES[case]
    fresh = run_sim(*args)
    assert fresh.code == 0, fresh.err
    after = subprocess.run([path] + args, capture_output=True, text=True, timeout=600)
    assert after.returncode == 0, after.stderr
    fresh_lines = fresh.lines
    after_lines = after.stdout.splitlines()
    assert len(fresh_lines) == int(CASES[case][CASES[case].index("--frames") + 1]) + 1
    for frame, (expected, actual) in enumerate(zip(fresh_lines, after_lines)):
        assert actual == expected, f"frame {frame} differs after earlier games"
    assert len(after_lines) == len(fresh_lines)
