#!/usr/bin/python3
"""Measures the native test suite: makes each fault of faults.txt alone in a
scratch copy of the tree, builds it, runs the native CTest suite without the
change detectors (the golden traces and the grown extra-life script) and
reports which tests caught the fault, and the faults that no test caught.

Usage: /usr/bin/python3 tools/faults/run_faults.py [--workers N] [--only ID ...]

Each worker keeps its copy and build directory under build/faults/, so a
second run builds only what a fault touches. Not part of CI."""

import argparse
import json
import os
import queue
import shutil
import subprocess
import sys
import threading
import time
import xml.etree.ElementTree as ET
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
FAULTS_FILE = Path(__file__).resolve().parent / "faults.txt"

# Change detectors: they fail on any change, fix or fault alike, so they do
# not count as catching one. The release package test checks the files of a
# separate Windows build and no behaviour of the native code.
CTEST_EXCLUDE = "^(kravolt_sim_trace_.*|kravolt_sim_tests|kravolt_release_package)$"
# The headless tests run as CTest's kravolt_sim_tests does (its command and
# environment), less the grown script (tests/sim/test_scenarios.py).
SIM_TESTS = "kravolt_sim_tests"
GROWN_SCRIPT_TEST = "test_extra_life_when_the_score_passes_100000"

# Two cores per worker for the build and the tests: three workers use six.
CORES_PER_WORKER = 2
MAX_WORKERS = 3
TEST_TIMEOUT = 300
COPY_IGNORE = {"build", ".git", "dist", "__pycache__", ".pytest_cache"}

FIELDS = ("id", "file", "find", "replace", "about", "off")


class Fault:
    def __init__(self, fields, line):
        self.line = line
        self.id = fields.get("id", "")
        self.file = fields.get("file", "")
        self.find = unescape(fields.get("find", ""))
        self.replace = unescape(fields.get("replace", ""))
        self.about = fields.get("about", "")
        self.off = fields.get("off", "")


def unescape(text):
    return text.replace("{NL}", "\n")


def read_faults(path):
    """Blocks of 'key: value' lines, one fault each, apart by blank lines."""
    faults, errors = [], []
    fields, start = {}, 0
    lines = path.read_text().splitlines() + [""]
    for number, raw in enumerate(lines, 1):
        line = raw.rstrip("\n")
        if line.startswith("#"):
            continue
        if not line.strip():
            if fields:
                faults.append(Fault(fields, start))
                fields = {}
            continue
        key, sep, value = line.partition(":")
        key = key.strip()
        if not sep or key not in FIELDS:
            errors.append("%s:%d: not a 'key: value' line of %s" % (path.name, number,
                                                                     "/".join(FIELDS)))
            continue
        if not fields:
            start = number
        fields[key] = value[1:] if value.startswith(" ") else value
    return faults, errors


def check_faults(faults, tree):
    """Every fault names a file that holds its text exactly once."""
    errors, seen = [], set()
    for f in faults:
        where = "%s:%d (%s)" % (FAULTS_FILE.name, f.line, f.id or "no id")
        if not f.id or not f.file or not f.find or not f.about:
            errors.append("%s: id, file, find and about are all needed" % where)
            continue
        if f.id in seen:
            errors.append("%s: the id is used twice" % where)
        seen.add(f.id)
        if f.find == f.replace:
            errors.append("%s: the replacement is the text itself" % where)
        path = tree / f.file
        if not path.is_file():
            errors.append("%s: no file %s" % (where, f.file))
            continue
        count = path.read_text().count(f.find)
        if count != 1:
            errors.append("%s: its text occurs %d times in %s, not once: %r"
                          % (where, count, f.file, f.find))
    return errors


def sync_tree(source, target):
    """Makes target a copy of source, writing only the files that differ so
    that the build directory stays up to date with the rest."""
    wanted = set()
    for dirpath, dirnames, filenames in os.walk(source):
        dirnames[:] = [d for d in dirnames if d not in COPY_IGNORE]
        rel = Path(dirpath).relative_to(source)
        (target / rel).mkdir(parents=True, exist_ok=True)
        for name in filenames:
            src, dst = Path(dirpath) / name, target / rel / name
            wanted.add(rel / name)
            data = src.read_bytes()
            if not dst.is_file() or dst.read_bytes() != data:
                dst.write_bytes(data)
                shutil.copymode(src, dst)
    for dirpath, dirnames, filenames in os.walk(target):
        rel = Path(dirpath).relative_to(target)
        for name in filenames:
            if rel / name not in wanted:
                (Path(dirpath) / name).unlink()


def failed_cases(junit_path):
    if not junit_path.is_file():
        return None
    try:
        root = ET.parse(junit_path).getroot()
    except ET.ParseError:
        return None
    failed = []
    for case in root.iter("testcase"):
        if case.find("failure") is not None or case.find("error") is not None:
            name = case.get("name", "?")
            classname = case.get("classname", "")
            if classname and classname != name and "." in classname:
                # pytest: the module is in classname
                name = "%s::%s" % (classname.split(".")[-1], name)
            failed.append(name)
    return failed


class Worker:
    def __init__(self, number, root):
        self.number = number
        self.dir = root / ("worker-%d" % number)
        self.src = self.dir / "src"
        self.build = self.dir / "build"

    def run(self, args, log, timeout=None, env=None, cwd=None):
        with open(log, "w") as out:
            try:
                return subprocess.run(args, stdout=out, stderr=subprocess.STDOUT,
                                      timeout=timeout, env=env, cwd=cwd).returncode
            except subprocess.TimeoutExpired:
                return "timeout"

    def prepare(self):
        self.dir.mkdir(parents=True, exist_ok=True)
        sync_tree(REPO, self.src)
        if not (self.build / "build.ninja").is_file():
            code = self.run(["cmake", "-S", str(self.src), "-B", str(self.build), "-G", "Ninja",
                             "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], self.dir / "configure.log")
            if code != 0:
                return "configuration failed (%s)" % (self.dir / "configure.log")
        return None

    def build_and_test(self, tag):
        """None when the build failed, else the list of failed tests."""
        logs = self.dir / "logs"
        logs.mkdir(exist_ok=True)
        code = self.run(["cmake", "--build", str(self.build), "--", "-j%d" % CORES_PER_WORKER],
                        logs / ("%s.build.log" % tag))
        if code != 0:
            return None
        failed = []
        ctest_junit = logs / ("%s.ctest.xml" % tag)
        ctest_junit.unlink(missing_ok=True)
        self.run(["ctest", "--test-dir", str(self.build), "--no-tests=error",
                  "-j%d" % CORES_PER_WORKER, "--timeout", str(TEST_TIMEOUT), "-E", CTEST_EXCLUDE,
                  "--output-junit", str(ctest_junit)], logs / ("%s.ctest.log" % tag))
        cases = failed_cases(ctest_junit)
        failed += ["(ctest gave no result)"] if cases is None else cases
        pytest_junit = logs / ("%s.pytest.xml" % tag)
        pytest_junit.unlink(missing_ok=True)
        command, cwd = self.sim_tests_command()
        if command is None:
            return failed + ["(no %s in the CTest suite)" % SIM_TESTS]
        self.run(command + ["-k", "not " + GROWN_SCRIPT_TEST, "--junitxml", str(pytest_junit)],
                 logs / ("%s.pytest.log" % tag), timeout=TEST_TIMEOUT * 4, cwd=cwd)
        cases = failed_cases(pytest_junit)
        failed += ["(tests/sim gave no result)"] if cases is None else cases
        return failed

    def sim_tests_command(self):
        """The command and working directory CTest gives the headless tests."""
        listing = subprocess.run(["ctest", "--test-dir", str(self.build), "--show-only=json-v1"],
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            tests = json.loads(listing.stdout)["tests"]
        except (ValueError, KeyError):
            return None, None
        for t in tests:
            if t.get("name") == SIM_TESTS:
                cwd = None
                for p in t.get("properties", []):
                    if p.get("name") == "WORKING_DIRECTORY":
                        cwd = p.get("value")
                return list(t["command"]), cwd
        return None, None

    def try_fault(self, fault):
        path = self.src / fault.file
        original = path.read_text()
        path.write_text(original.replace(fault.find, fault.replace, 1))
        try:
            return self.build_and_test(fault.id)
        finally:
            path.write_text(original)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--workers", type=int, default=MAX_WORKERS)
    parser.add_argument("--only", nargs="*", default=[], metavar="ID")
    parser.add_argument("--list", action="store_true", help="list the faults and stop")
    parser.add_argument("--root", type=Path, default=REPO / "build" / "faults")
    args = parser.parse_args()
    workers_wanted = max(1, min(args.workers, MAX_WORKERS))

    faults, errors = read_faults(FAULTS_FILE)
    errors += check_faults(faults, REPO)
    if errors:
        for e in errors:
            print("error: " + e, file=sys.stderr)
        print("%d error(s) in the fault list; nothing was run" % len(errors), file=sys.stderr)
        return 2
    active = [f for f in faults if not f.off]
    if args.only:
        unknown = set(args.only) - {f.id for f in faults}
        if unknown:
            print("error: no such fault: %s" % ", ".join(sorted(unknown)), file=sys.stderr)
            return 2
        active = [f for f in active if f.id in args.only]
    if args.list:
        for f in faults:
            print("%-28s %-26s %s%s" % (f.id, f.file, f.about,
                                        "  [off: %s]" % f.off if f.off else ""))
        return 0

    workers = [Worker(i, args.root) for i in range(min(workers_wanted, max(1, len(active))))]
    print("%d faults (%d taken off the list), %d workers" % (len(active),
                                                            len(faults) - len(active),
                                                            len(workers)))
    started = time.time()
    for w in workers:
        problem = w.prepare()
        if problem:
            print("error: worker %d: %s" % (w.number, problem), file=sys.stderr)
            return 2
    # The tree as it is must build and pass, or no result would mean anything.
    baseline = {}
    threads = [threading.Thread(target=lambda w=w: baseline.__setitem__(
        w.number, w.build_and_test("baseline"))) for w in workers]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for w in workers:
        result = baseline[w.number]
        if result is None or result:
            print("error: the unchanged tree %s in worker %d (%s): %s"
                  % ("does not build" if result is None else "fails tests", w.number,
                     w.dir / "logs", ", ".join(result or [])), file=sys.stderr)
            return 2

    jobs = queue.Queue()
    for f in active:
        jobs.put(f)
    results = {}
    lock = threading.Lock()

    def work(w):
        while True:
            try:
                f = jobs.get_nowait()
            except queue.Empty:
                return
            result = w.try_fault(f)
            with lock:
                results[f.id] = result
                report(f, result)

    threads = [threading.Thread(target=work, args=(w,)) for w in workers]
    for t in threads:
        t.start()
    for t in threads:
        t.join()

    survivors = [f for f in active if results.get(f.id) == []]
    broken = [f for f in active if results.get(f.id) is None]
    unsure = [f for f in active if results.get(f.id) and no_result(results[f.id])]
    caught = [f for f in active if results.get(f.id) and not no_result(results[f.id])]
    print()
    print("caught %d of %d faults in %.0f s" % (len(caught), len(active), time.time() - started))
    for f in faults:
        if f.off:
            print("  off the list: %-24s %s" % (f.id, f.off))
    for f in broken:
        print("  DOES NOT BUILD: %-22s %s (fix the fault)" % (f.id, f.about))
    for f in unsure:
        print("  NO TEST RESULT: %-22s %s (see the worker's logs)" % (f.id, f.about))
    if survivors:
        print("survivors:")
        for f in survivors:
            print("  %-28s %s: %s" % (f.id, f.file, f.about))
    else:
        print("survivors: none")
    return 1 if survivors or broken or unsure else 0


def no_result(failed):
    """A run that gave no verdict (a crashed test runner) catches nothing."""
    return any(name.startswith("(") for name in failed)


def report(f, result):
    if result and no_result(result):
        print("NO RESULT    %-24s %s: %s" % (f.id, f.file, f.about), flush=True)
    elif result is None:
        print("BUILD FAILED %-24s %s: %s" % (f.id, f.file, f.about), flush=True)
    elif not result:
        print("SURVIVED     %-24s %s: %s" % (f.id, f.file, f.about), flush=True)
    else:
        shown = result[:6]
        more = " and %d more" % (len(result) - len(shown)) if len(result) > len(shown) else ""
        print("caught       %-24s %s: %s\n             by %s%s"
              % (f.id, f.file, f.about, ", ".join(shown), more), flush=True)


if __name__ == "__main__":
    sys.exit(main())
