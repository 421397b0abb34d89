#!/usr/bin/python3
"""Grows a key script that plays well, for scenarios that plain random keys rarely reach.

The script is grown a segment at a time: several random segments of controls are
tried after the script so far, each by replaying the whole script with
kravolt-sim, and the one that leaves the best score (with lives to spare) is
kept. The search is deterministic for a given --search-seed, but it only holds
while the game's rules stay as they are: when a scenario built on a grown script
stops being reached, grow a new one.

    tools/grow_script.py --sim build/native/kravolt-sim --seed 1 --field 8 \\
        --first F12 --goal-score 100500 --out tests/sim/scripts/extra_life.keys
"""
import argparse
import json
import random
import subprocess
import sys

TURNS = ["Clockwise", "CtrClockwise", "Thrust", "RevThrust", None, None]


def last_state(sim, seed, field, frames, lines):
    args = [sim, "--seed", str(seed), "--field", str(field), "--frames", str(frames),
            "--keys", "-"]
    proc = subprocess.run(args, input="\n".join(lines) + "\n", capture_output=True,
                          text=True, check=True)
    return json.loads(proc.stdout.splitlines()[-1])


def random_segment(rng, start, length):
    """Fire throughout; turns and thrusts of 2..25 frames; now and then a shield."""
    end = start + length - 1
    lines = [f"{start}-{end} Fire"]
    f = start
    while f <= end:
        run = rng.randint(2, 25)
        control = rng.choice(TURNS)
        if control:
            lines.append(f"{f}-{min(end, f + run - 1)} {control}")
        f += run + rng.randint(0, 10)
    if rng.random() < 0.1:
        lines.append(f"{start + rng.randint(0, length - 1)} Shield")
    return lines


def value(state):
    lives = state["ship"][6]
    return state["score"] + 30000 * max(lives, 0) - (100000 if lives <= 0 else 0)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--sim", required=True)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--field", type=int, default=0)
    p.add_argument("--first", help="a command for frame 1, such as F12")
    p.add_argument("--goal-score", type=int, required=True)
    p.add_argument("--segment", type=int, default=200)
    p.add_argument("--tries", type=int, default=6)
    p.add_argument("--search-seed", type=int, default=1)
    p.add_argument("--max-frames", type=int, default=40000)
    p.add_argument("--out", required=True)
    a = p.parse_args()

    rng = random.Random(a.search_seed)
    lines = [f"1 {a.first}"] if a.first else []
    frames = 0
    state = None
    while frames < a.max_frames:
        tries = []
        for _ in range(a.tries):
            segment = random_segment(rng, frames + 1, a.segment)
            s = last_state(a.sim, a.seed, a.field, frames + a.segment, lines + segment)
            tries.append((value(s), segment, s))
        _, segment, state = max(tries, key=lambda t: t[0])
        lines += segment
        frames += a.segment
        print(f"frame {frames}: score {state['score']}, level {state['level']}, "
              f"lives {state['ship'][6]}", file=sys.stderr)
        if state["score"] > a.goal_score:
            break
    heading = (f"# grown by tools/grow_script.py --seed {a.seed} --field {a.field} "
               f"--first {a.first} --goal-score {a.goal_score} --search-seed {a.search_seed}: "
               f"score {state['score']} after {frames} frames\n")
    with open(a.out, "w") as out:
        out.write(heading + "\n".join(lines) + "\n")
    return 0 if state and state["score"] > a.goal_score else 1


if __name__ == "__main__":
    sys.exit(main())
