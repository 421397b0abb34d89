#!/usr/bin/env python3
"""Fails when a source file includes a header it must not see.

The folders are floors, each standing only on those below it:

    core  <-  game  <-  render, resources  <-  app  <-  shell  <-  the frontends  <-  tools

The frontends stand side by side on the top floor of the game: the Windows
program (win32/), the native SDL program (sdl/), the page (web/) and the
headless runner (sim/). None of them includes another's header.
Everything below them is portable: it never includes windows.h (or another
Windows header), SDL's or Emscripten's headers, or X11's. tests/ may include
anything.

    check-layers.py [ROOT]    ROOT: the tree to check (default: this checkout)

Prints one line per offending include and exits 1; exits 0 when there is none.
"""

import os
import re
import sys

# Folder (the longest that matches a path counts) -> floor.
FLOORS = {
    "core": 0,
    "game": 1,
    "render": 2,
    "resources": 2,  # the resource ids the status cells share with the Windows program
    "app": 3,
    "shell": 4,
    "win32": 5,
    "sdl": 5,
    "web": 5,
    "sim": 5,
    "tools": 6,
}
FRONTEND_FLOOR = 5
FLOOR_NAMES = {0: "core", 1: "game", 2: "render", 3: "app", 4: "shell", 5: "the frontends",
               6: "tools"}
FRONTEND_NAMES = {"win32": "the Windows program", "sdl": "the native program",
                  "web": "the page", "sim": "the headless runner"}
SOURCE_ENDINGS = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
# Headers of a window system or a platform, which no portable file includes.
PLATFORM_HEADER = re.compile(r"^((?i:(windows|windef|winbase|winuser|wingdi|winreg|winnt|winsock2?|mmsystem|commctrl|shellapi)\.h)|SDL2?/.*|SDL[_.].*|emscripten[/.].*"
                             r"|X11/.*)$")


def folder_of(relative_path):
    """The folder of FLOORS that holds the path, or None."""
    path = relative_path.replace(os.sep, "/")
    best = None
    for folder in FLOORS:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def included_folder(source, target):
    """The folder of a quoted include: from the root, or else beside the file."""
    if not target.startswith("."):
        normal = os.path.normpath(target).replace(os.sep, "/")
        from_root = folder_of(normal)
        if from_root is not None:
            return from_root, normal
    beside = os.path.normpath(os.path.join(os.path.dirname(source), target)).replace(os.sep, "/")
    if beside.startswith(".."):
        return None, target
    return folder_of(beside), beside


def check_file(root, source):
    folder = folder_of(source)
    floor = FLOORS[folder]
    problems = []
    with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.groups()
            if PLATFORM_HEADER.match(target):
                if floor < FRONTEND_FLOOR:
                    problems.append("%s:%d: a portable file (%s) includes %s%s%s"
                                    % (source, number, FLOOR_NAMES[floor], kind, target,
                                       ">" if kind == "<" else '"'))
                continue
            if kind == "<":
                continue
            target_folder, shown = included_folder(source, target)
            if target_folder is None or target_folder == folder:
                continue
            target_floor = FLOORS[target_folder]
            if target_floor > floor:
                problems.append("%s:%d: %s includes %s, a header of %s above it"
                                % (source, number, FLOOR_NAMES[floor], shown,
                                   FRONTEND_NAMES.get(target_folder, FLOOR_NAMES[target_floor])))
            elif target_floor == floor == FRONTEND_FLOOR:
                problems.append("%s:%d: %s includes %s, a header of %s beside it"
                                % (source, number, FRONTEND_NAMES[folder], shown,
                                   FRONTEND_NAMES[target_folder]))
    return problems


def sources(root):
    seen = set()
    for top in sorted({f.split("/")[0] for f in FLOORS}):
        base = os.path.join(root, top)
        for folder, dirs, files in os.walk(base):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                    if path not in seen:
                        seen.add(path)
                        yield path


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    problems = []
    for source in sources(root):
        problems.extend(check_file(root, source))
    for p in problems:
        print(p)
    if problems:
        print("check-layers: %d include(s) against the layers" % len(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
