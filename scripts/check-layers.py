#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

The layers stand on each other: core <- game <- render <- the shells (app/,
shell/, sdl/, web/) <- tools. A file may include headers of its own layer and
of the layers below it, never of one above. The simulation (core/, game/)
never includes windows.h. tests/ may include anything.

    check-layers.py [ROOT]    ROOT: the tree to check (default: this checkout)

Prints one line per offending include and exits 1; exits 0 when there is none.
"""

import os
import re
import sys

# resources/ holds the resource ids the painted frame and the shells use.
LAYERS = {
    "core": 0,
    "game": 1,
    "render": 2,
    "resources": 2,
    "app": 3,
    "shell": 3,
    "sdl": 3,
    "web": 3,
    "tools": 4,
}
NAMES = {0: "core", 1: "game", 2: "render", 3: "the shells", 4: "tools"}
SOURCE_ENDINGS = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
SIMULATION_RANK = LAYERS["game"]


def layer_of(relative_path):
    top = relative_path.replace(os.sep, "/").split("/", 1)[0]
    return LAYERS.get(top)


def included_layer(root, source, target):
    """The layer of a quoted include: from the root, or else beside the file."""
    from_root = layer_of(target)
    if from_root is not None and not target.startswith("."):
        return from_root, target
    beside = os.path.normpath(os.path.join(os.path.dirname(source), target))
    if beside.startswith(".."):
        return None, target
    return layer_of(beside), beside.replace(os.sep, "/")


def check_file(root, source):
    rank = layer_of(source)
    problems = []
    with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.groups()
            if kind == "<":
                if rank <= SIMULATION_RANK and target.lower() == "windows.h":
                    problems.append("%s:%d: the simulation includes <windows.h>"
                                    % (source, number))
                continue
            target_rank, shown = included_layer(root, source, target)
            if target_rank is not None and target_rank > rank:
                problems.append("%s:%d: %s includes %s, a header of %s above it"
                                % (source, number, NAMES[rank], shown, NAMES[target_rank]))
    return problems


def sources(root):
    for top in sorted(LAYERS):
        base = os.path.join(root, top)
        for folder, dirs, files in os.walk(base):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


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
