"""The portable rasterizer against GDI under Wine: a bounded part of the
comparison of tools/gdi_compare (one generated case in 20 of every kind,
client size and field size, and three recorded games), run as
tools/gdi_compare/gdi_compare.py runs it, in a throw-away Wine prefix made by
scripts/wine-game.sh. Then the comparison itself is shown to see a mapping
that is off and a picture that differs."""

import os
import re
import subprocess
import sys
from pathlib import Path

import pytest

REPO = Path(__file__).resolve().parents[2]
TOOL = REPO / "tools" / "gdi_compare" / "gdi_compare.py"
NATIVE = Path(os.environ.get("KRAVOLT_NATIVE_DIR", REPO / "build" / "native"))
WIN32 = Path(os.environ.get("KRAVOLT_WIN32_DIR", REPO / "build" / "win32"))
COMPARE = NATIVE / "kravolt-gdi-compare"


def summary_of(text):
    line = next((l for l in text.splitlines() if l.startswith("summary: ")), None)
    assert line, "no summary in:\n" + text
    words = line.split()[1:]
    return {words[i]: int(words[i + 1]) for i in range(0, len(words) - 1, 2)}


@pytest.fixture(scope="module")
def compared(tmp_path_factory):
    work = tmp_path_factory.mktemp("gdi") / "work"
    result = subprocess.run(
        [sys.executable, str(TOOL), "--sample", "20", "--games", "3", "--frames", "300",
         "--work", str(work), "--native", str(NATIVE), "--win32", str(WIN32), "--show", "20"],
        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=900)
    return work, result


def test_rasterizer_draws_every_pixel_gdi_draws(compared):
    _, result = compared
    report = result.stdout.decode() + result.stderr.decode()
    assert result.returncode == 0, report
    s = summary_of(report)
    # Every kind of case and all three games were drawn both ways.
    assert s["cases"] > 6000 and s["checks"] >= s["cases"] + 3 * 300, report
    assert s["lit"] > 1000000, report
    assert s["extents-differ"] == 0 and s["checks-differ"] == 0, report
    for kind in ("slope", "long", "half", "clip-near", "clip-far", "point", "outline", "pixel",
                 "game-1", "game-2", "game-3"):
        assert re.search(r"^%s +cases +[1-9]" % re.escape(kind), report, re.M), kind


def compare_again(work, gdi_text, tmp_path):
    gdi = tmp_path / "gdi.txt"
    gdi.write_text(gdi_text)
    result = subprocess.run([str(COMPARE), "compare", str(work / "cases.txt"), str(gdi)],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    return result.returncode, summary_of(result.stdout.decode())


def test_comparison_sees_extents_trimmed_to_another_screen(compared, tmp_path):
    work, result = compared
    assert result.returncode == 0
    text = (work / "gdi.txt").read_text()
    screen = re.match(r"screen (\d+) (\d+) (\d+) (\d+)\n", text)
    assert screen
    # One millimetre less across: the large clients' viewports trim differently.
    w, h, wmm, hmm = (int(v) for v in screen.groups())
    code, s = compare_again(work, "screen %d %d %d %d\n" % (w, h, wmm - 1, hmm) +
                            text[screen.end():], tmp_path)
    assert code == 1
    assert s["extents-differ"] > 0 and s["checks-differ"] > 0
    assert s["checks-differ-where-extents-agree"] == 0


def test_comparison_sees_one_picture_that_differs(compared, tmp_path):
    work, result = compared
    assert result.returncode == 0
    lines = (work / "gdi.txt").read_text().splitlines(keepends=True)
    k = next(i for i, l in enumerate(lines) if l.startswith("k ") and l.split()[3] != "0")
    fields = lines[k].split()
    fields[3] = str(int(fields[3]) + 1)  # one lit pixel more
    lines[k] = " ".join(fields) + "\n"
    code, s = compare_again(work, "".join(lines), tmp_path)
    assert code == 1
    assert s["checks-differ"] == 1 and s["extents-differ"] == 0
