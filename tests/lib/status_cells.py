"""The status cells read from a screenshot: the committed cell bitmaps,
matched pixel for pixel, and the values a status line shows. The Windows
program's caption band and the native program's strip show the same
cells."""

import re
from pathlib import Path

from PIL import Image

from waiting import E2EError

REPO_ROOT = Path(__file__).resolve().parents[2]

# Status cell codes, the ids of the cell bitmaps.
CELL_BLANK = 50
CELL_BOMB = 51
CELL_LEVEL = 52
CELL_LIFE = 53
CELL_DIGIT_0 = 54
CELL_MORE = 64
CELL_SCORE = 65
CELL_SHIELD = 66
CELL_SIZE = 67
CELL_MINUS = 68
CELL_PLUS = 69
CELL_NAMES = {
    CELL_BLANK: "CELL_BLANK", CELL_BOMB: "CELL_BOMB", CELL_LEVEL: "CELL_LEVEL",
    CELL_LIFE: "CELL_LIFE", CELL_MORE: "CELL_MORE", CELL_SCORE: "CELL_SCORE",
    CELL_SHIELD: "CELL_SHIELD", CELL_SIZE: "CELL_SIZE", CELL_MINUS: "CELL_MINUS",
    CELL_PLUS: "CELL_PLUS",
}
for _d in range(10):
    CELL_NAMES[CELL_DIGIT_0 + _d] = "CELL_DIGIT_%d" % _d

STATUS_BAND_ROWS = 48  # the caption band lies within the window's top rows


def expected_cells(level=1, size=0, score=0, lives=3, shields=3, bombs=3):
    """The status line's cells, left to right, for the values given."""
    def digits(n, width):
        return [CELL_DIGIT_0 + int(c) for c in "%0*d" % (width, n)]

    def group(code, n):
        if n <= 5:
            return [code] * n + [CELL_BLANK] * (5 - n)
        return [code] * 4 + [CELL_MORE]
    sign = CELL_MINUS if size < 0 else CELL_PLUS if size > 0 else CELL_BLANK
    return ([CELL_LEVEL] + digits(level, 2) + [CELL_BLANK, CELL_SIZE, sign,
                                                CELL_DIGIT_0 + abs(size), CELL_BLANK,
                                                CELL_SCORE]
            + digits(score, 7) + [CELL_BLANK] + group(CELL_LIFE, lives)
            + group(CELL_SHIELD, shields) + group(CELL_BOMB, bombs))


def parse_status(codes):
    """The values a status line shows: level, size, score, lives, shields and
    bombs (6 standing for "more than five"); None when the cells do not form
    a status line."""
    digit = lambda c: CELL_DIGIT_0 <= c <= CELL_DIGIT_0 + 9
    i = 0

    def take(code):
        nonlocal i
        if i >= len(codes) or codes[i] != code:
            raise ValueError
        i += 1

    def number(least):
        nonlocal i
        start = i
        while i < len(codes) and digit(codes[i]):
            i += 1
        if i - start < least:
            raise ValueError
        return int("".join(str(c - CELL_DIGIT_0) for c in codes[start:i]))

    def group(code):
        nonlocal i
        cells = codes[i:i + 5]
        i += 5
        if len(cells) != 5:
            raise ValueError
        if cells == [code] * 4 + [CELL_MORE]:
            return 6
        n = 0
        while n < 5 and cells[n] == code:
            n += 1
        if cells[n:] != [CELL_BLANK] * (5 - n):
            raise ValueError
        return n
    try:
        take(CELL_LEVEL)
        level = number(2)
        take(CELL_BLANK)
        take(CELL_SIZE)
        if i >= len(codes):
            raise ValueError
        sign = {CELL_MINUS: -1, CELL_PLUS: 1, CELL_BLANK: 0}.get(codes[i])
        if sign is None:
            raise ValueError
        i += 1
        if i >= len(codes) or not digit(codes[i]):
            raise ValueError
        size = sign * (codes[i] - CELL_DIGIT_0)
        i += 1
        if sign != 0 and size == 0 or sign == 0 and size != 0:
            raise ValueError
        take(CELL_BLANK)
        take(CELL_SCORE)
        score = number(7)
        take(CELL_BLANK)
        lives = group(CELL_LIFE)
        shields = group(CELL_SHIELD)
        bombs = group(CELL_BOMB)
    except ValueError:
        return None
    return {"level": level, "size": size, "score": score, "lives": lives,
            "shields": shields, "bombs": bombs}


def describe(codes):
    return "[" + ", ".join(CELL_NAMES.get(c, str(c)) for c in codes) + "]"


def _resource_bitmaps(resources, kind="BITMAP"):
    """Bitmap (or icon) id -> file, from the resource scripts; names resolved
    through #defines or the cell names."""
    defines = {name: code for code, name in CELL_NAMES.items()}
    for header in list(resources.glob("*.h")) + list(resources.glob("*.rc")):
        for m in re.finditer(r"^\s*#\s*define\s+(\w+)\s+\(?\s*(\d+)\s*\)?", header.read_text(
                errors="replace"), re.M):
            defines[m.group(1)] = int(m.group(2))
    found = {}
    for script in resources.glob("*.rc"):
        for m in re.finditer(r'^\s*(\w+)\s+' + kind + r'\b[^"\n]*"([^"]+)"', script.read_text(
                errors="replace"), re.M):
            ident, file = m.group(1), m.group(2).replace("\\\\", "/").replace("\\", "/")
            code = int(ident) if ident.isdigit() else defines.get(ident)
            if code is not None:
                found[code] = script.parent / file
    return found


class CellSet:
    """The committed status-cell bitmaps, for exact matching on screen."""

    def __init__(self, resources=REPO_ROOT / "resources"):
        self.files = _resource_bitmaps(resources)
        missing = [c for c in range(50, 70) if c not in self.files]
        if missing:
            raise E2EError("no bitmap in the resource script for cell ids %s" % missing)
        self.images = {}
        self.by_pixels = {}
        for code in range(50, 70):
            image = Image.open(self.files[code]).convert("RGB")
            if image.size != (16, 16):
                raise E2EError("cell %d is %dx%d, not 16x16" % (code, *image.size))
            self.images[code] = image
            twin = self.by_pixels.setdefault(image.tobytes(), code)
            if twin != code:
                raise E2EError("cells %d and %d look the same: the screen cannot tell them "
                               "apart" % (twin, code))

    def icon(self, resource_id, size=(32, 32)):
        """Icon group `resource_id` of the program at `size`, its most
        colourful image, as RGBA."""
        files = _resource_bitmaps(REPO_ROOT / "resources", "ICON")
        if resource_id not in files:
            raise E2EError("no icon %d in the resource script" % resource_id)
        image = Image.open(files[resource_id])
        image.size = size
        return image.convert("RGBA")

    def picture(self, resource_id):
        """Any bitmap resource of the program, as RGB (the caption pictures)."""
        if resource_id not in self.files:
            raise E2EError("no bitmap %d in the resource script" % resource_id)
        return Image.open(self.files[resource_id]).convert("RGB")

    def find(self, image, code, rows=STATUS_BAND_ROWS):
        """Every (x, y) where bitmap `code` appears exactly within the top rows."""
        return find_picture(image, self.images[code], rows)

    def read(self, image):
        """The status cells on a window image: from the LEVEL cell rightwards,
        as long as 16x16 blocks match a cell bitmap exactly."""
        places = self.find(image, CELL_LEVEL)
        if len(places) != 1:
            return []
        x, y = places[0]
        codes = []
        while x + 16 <= image.width:
            code = self.by_pixels.get(image.crop((x, y, x + 16, y + 16)).tobytes())
            if code is None:
                break
            codes.append(code)
            x += 16
        return codes


def find_picture(image, picture, rows=None):
    """Every (x, y) where picture appears pixel for pixel in image, its top
    edge within the first `rows` rows when given."""
    pw, ph = picture.size
    data = picture.tobytes()
    prow = [data[r * pw * 3:(r + 1) * pw * 3] for r in range(ph)]
    # anchor on the most varied row, so that plain rows do not match everywhere
    anchor = max(range(ph), key=lambda r: len(set(prow[r][i:i + 3]
                                                  for i in range(0, pw * 3, 3))))
    last_top = (image.height if rows is None else min(rows, image.height)) - 1
    last_top = min(last_top, image.height - ph)
    stride = image.width * 3
    raw = image.tobytes()
    hits = []
    for y in range(0, last_top + 1):
        base = (y + anchor) * stride
        line = raw[base:base + stride]
        start = 0
        while True:
            i = line.find(prow[anchor], start)
            if i < 0:
                break
            start = i + 1
            if i % 3 or i + pw * 3 > stride:
                continue
            if all(raw[(y + r) * stride + i:(y + r) * stride + i + pw * 3] == prow[r]
                   for r in range(ph)):
                hits.append((i // 3, y))
    return hits
