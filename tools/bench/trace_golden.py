#!/usr/bin/env python3
"""The headless runner's state lines, frame by frame, against golden traces.

Speed work on the motion and drawing paths must not change a single state
line, draw count or drawing hash; these traces pin them down. Each case is a
random-key game under its own options; its golden trace is every state line
of `kravolt-sim --trace`, gzip-compressed, in tools/bench/golden/.

    trace_golden.py --sim PATH CASE...     compare (exit 1 at a difference)
    trace_golden.py --sim PATH --update    write every golden trace anew

Update only for a deliberate change of the game's behaviour, never to make
a speed change pass.
"""

import argparse
import gzip
import os
import subprocess
import sys

GOLDEN_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden")

CASES = {
    "default": ["--seed", "1007", "--random-keys", "1", "--frames", "2000"],
    "wide-large": ["--seed", "2", "--random-keys", "2", "--frames", "2000",
                   "--width", "1024", "--height", "400", "--field", "5"],
    "narrow-small": ["--seed", "4000000000", "--random-keys", "3", "--frames", "2000",
                     "--width", "480", "--height", "640", "--field", "-6",
                     "--draw-delay", "30"],
}


def golden_path(case):
    return os.path.join(GOLDEN_DIR, case + ".trace.gz")


def run(sim, case):
    result = subprocess.run([sim, "--trace", *CASES[case]], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, check=False)
    if result.returncode != 0:
        sys.exit("%s: kravolt-sim exited with %d: %s"
                 % (case, result.returncode, result.stderr.decode(errors="replace").strip()))
    return result.stdout


def compare(sim, case):
    with gzip.open(golden_path(case), "rb") as f:
        expected = f.read().decode().splitlines()
    actual = run(sim, case).decode().splitlines()
    for frame, (want, got) in enumerate(zip(expected, actual)):
        if want != got:
            print("%s: state line of frame %d differs\n  golden: %s\n  now:    %s"
                  % (case, frame, want, got))
            return False
    if len(expected) != len(actual):
        print("%s: %d state lines, the golden trace has %d" % (case, len(actual), len(expected)))
        return False
    print("%s: %d state lines as golden" % (case, len(actual)))
    return True


def update(sim):
    os.makedirs(GOLDEN_DIR, exist_ok=True)
    for case in CASES:
        data = run(sim, case)
        with open(golden_path(case), "wb") as f:
            f.write(gzip.compress(data, compresslevel=9, mtime=0))
        print("%s: %d state lines written" % (case, data.count(b"\n")))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sim", required=True, help="the kravolt-sim program")
    parser.add_argument("--update", action="store_true", help="write the golden traces")
    parser.add_argument("cases", nargs="*", help="cases to compare (default: all)")
    args = parser.parse_args()
    if args.update:
        update(args.sim)
        return 0
    unknown = [c for c in args.cases if c not in CASES]
    if unknown:
        sys.exit("unknown case: " + ", ".join(unknown))
    ok = all([compare(args.sim, case) for case in (args.cases or list(CASES))])
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
