#!/usr/bin/python3
"""What the native program costs on this machine while it stands at the
title: its CPU share and peak resident memory, and its frames per second.

Starts a bare Xvfb (or one with openbox, --window-manager), then the program
with a fresh settings folder (first-run notice already read), lets it settle
for --warmup seconds and reads /proc/PID/stat over the next --seconds: user
and system time against the wall clock, and VmHWM from /proc/PID/status at
the end. A second run with --state-lines counts the frames over the same
time, since the state lines' drawing tally would weigh on the first.

    /usr/bin/python3 tools/native_bench/run.py [--program build/native/kravolt]
        [--seconds 30] [--warmup 5] [--screen 1280x720x24] [--window-manager]
        [--setting Fullscreen=1]...

With --first-frame N it measures the start-up instead: N starts, each timed
from the program's start to the state line of its first frame (the frame is
shown in the same turn of the loop), as the median and the range, with the
settings given (e.g. --setting DrawDelay=200).
"""

import argparse
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]


def start_xvfb(screen, log):
    read_end, write_end = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
                             "-nolisten", "tcp", "-noreset", "-br"], stdout=log, stderr=log,
                            pass_fds=(write_end,), start_new_session=True)
    os.close(write_end)
    text = b""
    deadline = time.monotonic() + 30
    with os.fdopen(read_end, "rb", buffering=0) as pipe:
        while b"\n" not in text and time.monotonic() < deadline:
            if select.select([pipe], [], [], 1)[0]:
                chunk = pipe.read(64)
                if not chunk:
                    break
                text += chunk
    if b"\n" not in text:
        proc.kill()
        sys.exit("native_bench: Xvfb named no display")
    return proc, ":" + text.decode().strip()


def cpu_seconds(pid):
    # utime and stime, fields 14 and 15, after the parenthesised name.
    fields = Path("/proc/%d/stat" % pid).read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def status_kb(pid, name):
    for line in Path("/proc/%d/status" % pid).read_text().splitlines():
        if line.startswith(name + ":"):
            return int(line.split()[1])
    return 0


def run_once(args, display, work, state_lines):
    config = work / "config"
    (config / "kravolt").mkdir(parents=True, exist_ok=True)
    (config / "kravolt" / "kravolt.ini").write_text(
        "[Kravolt]\nLicenseRead=dword:1\n" + "".join(v + "\n" for v in args.setting))
    env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=str(config), HOME=str(work),
               SDL_AUDIODRIVER="dummy")
    env.pop("WAYLAND_DISPLAY", None)
    command = [str(args.program)]
    lines = work / "lines.jsonl"
    if state_lines:
        command += ["--state-lines", str(lines)]
    with open(work / "program.log", "ab") as log:
        proc = subprocess.Popen(command, env=env, stdout=log, stderr=log, start_new_session=True)
    try:
        time.sleep(args.warmup)
        if proc.poll() is not None:
            sys.exit("native_bench: the program exited with %d (see %s)"
                     % (proc.returncode, work / "program.log"))
        frames0 = lines.read_text().count("\n") if state_lines else 0
        cpu0, wall0 = cpu_seconds(proc.pid), time.monotonic()
        time.sleep(args.seconds)
        cpu1, wall1 = cpu_seconds(proc.pid), time.monotonic()
        frames1 = lines.read_text().count("\n") if state_lines else 0
        hwm = status_kb(proc.pid, "VmHWM")
        rss = status_kb(proc.pid, "VmRSS")
    finally:
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(30)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
    return {"cpu": (cpu1 - cpu0) / (wall1 - wall0) * 100.0, "hwm": hwm / 1024.0,
            "rss": rss / 1024.0, "fps": (frames1 - frames0) / (wall1 - wall0)}


def first_frame_ms(args, display, work):
    """Milliseconds from the program's start to its game's start (state line
    0, the window open) and to its first frame's state line."""
    config = work / "config"
    (config / "kravolt").mkdir(parents=True, exist_ok=True)
    (config / "kravolt" / "kravolt.ini").write_text(
        "[Kravolt]\nLicenseRead=dword:1\n" + "".join(v + "\n" for v in args.setting))
    env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=str(config), HOME=str(work),
               SDL_AUDIODRIVER="dummy")
    env.pop("WAYLAND_DISPLAY", None)
    lines = work / "lines.jsonl"
    if lines.exists():
        lines.unlink()
    with open(work / "program.log", "ab") as log:
        start = time.monotonic()
        proc = subprocess.Popen([str(args.program), "--state-lines", str(lines)], env=env,
                                stdout=log, stderr=log, start_new_session=True)
    try:
        deadline = start + 60
        opened = None
        while time.monotonic() < deadline:
            count = lines.read_text().count("\n") if lines.exists() else 0
            if count >= 1 and opened is None:
                opened = (time.monotonic() - start) * 1000.0
            if count >= 2:  # frames 0 and 1
                return opened, (time.monotonic() - start) * 1000.0
            if proc.poll() is not None:
                sys.exit("native_bench: the program exited with %d" % proc.returncode)
            time.sleep(0.0005)
        sys.exit("native_bench: no first frame within 60 s")
    finally:
        os.killpg(proc.pid, signal.SIGTERM)
        proc.wait(30)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", type=Path, default=REPO / "build/native/kravolt")
    parser.add_argument("--seconds", type=float, default=30.0)
    parser.add_argument("--warmup", type=float, default=5.0)
    parser.add_argument("--screen", default="1280x720x24")
    parser.add_argument("--window-manager", action="store_true")
    parser.add_argument("--setting", action="append", default=[], metavar="NAME=VALUE",
                        help="a value of the settings file's [Kravolt] section, e.g. Fullscreen=1")
    parser.add_argument("--first-frame", type=int, default=0, metavar="N",
                        help="time N starts to the first frame instead")
    args = parser.parse_args()
    if not args.program.is_file():
        sys.exit("native_bench: no program at %s: run scripts/build.sh native" % args.program)
    for tool in ["Xvfb"] + (["openbox"] if args.window_manager else []):
        if shutil.which(tool) is None:
            sys.exit("native_bench: %s is not installed (scripts/install-deps.sh)" % tool)
    work = Path(tempfile.mkdtemp(prefix="kravolt-native-bench-"))
    log = open(work / "x.log", "ab")
    server, display = start_xvfb(args.screen, log)
    wm = None
    try:
        if args.window_manager:
            wm = subprocess.Popen(["openbox", "--sm-disable"],
                                  env=dict(os.environ, DISPLAY=display), stdout=log, stderr=log,
                                  start_new_session=True)
            time.sleep(2)
        if args.first_frame > 0:
            starts = [first_frame_ms(args, display, work / "first")
                      for _ in range(args.first_frame)]
        else:
            cost = run_once(args, display, work / "cost", False)
            pace = run_once(args, display, work / "pace", True)
    finally:
        for proc in (wm, server):
            if proc and proc.poll() is None:
                proc.terminate()
                proc.wait(10)
        log.close()
    if args.first_frame > 0:
        print("program   %s" % args.program)
        print("screen    %s%s%s" % (args.screen, " under openbox" if args.window_manager
                                     else " (bare X server)",
                                     "".join(", " + v for v in args.setting)))
        for i, what in ((0, "the game's start (line 0)"), (1, "the first frame")):
            times = sorted(t[i] for t in starts)
            print("first     %.1f ms to %s (median of %d starts, %.1f to %.1f)"
                  % (times[len(times) // 2], what, len(times), times[0], times[-1]))
        shutil.rmtree(work, ignore_errors=True)
        return
    print("program   %s" % args.program)
    print("screen    %s%s, at the title, %.0f s after %.0f s%s" % (
        args.screen, " under openbox" if args.window_manager else " (bare X server)",
        args.seconds, args.warmup, "".join(", " + v for v in args.setting)))
    print("cpu       %.2f %% of one core" % cost["cpu"])
    print("memory    %.1f MB peak resident (VmHWM), %.1f MB at the end"
          % (cost["hwm"], cost["rss"]))
    print("frames    %.1f per second (with --state-lines)" % pace["fps"])
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
