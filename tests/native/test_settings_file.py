"""The settings a player changes in kravolt.ini, as its help tells: edited
while the game is closed, they take effect at the next start (a key
binding, Shift or Ctrl among them, the field size, the frame delay, the
colours, monochrome); deleting the changed lines gives the defaults back.
And the high score shows in the strip right of the status cells."""

import re
from collections import Counter

import status_cells
from state_line import ship
from native_harness import LONG, STARTUP, wait_until

STRIP = 20
GREY = (192, 192, 192)


def background(image):
    """The field's commonest colour."""
    return Counter(image.crop((0, STRIP, image.width, image.height)).getdata()).most_common(1)[0][0]


def hold_until(game, key, test, what):
    game.key_down(key)
    try:
        return game.wait_line(test, LONG, what)
    finally:
        game.key_up(key)


def shots(line):
    return line["lists"]["shot"][0]


def test_an_edited_file_takes_effect_at_the_next_start(game):
    game.write_ini("[Kravolt]\nLicenseRead=dword:1\nFieldSize=3\nDrawDelay=20\n"
                   "[Palette]\nBlack=0,0,96\n[Keys]\nFire=70\nClockwise=17\n")
    game.start()
    found = wait_until(lambda: (lambda s: s if s and s["size"] == 3 else None)(game.status()[0]),
                       STARTUP, "SIZE +3 in the status cells")
    assert found["size"] == 3
    # The background is the palette's Black.
    assert background(game.screenshot("field")) == (0, 0, 96)
    # F fires now, and Ctrl (either one) turns the ship.
    game.wait_line(lambda line: shots(line) == 0, LONG, "no shots in the field")
    hold_until(game, "f", lambda line: shots(line) > 0, "a shot while F is held")
    first = game.last_line()
    hold_until(game, "Control_R", lambda line: ship(line, "spin") != 0 or
               ship(line, "heading") != ship(first, "heading"),
               "the ship turning while Ctrl is held")
    assert game.close() == 0
    replay = game.replay.read_text()
    heading = replay.splitlines()[0]
    assert "--draw-delay 20" in heading and "--field 3" in heading, heading
    # A key held for one frame only (a loaded machine) is a line of one frame.
    assert re.search(r"^\d+(-\d+)? .*Fire", replay, re.M), replay
    assert re.search(r"^\d+(-\d+)? .*Clockwise", replay, re.M), replay

    # The lines taken out again: the defaults, Space firing once more.
    ini = game.ini.read_text()
    for line in ("FieldSize=1\n", "FieldSize=3\n", "DrawDelay=20\n", "Black=0,0,96\n",
                 "Fire=70\n", "Clockwise=17\n"):
        ini = ini.replace(line, "")
    game.ini.write_text(ini)
    game.start()
    found = wait_until(lambda: (lambda s: s if s and s["size"] == 0 else None)(game.status()[0]),
                       STARTUP, "SIZE 0 in the status cells")
    assert background(game.screenshot("default")) == (0, 0, 0)
    game.wait_line(lambda line: shots(line) == 0, LONG, "no shots in the field")
    hold_until(game, "space", lambda line: shots(line) > 0, "a shot while Space is held")
    assert game.close() == 0
    assert "--draw-delay 50" in game.replay.read_text().splitlines()[0]


def test_mono_shows_every_colour_but_black_white(game):
    game.write_ini("[Kravolt]\nLicenseRead=dword:1\n[Palette]\nMono=1\n")
    game.start()
    game.wait_line(lambda line: line["frame"] >= 3, STARTUP, "a few frames")
    game.key_down("space")
    try:
        game.wait_line(lambda line: shots(line) > 0, LONG, "shots")
        image = game.screenshot("mono")
    finally:
        game.key_up("space")
    colours = set(image.crop((0, STRIP, image.width, image.height)).getdata())
    assert colours <= {(0, 0, 0), (255, 255, 255)}, colours
    assert (255, 255, 255) in colours
    assert game.close() == 0


def strip_right(image, width=260):
    return image.crop((image.width - width, 0, image.width, STRIP))


def inked(image):
    return sum(1 for c in image.getdata() if c == (0, 0, 0))


def test_the_high_score_shows_right_of_the_status_cells(game):
    pictures = {}
    for score in (0, 1234567, 7654321, 1234567):
        text = "[Kravolt]\nLicenseRead=dword:1\n"
        game.write_ini(text + ("HiScore=dword:%d\n" % score if score else ""))
        game.start()
        codes = game.status_cells()
        assert codes[:len(status_cells.expected_cells())] == status_cells.expected_cells()
        picture = strip_right(game.screenshot("strip"))
        assert game.close() == 0
        if score in pictures:
            assert picture.tobytes() == pictures[score].tobytes()
        pictures[score] = picture
    # None shown without a high score; the line's strokes with one, a
    # different picture for a different score.
    assert set(pictures[0].getdata()) == {GREY}
    assert inked(pictures[1234567]) > 100
    assert pictures[1234567].tobytes() != pictures[7654321].tobytes()
