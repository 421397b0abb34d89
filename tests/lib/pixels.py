"""What the game's pictures show on a screenshot: the palette's colours, the
rising title, the ship's shots, a picture or icon in its place. The
Windows program and the native one draw the same pixels."""

from collections import Counter

# Palette defaults as they reach a 24-bit screen.
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
YELLOW = (255, 255, 0)
CYAN = (0, 255, 255)
DK_CYAN = (0, 128, 128)
DK_BLUE = (0, 0, 128)


def picture_at(image, picture, x, y):
    """Whether picture shows pixel for pixel with its top left corner at
    (x, y) of image, judged on the part that lies within the image (a
    maximised window reaches past the screen's edges)."""
    left, top = max(x, 0), max(y, 0)
    right, bottom = min(x + picture.width, image.width), min(y + picture.height, image.height)
    if (right - left) * 2 < picture.width or (bottom - top) * 2 < picture.height:
        return False
    seen = image.crop((left, top, right, bottom)).tobytes()
    wanted = picture.crop((left - x, top - y, right - x, bottom - y)).tobytes()
    return seen == wanted


def icon_differences(shown, expected):
    """Pixels where two RGBA icons differ: in what is transparent, or in the
    colour of what is not."""
    if shown.size != expected.size:
        return shown.width * shown.height
    return sum(1 for a, b in zip(shown.getdata(), expected.getdata())
               if (a[3] > 127) != (b[3] > 127) or (a[3] > 127 and a[:3] != b[:3]))


def colours(image):
    return Counter(dict((rgb, n) for n, rgb in image.getcolors(maxcolors=1 << 24)))


def count_colours(image, wanted):
    c = colours(image)
    return sum(c[rgb] for rgb in wanted)


def title_visible(image):
    """The title rises in Yellow at a new game; nothing else of the opening
    seconds is drawn in that colour."""
    return count_colours(image, (YELLOW,)) >= 20


SHOT_PIXELS = 8  # a shot is a stroke of two or three pixels
SHOT_COLUMN = 16  # pixels either side of the playfield's middle


def shots_visible(image):
    """Pixels of the shots of the ship at the centre of the playfield,
    facing up as every round starts: they start Cyan and fade through
    DkCyan, and fly up its middle column (within 2 of 256 steps of the
    heading; they die before they reach the edge). A gunship is drawn in
    the same colours, as an outline, and so is the debris it leaves when it
    explodes: only small patches in that column count."""
    width, height = image.size
    middle = width // 2
    data = image.tobytes()
    lit = set()
    for i in range(0, len(data), 3):
        rgb = (data[i], data[i + 1], data[i + 2])
        if rgb == CYAN or rgb == DK_CYAN:
            lit.add((i // 3 % width, i // 3 // width))
    total = 0
    while lit:
        patch, todo, inside = 0, [lit.pop()], True
        while todo:
            x, y = todo.pop()
            patch += 1
            inside = inside and abs(x - middle) <= SHOT_COLUMN
            for nx in (x - 1, x, x + 1):
                for ny in (y - 1, y, y + 1):
                    if (nx, ny) in lit:
                        lit.remove((nx, ny))
                        todo.append((nx, ny))
        if patch <= SHOT_PIXELS and inside:
            total += patch
    return total
