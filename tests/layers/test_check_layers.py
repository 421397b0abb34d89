"""The layering check: the tree passes it, and each kind of include against
the layers, added to a copy of the tree, makes it fail naming the line."""

import os
import shutil
import subprocess
import sys

import pytest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "check-layers.py")
FOLDERS = ["core", "game", "render", "resources", "app", "tools"]


def check(root):
    return subprocess.run([sys.executable, SCRIPT, root], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True, check=False)


@pytest.fixture
def tree(tmp_path):
    for folder in FOLDERS:
        shutil.copytree(os.path.join(ROOT, folder), str(tmp_path / folder),
                        ignore=shutil.ignore_patterns("*.bmp", "*.ico"))
    return tmp_path


def add_line(path, line):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    with open(path, "w", encoding="utf-8") as f:
        f.write(line + "\n" + text)


def test_the_tree_keeps_its_layers():
    result = check(ROOT)
    assert result.returncode == 0, result.stdout + result.stderr
    assert result.stdout == ""


def test_the_copy_passes_before_any_change(tree):
    result = check(str(tree))
    assert result.returncode == 0, result.stdout + result.stderr


BAD = [
    ("core/entity.cpp", '#include "game/state.h"', "game/state.h"),
    ("core/motion.h", '#include "render/colors.h"', "render/colors.h"),
    ("core/trig.cpp", '#include "resources/resource.h"', "resources/resource.h"),
    ("game/ship.cpp", '#include "render/colors.h"', "render/colors.h"),
    ("game/flow.cpp", '#include "app/settings.h"', "app/settings.h"),
    ("game/ship.cpp", '#include "../render/colors.h"', "render/colors.h"),
    ("game/text.cpp", '#include "sdl/keymap.h"', "sdl/keymap.h"),
    ("render/colors.cpp", '#include "app/settings.h"', "app/settings.h"),
    ("render/colors.h", '#include "shell/clock.h"', "shell/clock.h"),
    ("render/status_cells.cpp", '#include "web/canvas.h"', "web/canvas.h"),
    ("app/settings.cpp", '#include "tools/sim/sim_run.h"', "tools/sim/sim_run.h"),
]


@pytest.mark.parametrize("source,line,shown", BAD, ids=[b[0] + ":" + b[2] for b in BAD])
def test_an_include_from_a_layer_above_fails(tree, source, line, shown):
    add_line(str(tree / source), line)
    result = check(str(tree))
    assert result.returncode == 1
    lines = result.stdout.splitlines()
    assert len(lines) == 1, result.stdout
    assert lines[0].startswith(source + ":1: ")
    assert shown in lines[0]


@pytest.mark.parametrize("source", ["core/motion.cpp", "game/ship.h"])
def test_the_simulation_never_includes_windows_h(tree, source):
    add_line(str(tree / source), "#include <windows.h>")
    result = check(str(tree))
    assert result.returncode == 1
    assert result.stdout == source + ":1: the simulation includes <windows.h>\n"


GOOD = [
    ("game/ship.cpp", '#include "core/trig.h"'),
    ("render/colors.cpp", '#include "game/state.h"'),
    ("render/colors.cpp", '#include "resources/resource.h"'),
    ("app/commands.cpp", '#include "render/colors.h"'),
    ("tools/sim/main.cpp", '#include "app/settings.h"'),
    ("render/palette.cpp", "#include <windows.h>"),
]


@pytest.mark.parametrize("source,line", GOOD, ids=[g[0] + ":" + g[1].split()[1] for g in GOOD])
def test_an_include_from_the_same_layer_or_below_passes(tree, source, line):
    add_line(str(tree / source), line)
    result = check(str(tree))
    assert result.returncode == 0, result.stdout
