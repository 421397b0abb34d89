"""The virtual clock: message timers fire ceil(D / P) ticks after they start, P at least 10 ms."""
import pytest

from conftest import run_sim, ship

START = 10  # the command's frame; the ship is still shielded, so nothing else intervenes


def pending_frames(states):
    return [s["frame"] for s in states if s["transitionPending"] == 1]


# (draw delay, command, message ticks): New Game's GAME OVER runs 4000 ms,
# a function key's LEVEL 2500 ms.
CASES = [
    (50, "NewGame", 80),
    (50, "F5", 50),
    (100, "NewGame", 40),
    (100, "F1", 25),
    (64, "NewGame", 63),   # 62.5 rounds up
    (30, "F12", 84),       # 83.3 rounds up
    (3000, "NewGame", 2),
    (4000, "NewGame", 1),
    (9, "F2", 250),        # below 10 ms the clock counts 10
    (0, "NewGame", 400),
]


@pytest.mark.parametrize("delay,command,ticks", CASES)
def test_message_lasts_ceil_of_period_over_delay(delay, command, ticks):
    result = run_sim("--frames", START + ticks + 20, "--draw-delay", delay, "--trace",
                     "--check", keys=f"{START} {command}\n")
    assert result.code == 0, result.err
    # Shown from the command's frame on; the timer fires before tick START + ticks.
    assert pending_frames(result.states) == list(range(START, START + ticks))


def test_the_delay_changes_only_when_the_message_ends():
    # 4000 ms: 20 ticks at 200 ms, 200 ticks at 20 ms; until the earlier end
    # both runs are the same game.
    slow = run_sim("--frames", 60, "--draw-delay", 200, "--trace", keys="10 NewGame\n").out
    fast = run_sim("--frames", 60, "--draw-delay", 20, "--trace", keys="10 NewGame\n").out
    assert slow.splitlines()[:30] == fast.splitlines()[:30]
    assert slow.splitlines()[30] != fast.splitlines()[30]


def test_commands_come_before_the_timer_that_is_due():
    # GAME OVER's timer is due before tick 90, the F5 comes first and is
    # refused because the message still shows.
    states = run_sim("--frames", 120, "--trace", keys="10 NewGame\n90 F5\n").states
    assert pending_frames(states) == list(range(10, 90))
    assert states[90]["level"] == 1
    assert ship(states[90], "counter") == 3


def test_function_key_one_frame_later_is_taken():
    states = run_sim("--frames", 160, "--trace", keys="10 NewGame\n91 F5\n").states
    assert pending_frames(states) == list(range(10, 90)) + list(range(91, 141))
    assert states[141]["level"] == 5


def test_function_key_while_a_message_shows_changes_nothing():
    alone = run_sim("--frames", 120, "--trace", keys="10 NewGame\n").out
    with_key = run_sim("--frames", 120, "--trace", keys="10 NewGame\n20 F5\n40 F12\n").out
    assert alone == with_key


def test_size_key_restarts_the_message_clock_only_when_nothing_is_pending():
    # The second "+" resizes during the SIZE message but starts no timer.
    states = run_sim("--frames", 100, "--trace", keys="10 +\n20 +\n").states
    assert pending_frames(states) == list(range(10, 60))
    assert states[19]["fieldSize"] == 12288 - 1024
    assert states[20]["fieldSize"] == 12288 - 2048
    assert states[20]["halfWidth"] == 800 * (12288 - 2048) // 600
