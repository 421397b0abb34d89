"""The game standing still, as the player sees it: paused with Esc, it shows
PAUSED in the field and runs no frame; behind a message box it stands and
goes on after it without making up for the time; with PauseOnFocusLoss it
pauses while another window has the focus (under openbox), and a pause the
player set stays set."""

import subprocess
import time

from native_harness import LONG, STARTUP, wait_until

YELLOW = (255, 255, 0)
BLACK = (0, 0, 0)
STRIP = 20


def field_colours(image):
    """Colour -> pixel count below the strip."""
    counts = {}
    for colour in image.crop((0, STRIP, image.width, image.height)).getdata():
        counts[colour] = counts.get(colour, 0) + 1
    return counts


def shows_pause_notice(image):
    colours = field_colours(image)
    return set(colours) <= {BLACK, YELLOW} and colours.get(YELLOW, 0) > 1000


def pause_notice(game, name, what):
    """The field's picture once it shows PAUSED."""
    return wait_until(lambda: (lambda i: i if shows_pause_notice(i) else None)(
        game.screenshot(name)), LONG, what)


def handled_so_far(game):
    """Proves the program has handled every event that came before: its
    best games screen, opened and closed again, shows in the title, and
    events are handled in order. The player's pause stays as it was."""
    game.key("ctrl+b")
    game.wait_title("best games")
    game.key("Escape")
    wait_until(lambda: "best games" not in game.title(), LONG, "the best games screen closed")


def test_esc_shows_paused_in_the_field_and_runs_no_frame(game):
    game.start()
    game.status_cells()
    game.key("Escape")
    wait_until(lambda: "paused" in game.title(), LONG, "the pause")
    image = pause_notice(game, "paused", "PAUSED in the field")
    # The letters stand in the middle of the field.
    box = image.crop((0, STRIP, image.width, image.height)).point(
        lambda v: 255 if v == 255 else 0).convert("L").getbbox()
    left, top, right, bottom = box
    middle_x, middle_y = image.width // 2, (image.height - STRIP) // 2
    assert left < middle_x < right and top < middle_y < bottom, box
    frames = game.frames()
    time.sleep(2)
    assert game.frames() == frames
    assert game.screenshot("still").tobytes() == image.tobytes()
    game.key("Escape")
    game.wait_line(lambda line: True, LONG, "a frame after the pause")
    wait_until(lambda: not shows_pause_notice(game.screenshot("on")), LONG, "the field back")
    assert "paused" not in game.title()
    assert game.close() == 0


def test_a_message_box_stands_the_game_still_and_no_burst_follows(game):
    game.start()
    game.wait_line(lambda line: line["frame"] >= 5, STARTUP, "a few frames")
    game.key("ctrl+h")
    box = game.message_box("About")
    stood = game.frames()
    time.sleep(5)
    assert game.frames() == stood, "frames ran behind the box"
    # Esc closes the whole help.
    closing = time.monotonic()
    game.dismiss(box, key="Escape")
    game.wait_line(lambda line: True, LONG, "a frame after the box")
    time.sleep(1)
    ran = game.frames() - stood
    # A frame every 50 ms from the box's close at most (and a frame or two
    # of slack): the five seconds behind the box would be a hundred more.
    allowed = (time.monotonic() - closing) / 0.050 + 2
    assert 0 < ran <= allowed, (ran, allowed)
    assert game.close() == 0


def test_the_first_run_notice_stands_the_game_still(fresh_game):
    game = fresh_game
    game.start()
    box = game.message_box("Kravolt")
    time.sleep(3)
    assert game.frames() == 0  # the start-up's line alone
    closing = time.monotonic()
    game.dismiss(box)
    game.wait_line(lambda line: True, LONG, "the first frame")
    time.sleep(1)
    assert game.frames() <= (time.monotonic() - closing) / 0.050 + 2
    assert game.close() == 0


def other_window(game):
    """A window of another program to give the focus to."""
    proc = subprocess.Popen(["xmessage", "-name", "kravolt-other", "-geometry", "+900+600",
                             "another window"], env=game.env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    window = wait_until(lambda: game.xdotool("search", "--onlyvisible", "--classname",
                                             "^kravolt-other$", check=False).stdout.split(),
                        STARTUP, "the other window")
    return proc, window[0]


def test_pause_on_focus_loss_under_a_window_manager(desktop_game):
    game = desktop_game
    game.write_ini("[Kravolt]\nLicenseRead=dword:1\nPauseOnFocusLoss=1\n")
    game.start()
    game.xdotool("windowactivate", "--sync", str(game.window), check=False)
    game.wait_line(lambda line: line["frame"] >= 3, STARTUP, "a few frames")
    other, window = other_window(game)
    try:
        game.xdotool("windowactivate", "--sync", window, check=False)
        wait_until(lambda: "paused" in game.title(), LONG, "the pause when the focus goes")
        frames = game.frames()
        time.sleep(2)
        assert game.frames() == frames
        pause_notice(game, "away", "PAUSED in the field while the focus is away")

        game.xdotool("windowactivate", "--sync", str(game.window), check=False)
        game.wait_line(lambda line: True, LONG, "frames when the focus comes back")
        assert "paused" not in game.title()

        # The player's own pause outlasts a trip to the other window.
        game.key("Escape")
        wait_until(lambda: "paused" in game.title(), LONG, "the player's pause")
        game.xdotool("windowactivate", "--sync", window, check=False)
        game.xdotool("windowactivate", "--sync", str(game.window), check=False)
        # The focus went and came back before the keys of this proof.
        handled_so_far(game)
        frames = game.frames()
        time.sleep(1)
        assert game.frames() == frames and "paused" in game.title()
        game.key("Escape")
        game.wait_line(lambda line: True, LONG, "frames after the player's pause")
    finally:
        other.terminate()
        other.wait(30)
    assert game.close() == 0
    assert game.read_ini()["Kravolt"]["PauseOnFocusLoss"] == "1"


def test_without_the_option_the_game_runs_on_behind_another_window(desktop_game):
    game = desktop_game
    game.start()
    game.xdotool("windowactivate", "--sync", str(game.window), check=False)
    game.wait_line(lambda line: True, STARTUP, "a frame")
    other, window = other_window(game)
    try:
        game.xdotool("windowactivate", "--sync", window, check=False)
        # Events are handled in order: once the field has the size the
        # window is given after the focus went, the program has handled the
        # focus going, and a frame at that size ran after it.
        before = game.geometry()[2:]
        game.xdotool("windowsize", "--sync", str(game.window), "600", "520", check=False)
        w, h = wait_until(lambda: (lambda size: size != before and size)(game.geometry()[2:]),
                          STARTUP, "the window's new size")
        game.wait_line(lambda line: line["halfWidth"] == w * line["halfHeight"] // (h - STRIP),
                       LONG, "frames behind the other window, the field at the new size")
        assert "paused" not in game.title()
    finally:
        other.terminate()
        other.wait(30)
    assert game.close() == 0
    assert game.read_ini()["Kravolt"]["PauseOnFocusLoss"] == "0"
