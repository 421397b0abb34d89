"""The layering check: the tree passes it, and each kind of include against
the layers, added to a copy of the tree, makes it fail naming the line."""

import os
import shutil
import subprocess
import sys

import pytest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "check-layers.py")
FOLDERS = ["core", "game", "render", "resources", "app", "shell", "win32", "sdl", "web", "sim",
           "tools"]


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
    ("game/text.cpp", '#include "sdl/files.h"', "the native program"),
    ("render/colors.cpp", '#include "app/settings.h"', "app/settings.h"),
    ("render/colors.h", '#include "shell/session/clock.h"', "shell/session/clock.h"),
    ("render/status_cells.cpp", '#include "web/canvas.h"', "the page"),
    ("app/settings.cpp", '#include "sim/sim_run.h"', "the headless runner"),
    ("app/settings.cpp", '#include "shell/session/session.h"', "shell/session/session.h"),
    # A portable file never reaches into a frontend, whichever.
    ("shell/session/clock.cpp", '#include "win32/main.h"', "the Windows program"),
    ("shell/session/frames.cpp", '#include "sdl/files.h"', "the native program"),
    ("app/commands.cpp", '#include "web/page.h"', "the page"),
    ("shell/picture/sys_raster.h", '#include "../../win32/palette.h"', "win32/palette.h"),
    # The frontends stand side by side, never on each other.
    ("sdl/main.cpp", '#include "web/page.h"', "beside it"),
    ("web/main.cpp", '#include "sdl/files.h"', "beside it"),
    ("win32/window.cpp", '#include "shell/../sdl/files.h"', "beside it"),
    ("sim/main.cpp", '#include "win32/main.h"', "beside it"),
    ("sdl/main.cpp", '#include "sim/sim_options.h"', "beside it"),
    # The tools stand on everything, and nothing stands on them.
    ("sim/sim_run.cpp", '#include "tools/bench/field.h"', "tools/bench/field.h"),
    ("win32/main.cpp", '#include "tools/bench/field.h"', "tools/bench/field.h"),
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


PLATFORM = [
    ("core/motion.cpp", "<windows.h>"),
    ("game/ship.h", "<windows.h>"),
    ("render/colors.cpp", "<Windows.h>"),
    ("app/placement.cpp", "<winuser.h>"),
    ("shell/session/clock.cpp", "<windows.h>"),
    ("shell/session/frames.cpp", "<SDL.h>"),
    ("shell/picture/sys_raster.cpp", '"SDL2/SDL_video.h"'),
    ("app/settings.cpp", "<emscripten.h>"),
    ("shell/session/keymap.cpp", "<emscripten/html5.h>"),
    ("render/status_cells.cpp", "<X11/Xlib.h>"),
]


@pytest.mark.parametrize("source,header", PLATFORM, ids=[p[0] + ":" + p[1] for p in PLATFORM])
def test_a_portable_file_never_includes_a_platform_header(tree, source, header):
    add_line(str(tree / source), "#include " + header)
    result = check(str(tree))
    assert result.returncode == 1
    lines = result.stdout.splitlines()
    assert len(lines) == 1, result.stdout
    assert lines[0].startswith(source + ":1: a portable file ")
    assert lines[0].endswith("includes " + header)


# A portable file includes only the standard headers by <>, whatever else
# a header is called, and no file includes through a macro.
HOLES = [
    ("game/text.cpp", "#include <sdl/files.h>", "a header of the native program by <>"),
    ("core/motion.cpp", "#include <core/trig.h>", "a header of core by <>"),
    ("shell/loop/loop.cpp", "#include KRAVOLT_EXTRA_HEADER", "through a macro"),
    ("sdl/main.cpp", "#include SDL_HEADER // chosen at build time", "through a macro"),
    ("render/colors.cpp", "#include <windowsx.h>",
     "a portable file (render) includes <windowsx.h>"),
    ("shell/picture/sys_raster.cpp", "#include <GL/gl.h>",
     "a portable file (shell/picture) includes <GL/gl.h>"),
    ("shell/session/frames.cpp", "#include <unistd.h>",
     "a portable file (shell/session) includes <unistd.h>"),
    ("app/settings.cpp", '#include "sys/stat.h"', 'a portable file (app) includes "sys/stat.h"'),
    # The shell's folders are floors too.
    ("shell/loop/loop.cpp", '#include "shell/session/session.h"', "shell/session above it"),
    ("shell/formats/replay.cpp", '#include "shell/loop/loop.h"', "shell/loop above it"),
    ("shell/picture/stroke_text.cpp", '#include "shell/formats/replay.h"',
     "shell/formats beside it"),
    ("shell/formats/state_line.cpp", '#include "shell/picture/sys_raster.h"',
     "shell/picture beside it"),
    # A frontend's header by <> is still its header.
    ("web/main.cpp", "#include <sdl/files.h>", "the native program beside it"),
]


@pytest.mark.parametrize("source,line,shown", HOLES, ids=[h[0] + ":" + h[1] for h in HOLES])
def test_an_include_the_allow_list_does_not_hold_fails(tree, source, line, shown):
    add_line(str(tree / source), line)
    result = check(str(tree))
    assert result.returncode == 1
    lines = result.stdout.splitlines()
    assert len(lines) == 1, result.stdout
    assert lines[0].startswith(source + ":1: ")
    assert shown in lines[0]


# A source file in a folder the check gives no floor.
OUTSIDE = ["extra/thing.cpp", "thing.cpp", "shell/thing.h", "shell/misc/thing.cpp", "cmake/probe.c"]


@pytest.mark.parametrize("source", OUTSIDE)
def test_a_source_file_outside_the_floors_fails(tree, source):
    (tree / source).parent.mkdir(parents=True, exist_ok=True)
    (tree / source).write_text("int thing;\n", encoding="utf-8")
    result = check(str(tree))
    assert result.returncode == 1
    assert result.stdout.splitlines() == [
        source + ": a source file outside the floors (give its folder a floor in "
        "scripts/check-layers.py)"]


# The board server is a frontend: the system's and libraries' headers, and
# the floors below it, but never another frontend.
BOARD = [
    ("#include <httplib.h>\n#include <sqlite3.h>\n#include \"shell/formats/replay.h\"\n", None),
    ("#include \"sdl/files.h\"\n", "board/server.cpp:1: the board server includes sdl/files.h, "
                                 "a header of the native program beside it"),
    ("#include \"sim/sim_run.h\"\n", "board/server.cpp:1: the board server includes sim/sim_run.h, "
                                   "a header of the headless runner beside it"),
]


@pytest.mark.parametrize("text,problem", BOARD, ids=["system and below", "sdl", "sim"])
def test_the_board_server_stands_beside_the_frontends(tree, text, problem):
    (tree / "board").mkdir()
    (tree / "board" / "server.cpp").write_text(text, encoding="utf-8")
    result = check(str(tree))
    assert result.stdout.splitlines() == ([problem] if problem else [])
    assert result.returncode == (1 if problem else 0)


# No circle between the shell's files, however far round; a header and its
# source count as one file.
CIRCLES = [
    ("shell/formats/replay.h", '#include "shell/formats/best_table.h"',
     "shell/formats/best_table -> shell/formats/replay -> shell/formats/best_table"),
    ("shell/session/session.h", '#include "shell/session/best_games.h"',
     "shell/session/best_games -> shell/session/session -> shell/session/best_games"),
    ("shell/formats/key_script.h", '#include "shell/formats/best_table.h"',
     "shell/formats/best_table -> shell/formats/replay -> shell/formats/key_script"
     " -> shell/formats/best_table"),
]


@pytest.mark.parametrize("source,line,path", CIRCLES, ids=[c[0] for c in CIRCLES])
def test_a_circle_between_files_fails(tree, source, line, path):
    add_line(str(tree / source), line)
    result = check(str(tree))
    assert result.returncode == 1
    assert result.stdout.splitlines() == [
        path.split(" -> ")[0] + ": a circle of includes between files: " + path]


GOOD = [
    ("game/ship.cpp", '#include "core/trig.h"'),
    ("render/colors.cpp", '#include "game/state.h"'),
    ("render/colors.cpp", '#include "resources/resource.h"'),
    ("app/commands.cpp", '#include "render/colors.h"'),
    ("shell/session/frames.cpp", '#include "app/settings.h"'),
    ("sim/main.cpp", '#include "app/settings.h"'),
    ("sim/main.cpp", '#include "shell/loop/loop.h"'),
    ("sdl/main.cpp", '#include "shell/session/session.h"'),
    ("web/main.cpp", "#include <emscripten.h>"),
    ("sdl/main.cpp", "#include <SDL.h>"),
    ("win32/palette.cpp", "#include <windows.h>"),
    ("win32/window.cpp", '#include "app/commands.h"'),
    ("tools/gdi_bench/gdi_bench.cpp", '#include "win32/main.h"'),
    ("tools/bench/bench.cpp", '#include "sim/sim_options.h"'),
    # Frontends may include the system's headers; portable files the standard ones.
    ("sdl/main.cpp", "#include <unistd.h>"),
    ("sim/main.cpp", "#include <sys/stat.h>"),
    ("core/motion.cpp", "#include <cstdint>"),
    ("shell/session/view.cpp", "#include <algorithm>"),
    # The shell's floors stand on each other in order.
    ("shell/loop/loop.cpp", '#include "shell/formats/replay.h"'),
    ("shell/session/frames.cpp", '#include "shell/loop/loop.h"'),
    ("shell/session/frames.cpp", '#include "shell/picture/stroke_text.h"'),
    # A folder of our own whose name a platform's header shares.
    ("shell/session/frames.cpp", '#include "shell/session/window.h"'),
]


@pytest.mark.parametrize("source,line", GOOD, ids=[g[0] + ":" + g[1].split()[1] for g in GOOD])
def test_an_include_from_the_same_layer_or_below_passes(tree, source, line):
    add_line(str(tree / source), line)
    result = check(str(tree))
    assert result.returncode == 0, result.stdout
