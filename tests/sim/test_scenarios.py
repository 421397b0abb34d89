"""The course of a game, played through key scripts and read off the state lines.

Most scenarios play the "turret": Fire held throughout, a tap of Clockwise every
5 frames and a short Thrust every 97, so the ship turns steadily, drifts, and
sooner or later clears a field or crashes. Each scenario was found by running
the turret over a few seeds (and fields) and looking in the trace for the first
frame where the situation arises; the tests look for that frame again rather
than naming it, then replay the script cut off at that frame, so that no key is
held afterwards and the ship's restart is seen undisturbed.
"""
import pathlib

import pytest

from conftest import run_sim, ship

SCRIPTS = pathlib.Path(__file__).resolve().parent / "scripts"
LONG_MESSAGE_TICKS = 80   # 4000 ms at 50 ms
SHORT_MESSAGE_TICKS = 50  # 2500 ms
GLYPH_LIFE = 40


def turret(until):
    lines = [f"1-{until} Fire"]
    lines += [f"{f} Clockwise" for f in range(1, until + 1, 5)]
    lines += [f"{f}-{min(until, f + 2)} Thrust" for f in range(97, until + 1, 97)]
    return "\n".join(lines) + "\n"


def first_frame(states, happened):
    """The first frame k with happened(state k-1, state k), or None."""
    for before, after in zip(states, states[1:]):
        if happened(before, after):
            return after["frame"]
    return None


def asteroids_seeded(level, field_size):
    # level + 5, moved by the field size in thirds of its steps (toward zero).
    return level + 5 + int(((field_size - 12288) // 1024) / 3)


def at_rest_in_the_centre(state):
    return state["ship"][:6] == [0, 0, 0, 0, 64, 0]


def new_glyphs(before, after, count):
    """after's glyphs are before's, one frame older, plus count just made (counter 39)."""
    assert before["lists"]["glyph"][0] == 0, "the scenario expects no text on screen just before"
    n, _, _, counters = after["lists"]["glyph"]
    return n == count and counters == count * (GLYPH_LIFE - 1)


def test_start_up_shows_the_title_and_seeds_level_one():
    states = run_sim("--frames", 1, "--trace", "--check").states
    s = states[0]
    assert s["level"] == 1
    assert s["score"] == 0 and s["transitionPending"] == 0
    assert ship(s, "counter") == 3 and ship(s, "color") == 7
    assert at_rest_in_the_centre(s)
    assert (s["shieldsLeft"], s["bombsLeft"], s["shieldFrames"]) == (3, 3, 30)
    # Six asteroids of size class 6 to 9 (their counters are 100 x class).
    n, _, _, counters = s["lists"]["asteroid"]
    assert n == 6 and s["enemyCount"] == 6
    assert 6 * 600 <= counters <= 6 * 900
    # "Kravolt": seven glyphs, a row centred at x 0, y -halfHeight / 2, not yet aged.
    assert s["lists"]["glyph"] == [7, 0, 7 * -(12288 // 2), 7 * GLYPH_LIFE]
    # The first frame draws them and they rise by 150.
    assert states[1]["lists"]["glyph"] == [7, 0, 7 * (-(12288 // 2) + 150), 7 * (GLYPH_LIFE - 1)]


@pytest.mark.parametrize("field,field_size", [(0, 12288), (8, 4096), (-8, 20480), (3, 9216), (-3, 15360)])
def test_first_field_grows_with_the_field_size(field, field_size):
    s = run_sim("--frames", 0, "--field", field).states[0]
    assert s["fieldSize"] == field_size
    assert s["lists"]["asteroid"][0] == asteroids_seeded(1, field_size)
    assert s["lists"]["glyph"][2] == 7 * -(field_size // 2)


def test_clearing_a_level_announces_the_next_and_seeds_it():
    # The turret clears the smallest field (four asteroids) at level 1 with
    # seed 5, in frame 190 when it was found.
    args = ["--seed", 5, "--field", 8, "--trace", "--check"]
    found = run_sim(*args, "--frames", 3000, keys=turret(3000)).states
    f = first_frame(found, lambda a, b: a["enemyCount"] > 0 and b["enemyCount"] == 0
                    and a["transitionPending"] == 0 and ship(b, "counter") > 0)
    assert f, "the turret no longer clears the field"
    result = run_sim(*args, "--frames", f + 100, keys=turret(f))
    assert result.code == 0, result.err
    s = result.states
    assert s[:f + 1] == found[:f + 1]

    assert s[f]["transitionPending"] == 1 and s[f]["level"] == 1
    assert new_glyphs(s[f - 1], s[f], 6)  # "LEVEL 2"
    lives = ship(s[f], "counter")
    for k in range(f, f + LONG_MESSAGE_TICKS):
        assert s[k]["transitionPending"] == 1 and s[k]["level"] == 1
        assert s[k]["enemyCount"] == 0  # nothing turns up in an empty field

    after = s[f + LONG_MESSAGE_TICKS]
    assert after["transitionPending"] == 0 and after["level"] == 2
    n, _, _, counters = after["lists"]["asteroid"]
    assert (n, counters) == (5, 5 * 600)  # only size class 6 on the smallest field
    assert after["enemyCount"] == 5 == asteroids_seeded(2, 4096)
    assert at_rest_in_the_centre(after) and ship(after, "color") == 7
    assert after["shieldFrames"] == 29  # 30 at the restart, one frame gone
    before = s[f + LONG_MESSAGE_TICKS - 1]
    assert ship(before, "x") != 0 or ship(before, "y") != 0  # it had drifted away
    assert ship(after, "counter") == lives
    assert (after["shieldsLeft"], after["bombsLeft"]) == (before["shieldsLeft"], before["bombsLeft"])


def test_crash_with_lives_left_gets_ready_and_restores_the_ship():
    # The turret flies into an asteroid on the default field with seed 3
    # (frame 235 when it was found), with all three lives.
    args = ["--seed", 3, "--trace", "--check"]
    found = run_sim(*args, "--frames", 3000, keys=turret(3000)).states
    f = first_frame(found, lambda a, b: ship(a, "counter") >= 2
                    and ship(b, "counter") == -(ship(a, "counter") - 1)
                    and a["transitionPending"] == 0)
    assert f, "the turret no longer crashes with lives left"
    s = run_sim(*args, "--frames", f + 100, keys=turret(f)).states
    lives_left = ship(s[f - 1], "counter") - 1

    crash = s[f]
    assert crash["transitionPending"] == 1 and crash["enemyCount"] > 0
    assert new_glyphs(s[f - 1], crash, 8)  # "GET READY"
    assert ship(crash, "color") == 3
    assert crash["score"] > s[f - 1]["score"]  # the asteroid broke and scored
    for k in range(f, f + LONG_MESSAGE_TICKS):
        assert s[k]["transitionPending"] == 1
        assert s[k]["ship"] == crash["ship"]  # waiting: neither moved nor drawn

    back = s[f + LONG_MESSAGE_TICKS]
    assert back["transitionPending"] == 0
    assert ship(back, "counter") == lives_left
    assert at_rest_in_the_centre(back) and ship(back, "color") == 7
    assert back["shieldFrames"] == 29
    assert (back["shieldsLeft"], back["bombsLeft"]) == (3, 3)
    # The same field goes on: no new level, no new asteroids.
    waited = s[f + LONG_MESSAGE_TICKS - 1]
    assert back["level"] == waited["level"] == crash["level"]
    assert back["lists"]["asteroid"][0] == waited["lists"]["asteroid"][0]


def test_last_life_ends_the_game_and_a_new_one_starts_on_the_old_field():
    # The turret loses its last life on the default field with seed 3
    # (frame 1854 when it was found), with enemies still about.
    args = ["--seed", 3, "--trace", "--check", "--hiscore", 1000]
    found = run_sim(*args, "--frames", 3000, keys=turret(3000)).states
    g = first_frame(found, lambda a, b: ship(a, "counter") == 1 and ship(b, "counter") == 0
                    and a["transitionPending"] == 0)
    assert g, "the turret no longer loses its last life"
    s = run_sim(*args, "--frames", g + 100, keys=turret(g)).states

    over = s[g]
    assert over["transitionPending"] == 1 and over["enemyCount"] > 0
    assert new_glyphs(s[g - 1], over, 8)  # "GAME OVER"
    assert ship(over, "color") == 3
    final_score = s[g + LONG_MESSAGE_TICKS - 1]["score"]
    assert final_score > 1000
    for k in range(g, g + LONG_MESSAGE_TICKS):
        assert s[k]["transitionPending"] == 1 and ship(s[k], "counter") == 0

    new = s[g + LONG_MESSAGE_TICKS]
    waited = s[g + LONG_MESSAGE_TICKS - 1]
    assert new["transitionPending"] == 0
    assert new["level"] == 0  # the old field is level 0 until it is cleared
    assert new["score"] == 0 and new["highScore"] == final_score
    assert ship(new, "counter") == 3 and at_rest_in_the_centre(new)
    assert (new["shieldsLeft"], new["bombsLeft"], new["shieldFrames"]) == (3, 3, 29)
    assert new["enemyCount"] == waited["enemyCount"] > 0
    assert new["lists"]["asteroid"][0] == waited["lists"]["asteroid"][0]
    # The title, made between frames and first drawn (and moved) in this one.
    assert waited["lists"]["glyph"][0] == 0
    assert new["lists"]["glyph"] == [7, 0, 7 * (-(12288 // 2) + 150), 7 * (GLYPH_LIFE - 1)]


def test_f5_restarts_at_level_five_with_the_high_score_unchanged():
    # 199 frames of the turret with seed 3 score 4000 without a crash; then F5.
    keys = turret(199) + "200 F5\n"
    s = run_sim("--seed", 3, "--frames", 300, "--trace", "--check", "--hiscore", 1000,
                keys=keys).states
    assert s[199]["transitionPending"] == 0 and s[199]["score"] > 1000

    restart = s[200]
    assert restart["transitionPending"] == 1
    assert restart["level"] == 4 and restart["score"] == 0
    assert ship(restart, "counter") == -3
    assert restart["enemyCount"] == 0
    for name in ("asteroid", "chaser", "splitter", "gunship"):
        assert restart["lists"][name][0] == 0
    assert new_glyphs(s[199], restart, 6)  # "LEVEL 5"
    assert [k for k in range(150, 300) if s[k]["transitionPending"]] == \
        list(range(200, 200 + SHORT_MESSAGE_TICKS))

    level5 = s[200 + SHORT_MESSAGE_TICKS]
    assert level5["level"] == 5
    assert ship(level5, "counter") == 3
    assert (level5["shieldsLeft"], level5["bombsLeft"]) == (3, 3)
    assert level5["score"] == 0 and level5["highScore"] == 1000
    assert level5["lists"]["asteroid"][0] == asteroids_seeded(5, 12288) == 10
    assert at_rest_in_the_centre(level5)


@pytest.mark.parametrize("field,key,size,size_glyphs", [
    (8, "+", 4096, 5),     # already the smallest: stays, SIZE 8, a restart all the same
    (-8, "-", 20480, 6),   # already the largest: SIZE -8, the minus is a glyph
    (0, "+", 11264, 5),
    (0, "-", 13312, 6),
    (8, "n", 12288, 5),
    (0, "n", 12288, 5),    # no change, still a restart
])
def test_size_key_resizes_and_restarts_the_game(field, key, size, size_glyphs):
    s = run_sim("--field", field, "--frames", 100, "--trace", "--check", keys=f"10 {key}\n").states
    resized = s[10]
    assert resized["fieldSize"] == resized["halfHeight"] == size
    assert resized["halfWidth"] == 800 * size // 600
    assert resized["transitionPending"] == 1
    assert ship(resized, "counter") == 0
    assert resized["enemyCount"] == 0
    # The title (7 glyphs, one frame older) and the SIZE text.
    title_counters = s[9]["lists"]["glyph"][3] - 7
    n, _, _, counters = resized["lists"]["glyph"]
    assert n == 7 + size_glyphs
    assert counters == title_counters + size_glyphs * (GLYPH_LIFE - 1)
    assert [k for k in range(100) if s[k]["transitionPending"]] == \
        list(range(10, 10 + SHORT_MESSAGE_TICKS))

    new = s[10 + SHORT_MESSAGE_TICKS]
    assert new["level"] == 1 and ship(new, "counter") == 3 and new["score"] == 0
    assert new["lists"]["asteroid"][0] == asteroids_seeded(1, size)
    assert new["fieldSize"] == size


def test_extra_life_when_the_score_passes_100000():
    # A grown script (tools/grow_script.py, its command in the script's
    # first line): F12, then play chosen segment by segment for the best
    # score. Every award is a multiple of 25, so a score of exactly 100001
    # cannot be reached by keys; the 100000/100001 edge itself is a unit test
    # of CheckExtraLife. Here: the life comes in the tick after the score
    # first passes 100000, since the check runs before the frame.
    keys = (SCRIPTS / "extra_life.keys").read_text()
    s = run_sim("--seed", 1, "--field", 8, "--frames", 5600, "--trace", "--check",
                keys=keys).states
    k = next((st["frame"] for st in s if st["score"] > 100000), None)
    assert k, "the grown script no longer passes 100000 points"
    assert all(st["score"] <= 100000 for st in s[:k])
    assert ship(s[k], "counter") == ship(s[k - 1], "counter")
    lives = ship(s[k], "counter")
    assert lives > 0

    award = s[k + 1]
    assert ship(award, "counter") == lives + 1
    assert new_glyphs(s[k], award, 9)  # "EXTRA LIFE"
    # Shown 400 below the ship where it stood, then sinking by 50.
    assert award["lists"]["glyph"][2] == 9 * (ship(s[k], "y") - 400 - 50)
