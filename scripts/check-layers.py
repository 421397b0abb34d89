#!/usr/bin/env python3
"""Fails when a source file includes a header it must not see.

The folders are floors, each standing only on those below it:

    core  <-  game  <-  resources  <-  render  <-  app
          <-  shell/formats, shell/picture  <-  shell/loop  <-  shell/session
          <-  the frontends  <-  tools

The frontends stand side by side on the top floor of the game: the Windows
program (win32/), the native SDL program (sdl/), the page (web/), the
headless runner (sim/) and the board server (board/). Folders on one floor
never include each other's headers.

Everything below the frontends is portable: it includes only the C and C++
standard headers (by <>) and, by quoted path, headers of its own floor or
those below. The frontends and the tools may include the system's and the
libraries' headers too. A source file outside the floors (a new folder,
shell/ itself) fails until it is given a floor here; tests/ may include
anything, and build/ is the build's. No two files of shell/ include each
other, however far round (a header and its source count as one file).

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
    "resources": 2,  # the resource ids the status cells share with the Windows program
    "render": 3,
    "app": 4,
    "shell/formats": 5,
    "shell/picture": 5,
    "shell/loop": 6,
    "shell/session": 7,
    "win32": 8,
    "sdl": 8,
    "web": 8,
    "sim": 8,
    "board": 8,
    "tools": 9,
}
FRONTEND_FLOOR = 8
FOLDER_NAMES = {"win32": "the Windows program", "sdl": "the native program", "web": "the page",
                "sim": "the headless runner", "board": "the board server"}
# Top folders that are not floors: the tests may include anything, and the
# build's own tree holds what CMake and the compilers generate.
UNCHECKED = {"tests", "build", "node_modules"}
# Made by the build into a folder on the include path: where it counts as
# lying.
GENERATED = {"shell_cell_data.h": "shell/picture/shell_cell_data.h"}
# The floors whose files may not stand in a circle of includes.
NO_CIRCLES = ("shell",)

SOURCE_ENDINGS = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".inl")
INCLUDE = re.compile(r"^\s*#\s*(?:include|include_next|import)\b\s*(.*)$")

# The C library's headers of C++17, each also as <cname>.
C_HEADERS = """assert complex ctype errno fenv float inttypes iso646 limits locale math setjmp
signal stdalign stdarg stdbool stddef stdint stdio stdlib string tgmath time uchar wchar
wctype""".split()
CPP_HEADERS = """algorithm any array atomic bitset charconv chrono codecvt complex
condition_variable deque exception execution filesystem forward_list fstream functional future
initializer_list iomanip ios iosfwd iostream istream iterator limits list locale map memory
memory_resource mutex new numeric optional ostream queue random ratio regex scoped_allocator set
shared_mutex sstream stack stdexcept streambuf string string_view system_error thread tuple
type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant
vector""".split()
# The headers a portable file may include by <>.
STANDARD_HEADERS = frozenset([h + ".h" for h in C_HEADERS] + ["c" + h for h in C_HEADERS] +
                             CPP_HEADERS)


def folder_of(relative_path):
    """The folder of FLOORS that holds the path, or None."""
    best = None
    for folder in FLOORS:
        if relative_path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def name_of(folder):
    return FOLDER_NAMES.get(folder, folder)


def within(path):
    """The path normalised from the root, or None when it leaves the tree."""
    normal = os.path.normpath(path).replace(os.sep, "/")
    if normal.startswith("../") or normal == ".." or os.path.isabs(normal):
        return None
    return normal


def resolve(root, source, kind, target):
    """The project header an include names, as the compiler looks (a quoted
    one beside the file first, then from the root; <> from the root only),
    or one not there yet whose path from the root (beside the file, for
    "../") lies in a floor's folder; else None."""
    beside = within(os.path.join(os.path.dirname(source), target)) if kind == '"' else None
    from_root = within(target)
    for place in (beside, from_root):
        if place is not None and os.path.isfile(os.path.join(root, place)):
            return place
    if kind == '"' and target in GENERATED:
        return GENERATED[target]
    place = beside if target.startswith(".") else from_root
    if place is not None and folder_of(place) is not None:
        return place
    return None


def parse_include(line):
    """(kind, target) of an include line: kind '<' or '"', or None for a
    macro; None when the line is no include."""
    m = INCLUDE.match(line)
    if not m:
        return None
    rest = m.group(1)
    for opening, closing in (("<", ">"), ('"', '"')):
        end = rest.find(closing, 1)
        if rest.startswith(opening) and end > 0:
            return opening, rest[1:end]
    return None, rest.split("//")[0].strip()


def check_project_include(source, folder, number, shown, target_folder):
    """The problem with an include of a project header of target_folder, or None."""
    floor = FLOORS[folder]
    where = "%s:%d: %s includes %s" % (source, number, name_of(folder), shown)
    if target_folder is None:
        return where + ", a file outside the floors"
    if target_folder == folder:
        return None
    target_floor = FLOORS[target_folder]
    if target_floor > floor:
        return where + ", a header of %s above it" % name_of(target_folder)
    if target_floor == floor:
        return where + ", a header of %s beside it" % name_of(target_folder)
    return None


def check_include(root, source, folder, number, kind, target, edges):
    portable = FLOORS[folder] < FRONTEND_FLOOR
    if kind is None:
        return "%s:%d: an include through a macro (%s), which no check can follow" % (
            source, number, target)
    shown = "%s%s%s" % (kind, target, ">" if kind == "<" else '"')
    found = resolve(root, source, kind, target)
    if found is not None:
        edges.append(found)
        if portable and kind == "<":
            return "%s:%d: a portable file (%s) includes %s, a header of %s by <>" % (
                source, number, folder, shown, name_of(folder_of(found) or "the tree"))
        return check_project_include(source, folder, number, found, folder_of(found))
    # A header of the system or of a library.
    if portable and target not in STANDARD_HEADERS:
        return "%s:%d: a portable file (%s) includes %s" % (source, number, folder, shown)
    return None


def check_file(root, source, graph):
    folder = folder_of(source)
    if folder is None:
        return ["%s: a source file outside the floors (give its folder a floor in "
                "scripts/check-layers.py)" % source]
    problems = []
    edges = []
    with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            include = parse_include(line)
            if include is None:
                continue
            problem = check_include(root, source, folder, number, include[0], include[1], edges)
            if problem:
                problems.append(problem)
    graph[source] = edges
    return problems


def unit_of(path):
    """A header and its source are one file of the graph."""
    return os.path.splitext(path)[0]


def circles(graph):
    """Each circle of includes between the units of NO_CIRCLES, as a path
    from its first unit back to it."""
    units = {}
    for source, targets in graph.items():
        if not source.startswith(tuple(f + "/" for f in NO_CIRCLES)):
            continue
        edges = units.setdefault(unit_of(source), set())
        for t in targets:
            if t.startswith(tuple(f + "/" for f in NO_CIRCLES)) and unit_of(t) != unit_of(source):
                edges.add(unit_of(t))
    found = []
    done = set()
    for start in sorted(units):
        if start in done:
            continue
        path = back_to(units, start)
        if path:
            found.append(path)
            done.update(path)
    return found


def back_to(units, start):
    """The shortest path of includes from start back to start, or None."""
    came_from = {start: None}
    queue = [start]
    for unit in queue:
        for following in sorted(units.get(unit, ())):
            if following == start:
                path = []
                while unit is not None:
                    path.append(unit)
                    unit = came_from[unit]
                return list(reversed(path)) + [start]
            if following not in came_from:
                came_from[following] = unit
                queue.append(following)
    return None


def sources(root):
    for top in sorted(os.listdir(root)):
        base = os.path.join(root, top)
        if top.startswith(".") or top in UNCHECKED:
            continue
        if os.path.isfile(base):
            if top.endswith(SOURCE_ENDINGS):
                yield top
            continue
        for folder, dirs, files in os.walk(base):
            dirs[:] = sorted(d for d in dirs if not d.startswith(".") and d not in UNCHECKED)
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(here, ".."))
    problems = []
    graph = {}
    for source in sources(root):
        problems.extend(check_file(root, source, graph))
    for path in circles(graph):
        problems.append("%s: a circle of includes between files: %s"
                        % (path[0], " -> ".join(path)))
    for p in problems:
        print(p)
    if problems:
        print("check-layers: %d include(s) against the layers" % len(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
