#!/usr/bin/env python3
"""Draws the same drawing operations with GDI under Wine and with the portable
rasterizer, and reports the pixels that differ.

The cases: single operations generated for every client size and field size
class, and for the clients whose viewport the screen GDI reports trims to a
half or trims twice (kravolt-gdi-compare cases), and the frames of games the headless
runner plays (kravolt-gdi-games). GDI draws them in kravolt-gdi-draw.exe, in
a throw-away Wine prefix made by scripts/wine-game.sh as the game's own is;
the rasterizer draws them natively in kravolt-gdi-compare, which compares
every DC's extents and every check's picture. When checks differ, GDI's
pixels of (at most --pixel-checks of) them are fetched to count and show the
pixels.

    gdi_compare.py [--sample K] [--frames N] [--games N] [--work DIR] [--keep]
                   [--display] [--native DIR] [--win32 DIR] [--show N] [--pixel-checks N]

Exit 0 when every extent and every pixel agrees, 1 when something differs,
2 when the comparison could not be run.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
LAUNCHER = REPO / "scripts" / "wine-game.sh"

# The games: the runner's options after --random-keys SEED --frames N.
GAMES = [
    ["--seed", "1"],
    ["--seed", "2", "--width", "1024", "--height", "400", "--field", "5"],
    ["--seed", "3", "--width", "480", "--height", "640", "--field", "-6"],
    ["--seed", "4", "--width", "1920", "--height", "1080"],
    ["--seed", "5", "--width", "1023", "--height", "767"],
    ["--seed", "6", "--width", "640", "--height", "480", "--field", "8"],
]


class Failure(Exception):
    pass


def run(cmd, env=None, cwd=None, timeout=1800):
    """Runs cmd to its end with its output in files: Wine's services outlive
    the first program in a prefix and would hold a pipe open."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        proc = subprocess.Popen([str(c) for c in cmd], env=env, cwd=cwd,
                                stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        try:
            code = proc.wait(timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            raise Failure("%s did not finish within %d s" % (cmd[0], timeout))
        out.seek(0)
        err.seek(0)
        return code, out.read().decode(errors="replace"), err.read().decode(errors="replace")


def checked(cmd, what, **kw):
    code, out, err = run(cmd, **kw)
    if code != 0:
        raise Failure("%s failed (exit %d): %s" % (what, code, (err or out).strip()[-2000:]))
    return out


class Prefix:
    """A Wine prefix of its own under the work directory, made and used
    through the game's launcher; the server is stopped at the end."""

    def __init__(self, data_home, display):
        self.env = {k: v for k, v in os.environ.items() if not k.startswith("WINE")}
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env["XDG_DATA_HOME"] = str(data_home)
        if not display:
            # A bitmap needs no X server; without one Wine reports the same
            # screen everywhere.
            self.env.pop("DISPLAY", None)
        self.wine_env = None

    def prepare(self):
        checked(["bash", LAUNCHER, "--prepare"], "making the Wine prefix", env=self.env,
                timeout=900)
        out = checked(["bash", LAUNCHER, "--env"], "the launcher's environment", env=self.env)
        self.wine_env = dict(self.env)
        self.wine_env.update(line.split("=", 1) for line in out.splitlines() if "=" in line)

    def launch(self, exe, *args, cwd):
        return checked(["bash", LAUNCHER, exe] + list(args), exe.name, env=self.env, cwd=cwd)

    def stop(self):
        if self.wine_env:
            run(["wineserver", "-k"], env=self.wine_env, timeout=60)
            run(["wineserver", "-w"], env=self.wine_env, timeout=60)


def program(directory, name):
    path = Path(directory) / name
    if not path.is_file():
        raise Failure("no %s in %s: build it first (scripts/build.sh native win32)"
                      % (name, directory))
    return path


def compare(args):
    compare_exe = program(args.native, "kravolt-gdi-compare")
    games_exe = program(args.native, "kravolt-gdi-games")
    draw_exe = program(args.win32, "kravolt-gdi-draw.exe")
    for tool in ("wine", "wineserver"):
        if shutil.which(tool) is None:
            raise Failure("%s is not installed (scripts/install-deps.sh)" % tool)

    work = Path(args.work).resolve()
    if work.exists():
        shutil.rmtree(work)
    work.mkdir(parents=True)
    cases = work / "cases.txt"

    prefix = Prefix(work / "data", args.display)
    try:
        prefix.prepare()
        # The screen first: the cases include the client sizes that its
        # aspect trims to a half.
        (work / "none.txt").write_text("")
        prefix.launch(draw_exe, "none.txt", "screen.txt", cwd=work)
        screen = (work / "screen.txt").read_text().split()
        if len(screen) != 5 or screen[0] != "screen":
            raise Failure("kravolt-gdi-draw named no screen")
        checked([compare_exe, "cases", "--sample", args.sample, "--screen"] + screen[1:] +
                [cases], "making the cases")
        for game in GAMES[:args.games]:
            checked([games_exe, cases, "--random-keys", game[1], "--frames", args.frames] +
                    game, "recording a game")
        prefix.launch(draw_exe, "cases.txt", "gdi.txt", cwd=work)
        code, report, err = run([compare_exe, "compare", cases, work / "gdi.txt", "--checks",
                                 work / "checks.txt", "--show", args.show])
        if code not in (0, 1):
            raise Failure("the comparison failed: " + (err or report).strip())
        if code == 1:
            listed = (work / "checks.txt").read_text().splitlines()
            (work / "pixel-checks.txt").write_text(
                "".join(line + "\n" for line in listed[:args.pixel_checks]))
            prefix.launch(draw_exe, "cases.txt", "gdi-again.txt", "pixel-checks.txt",
                          "pixels.txt", cwd=work)
            code, report, err = run([compare_exe, "compare", cases, work / "gdi.txt",
                                     "--pixels", work / "pixels.txt", "--show", args.show])
            if code not in (0, 1):
                raise Failure("the comparison failed: " + (err or report).strip())
    finally:
        prefix.stop()
        if not args.keep:
            shutil.rmtree(work / "data", ignore_errors=True)
    print(report, end="")
    return 0 if code == 0 else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sample", type=int, default=1,
                        help="keep one generated case in K (default: all)")
    parser.add_argument("--frames", type=int, default=500, help="frames of each game")
    parser.add_argument("--games", type=int, default=len(GAMES),
                        help="how many of the %d games" % len(GAMES))
    parser.add_argument("--work", default=str(REPO / "build" / "gdi-compare"),
                        help="the work directory, made afresh (default build/gdi-compare)")
    parser.add_argument("--keep", action="store_true", help="keep the Wine prefix")
    parser.add_argument("--display", action="store_true",
                        help="let Wine use $DISPLAY (its screen sets the isotropic trim)")
    parser.add_argument("--native", default=str(REPO / "build" / "native"))
    parser.add_argument("--win32", default=str(REPO / "build" / "win32"))
    parser.add_argument("--show", type=int, default=10, help="differences shown")
    parser.add_argument("--pixel-checks", type=int, default=1000000,
                        help="differing checks whose pixels are counted")
    args = parser.parse_args()
    try:
        return compare(args)
    except Failure as e:
        print("gdi_compare: %s" % e, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
