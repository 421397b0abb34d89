"""The heading's rules version and a board's ticket: a ticket changes
nothing in the game, a replay saved from a ticketed replay keeps its
ticket, and rules this runner does not play are refused by name."""
import pytest

from conftest import run_sim

HEADING = ("# kravolt replay: --seed 4021 --frames 600 --width 640 --height 480 --field -3 "
           "--draw-delay 30 --hiscore 25000")
BODY = "1-200 Fire,Clockwise\n150-260 Thrust\n300 F3\n421-590 Fire\n"
TICKET = "7c1f0a9e-4b2d-6f88-13a5-c7e9d1b3f502"


def write(path, text):
    path.write_text(text)
    return path


@pytest.mark.parametrize("extra", [
    " --rules 1",
    f" --ticket {TICKET}",
    f" --rules 1 --ticket {TICKET}",
    f" --ticket {'Az9-' * 16}",
], ids=["rules", "ticket", "both", "longest-ticket"])
def test_rules_1_and_a_ticket_play_the_game_of_the_heading_without_them(tmp_path, extra):
    plain = run_sim("--replay", write(tmp_path / "plain", HEADING + "\n" + BODY), "--trace")
    proven = run_sim("--replay", write(tmp_path / "proven", HEADING + extra + "\n" + BODY),
                     "--trace", "--check")
    assert plain.code == 0 and proven.code == 0, proven.err
    assert proven.err == ""
    assert len(proven.lines) == 601
    assert proven.out == plain.out


def test_the_ticket_may_come_first_in_the_heading(tmp_path):
    shuffled = HEADING.replace("kravolt replay:", f"kravolt replay: --ticket {TICKET} --rules 1")
    a = run_sim("--replay", write(tmp_path / "a", HEADING + "\n" + BODY))
    b = run_sim("--replay", write(tmp_path / "b", shuffled + "\n" + BODY))
    assert b.code == 0, b.err
    assert a.out == b.out


@pytest.mark.parametrize("extra,heading", [
    ("", HEADING),
    (" --rules 1", HEADING),
    (f" --ticket {TICKET}", HEADING + f" --rules 1 --ticket {TICKET}"),
    (f" --rules 1 --ticket {TICKET}", HEADING + f" --rules 1 --ticket {TICKET}"),
], ids=["none", "rules", "ticket", "both"])
def test_a_replay_saved_from_a_replay_keeps_its_ticket(tmp_path, extra, heading):
    saved = tmp_path / "saved"
    first = run_sim("--replay", write(tmp_path / "game", HEADING + extra + "\n" + BODY),
                    "--save-keys", saved)
    assert first.code == 0, first.err
    assert saved.read_text().splitlines()[0] == heading
    again = run_sim("--replay", saved)
    assert again.code == 0, again.err
    assert again.out == first.out


BAD = [
    (" --rules 2", "rules version 2 is not played here"),
    (" --rules 0", "rules version 0 is not played here"),
    (" --rules 4294967295", "rules version 4294967295 is not played here"),
    (" --rules 4294967296", "--rules: '4294967296' is not an integer in 0..4294967295"),
    (" --rules one", "--rules: 'one' is not an integer in 0..4294967295"),
    (" --rules", "--rules needs a value"),
    (" --rules 1 --rules 1", "--rules given twice"),
    (" --ticket", "--ticket needs a value"),
    (f" --ticket {TICKET} --ticket {TICKET}", "--ticket given twice"),
    (" --ticket " + "a" * 65,
     "--ticket: '" + "a" * 32 + "...' is not letters, digits and '-', at most 64"),
    (" --ticket ab_cd", "--ticket: 'ab_cd' is not letters, digits and '-', at most 64"),
    (" --ticket ab/../cd", "--ticket: 'ab/../cd' is not letters, digits and '-', at most 64"),
    (" --ticket caf\u00e9", "--ticket: 'caf??' is not letters, digits and '-', at most 64"),
]


@pytest.mark.parametrize("extra,expected", BAD, ids=lambda v: repr(v)[:40])
def test_a_bad_rules_version_or_ticket_is_refused_naming_it(tmp_path, extra, expected):
    result = run_sim("--replay", write(tmp_path / "bad", HEADING + extra + "\n" + BODY))
    assert result.code == 2
    assert result.out == ""
    assert result.err == f"kravolt-sim: replay line 1: {expected}\n"


def test_rules_and_ticket_belong_to_the_heading_not_the_command_line():
    for option, value in [("--rules", "1"), ("--ticket", TICKET)]:
        result = run_sim("--frames", "10", option, value)
        assert result.code == 2
        assert result.out == ""
        assert option in result.err
