#!/usr/bin/python3
"""Turns the text pixel art of resources/art into the BMP and ICO files the
resource script embeds, and the PNG icons of the desktop and the page
(resources/generated).

Every art file names what it makes and draws it one character per pixel:

    # comment lines
    bitmap <id>                 or   icon <id> <png|bmp>
    color <char> <r> <g> <b>    (optional, beside the shared legend.txt)
    png <size> ...              (icons only, optional) also <name>_<size>.png
                                for each size: the largest square picture
                                whose side divides it, scaled up by that
                                whole factor, each pixel a block
    image <w>x<h> <depth>       then h rows of w characters; an icon has
                                one image block per picture it holds

depth is "16" (the sixteen legend colours, palette image), "mono" (black
and white only), "rgb" (true colour) or "rgba" (true colour, "_" is
transparent). Bitmaps are written as <name>.bmp, icons as <name>.ico, where
<name> is the art file's name. The output is the same bytes on every run.

Run with the Debian Python that has Pillow:
    /usr/bin/python3 tools/make_resources.py [--out DIR]
"""

import argparse
import io
import os
import sys

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ART_DIR = os.path.join(ROOT, "resources", "art")
OUT_DIR = os.path.join(ROOT, "resources", "generated")
LEGEND_FILE = "legend.txt"
TRANSPARENT = "_"
DEPTHS = ("16", "mono", "rgb", "rgba")


class ArtError(Exception):
    pass


class Picture:
    def __init__(self, name):
        self.name = name
        self.kind = None  # "bitmap" or "icon"
        self.resource_id = None
        self.icon_format = None  # "png" or "bmp"
        self.colors = {}  # the file's own additions to the legend
        self.png_sizes = []  # the sides of the PNG copies, in file order
        self.images = []  # (width, height, depth, rows)


def parse_colors(text, where):
    """The legend: character -> (r, g, b), in file order."""
    colors = {}
    for number, line in enumerate(text.splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        parse_color_line(line, colors, "%s:%d" % (where, number))
    return colors


def parse_color_line(line, colors, where):
    parts = line.split()
    if len(parts) != 5 or parts[0] != "color" or len(parts[1]) != 1:
        raise ArtError("%s: expected 'color <char> <r> <g> <b>'" % where)
    char = parts[1]
    if char == TRANSPARENT or char in colors:
        raise ArtError("%s: colour %r given twice or reserved" % (where, char))
    try:
        rgb = tuple(int(p) for p in parts[2:])
    except ValueError:
        raise ArtError("%s: colour components must be numbers" % where) from None
    if any(c < 0 or c > 255 for c in rgb):
        raise ArtError("%s: colour components must be 0..255" % where)
    colors[char] = rgb


def parse_picture(name, text, legend):
    pic = Picture(name)
    lines = text.splitlines()
    i = 0
    while i < len(lines):
        line = lines[i]
        where = "%s:%d" % (name, i + 1)
        i += 1
        if not line.strip() or line.startswith("#"):
            continue
        parts = line.split()
        if parts[0] in ("bitmap", "icon"):
            if pic.kind:
                raise ArtError("%s: a second kind line" % where)
            pic.kind = parts[0]
            wanted = 2 if pic.kind == "bitmap" else 3
            if len(parts) != wanted or not parts[1].isdigit():
                raise ArtError("%s: expected 'bitmap <id>' or 'icon <id> <png|bmp>'" % where)
            pic.resource_id = int(parts[1])
            if pic.kind == "icon":
                if parts[2] not in ("png", "bmp"):
                    raise ArtError("%s: an icon is stored as png or bmp" % where)
                pic.icon_format = parts[2]
        elif parts[0] == "png":
            if len(parts) < 2 or not all(p.isdigit() and int(p) > 0 for p in parts[1:]):
                raise ArtError("%s: expected 'png <size> ...'" % where)
            pic.png_sizes.extend(int(p) for p in parts[1:])
        elif parts[0] == "color":
            if len(parts) > 1 and parts[1] in legend:
                raise ArtError("%s: colour %r is already in the legend" % (where, parts[1]))
            parse_color_line(line, pic.colors, where)
        elif parts[0] == "image":
            if len(parts) != 3 or "x" not in parts[1] or parts[2] not in DEPTHS:
                raise ArtError("%s: expected 'image <w>x<h> <%s>'" % (where, "|".join(DEPTHS)))
            try:
                width, height = (int(n) for n in parts[1].split("x"))
            except ValueError:
                raise ArtError("%s: bad image size %r" % (where, parts[1])) from None
            if width <= 0 or height <= 0:
                raise ArtError("%s: bad image size %r" % (where, parts[1]))
            rows = lines[i:i + height]
            if len(rows) != height:
                raise ArtError("%s: %d rows expected, the file ends first" % (where, height))
            for n, row in enumerate(rows):
                if len(row) != width:
                    raise ArtError("%s:%d: row of %d pixels, %d expected"
                                   % (name, i + n + 1, len(row), width))
            i += height
            pic.images.append((width, height, parts[2], rows))
        else:
            raise ArtError("%s: unknown line %r" % (where, line))
    if not pic.kind:
        raise ArtError("%s: no 'bitmap' or 'icon' line" % name)
    if not pic.images:
        raise ArtError("%s: no image" % name)
    if pic.kind == "bitmap" and len(pic.images) != 1:
        raise ArtError("%s: a bitmap holds exactly one image" % name)
    if pic.png_sizes and pic.kind != "icon":
        raise ArtError("%s: only an icon has PNG copies" % name)
    if len(set(pic.png_sizes)) != len(pic.png_sizes):
        raise ArtError("%s: a PNG size given twice" % name)
    return pic


def render_image(pic, image, legend):
    width, height, depth, rows = image
    colors = dict(legend)
    colors.update(pic.colors)
    allowed = set(colors)
    if depth == "rgba":
        allowed.add(TRANSPARENT)
    if depth == "mono":
        allowed = {c for c, rgb in colors.items() if rgb in ((0, 0, 0), (255, 255, 255))}
    for y, row in enumerate(rows):
        for x, char in enumerate(row):
            if char not in allowed:
                raise ArtError("%s: pixel (%d, %d) %r is not allowed in a %s image"
                               % (pic.name, x, y, char, depth))

    if depth == "16":
        order = list(colors)
        if len(order) > 16:
            raise ArtError("%s: a 16-colour image with %d colours" % (pic.name, len(order)))
        im = Image.new("P", (width, height))
        flat = []
        for char in order:
            flat.extend(colors[char])
        im.putpalette(flat)
        index = {char: n for n, char in enumerate(order)}
        im.putdata([index[char] for row in rows for char in row])
        return im
    if depth == "mono":
        im = Image.new("1", (width, height))
        im.putdata([255 if colors[char] == (255, 255, 255) else 0 for row in rows for char in row])
        return im
    if depth == "rgb":
        im = Image.new("RGB", (width, height))
        im.putdata([colors[char] for row in rows for char in row])
        return im
    im = Image.new("RGBA", (width, height))
    im.putdata([(0, 0, 0, 0) if char == TRANSPARENT else colors[char] + (255,)
                for row in rows for char in row])
    return im


def encode_picture(pic, legend):
    """The file name and bytes of one picture."""
    images = [render_image(pic, image, legend) for image in pic.images]
    out = io.BytesIO()
    if pic.kind == "bitmap":
        images[0].save(out, format="BMP")
        return pic.name + ".bmp", out.getvalue()

    # The writer takes its largest image first and finds the others by size
    # (and, in BMP form, by depth).
    largest = max(range(len(images)), key=lambda n: images[n].size[0] * images[n].size[1])
    first = images[largest]
    rest = images[:largest] + images[largest + 1:]
    sizes = sorted({im.size for im in images})
    seen = set()
    for im, (_, _, depth, _) in zip(images, pic.images):
        key = (im.size, depth if pic.icon_format == "bmp" else None)
        if key in seen:
            raise ArtError("%s: two images of the same size%s"
                           % (pic.name, " and depth" if pic.icon_format == "bmp" else ""))
        seen.add(key)
        # A BMP image narrower than 32 pixels gets a short AND mask from
        # the writer; PNG images have none.
        if pic.icon_format == "bmp" and im.size[0] % 32 != 0:
            raise ArtError("%s: BMP icon images must be a multiple of 32 wide" % pic.name)
    options = {"format": "ICO", "sizes": sizes, "append_images": rest}
    if pic.icon_format == "bmp":
        options["bitmap_format"] = "bmp"
    first.save(out, **options)
    return pic.name + ".ico", out.getvalue()


def encode_pngs(pic, legend):
    """The file names and bytes of an icon's PNG copies: (name, bytes) each."""
    squares = sorted(((image[0], n) for n, image in enumerate(pic.images)
                      if image[0] == image[1]), reverse=True)
    files = []
    for size in pic.png_sizes:
        source = next((n for side, n in squares if size % side == 0), None)
        if source is None:
            raise ArtError("%s: no square picture whose side divides %d" % (pic.name, size))
        im = render_image(pic, pic.images[source], legend)
        # Whole blocks, no blending: the art's pixels stay sharp.
        im = im.resize((size, size), Image.NEAREST)
        out = io.BytesIO()
        im.save(out, format="PNG")
        files.append(("%s_%d.png" % (pic.name, size), out.getvalue()))
    return files


def load_all(art_dir=ART_DIR):
    with open(os.path.join(art_dir, LEGEND_FILE), encoding="ascii") as f:
        legend = parse_colors(f.read(), LEGEND_FILE)
    pictures = []
    for file_name in sorted(os.listdir(art_dir)):
        if not file_name.endswith(".txt") or file_name == LEGEND_FILE:
            continue
        with open(os.path.join(art_dir, file_name), encoding="ascii") as f:
            pictures.append(parse_picture(file_name[:-4], f.read(), legend))
    ids = {}
    for pic in pictures:
        if pic.resource_id in ids:
            raise ArtError("%s and %s both claim id %d"
                           % (ids[pic.resource_id], pic.name, pic.resource_id))
        ids[pic.resource_id] = pic.name
    return legend, pictures


def make_all(out_dir=OUT_DIR, art_dir=ART_DIR):
    """Writes every picture into out_dir; returns the file names written."""
    legend, pictures = load_all(art_dir)
    os.makedirs(out_dir, exist_ok=True)
    written = []
    for pic in pictures:
        for file_name, data in [encode_picture(pic, legend)] + encode_pngs(pic, legend):
            with open(os.path.join(out_dir, file_name), "wb") as f:
                f.write(data)
            written.append(file_name)
    return written


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=OUT_DIR, help="where the BMP, ICO and PNG files go")
    args = parser.parse_args(argv)
    try:
        written = make_all(args.out)
    except ArtError as e:
        print("make_resources: %s" % e, file=sys.stderr)
        return 1
    print("make_resources: %d files in %s" % (len(written), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
