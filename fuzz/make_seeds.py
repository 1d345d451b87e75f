#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into fuzz/corpus/<target>/.

The seeds are real files: those the data-file creator makes (run from the
build tree given as the first argument), the help pages that ship, and
records laid out field by field as the program writes them, each behind the
small header (file choice, script length, key script) its target reads.
Run it again after a record layout changes."""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

UP, DOWN, LEFT, RIGHT, INS, DEL, F1 = (b"\x00\x48", b"\x00\x50", b"\x00\x4b", b"\x00\x4d",
                                        b"\x00\x52", b"\x00\x53", b"\x00\x3b")
ESC, ENTER, BS, TAB = b"\x1b", b"\r", b"\x08", b"\t"


def click(x, y):
    return b"\xfe" + bytes([x * 256 // 640, y * 256 // 350])


def text(value, capacity):
    raw = value.encode("latin-1")
    return bytes([len(raw)]) + raw.ljust(capacity, b"\0")


def note(heading, body=""):
    cells = b"\0" + body.encode("latin-1")
    return text(heading, 80) + cells.ljust(1501, b"\0")


def daily(heading, lines=()):
    out = text(heading, 80)
    for i in range(17):
        out += text(lines[i] if i < len(lines) else "", 80)
    return out


def phone(fields):
    out = b""
    for f in fields:
        out += text(f, 80)
    return out.ljust(1196, b"\0")[:1196]


def with_script(script, rest, choice=None):
    head = b"" if choice is None else bytes([choice])
    return head + bytes([len(script)]) + script + rest


def made_files(build):
    tmp = tempfile.mkdtemp()
    subprocess.run([os.path.join(build, "dkmake")], cwd=tmp, check=True, stdout=subprocess.DEVNULL)
    files = {}
    for name in os.listdir(tmp):
        with open(os.path.join(tmp, name), "rb") as f:
            files[name.upper()] = f.read()
    return files


def write(target, name, data):
    d = os.path.join(HERE, "corpus", target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def main():
    made = made_files(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    cfg = made["DKWARD.CFG"]
    write("config", "made", with_script(ESC, cfg))
    lines = cfg.split(b"\r\n")
    lines[2] = bytes((c + 0x2A) % 256 for c in b"secret")
    write("config", "password-lf", with_script(b"m" + ESC + ESC, b"\n".join(lines)))
    write("config", "colours-cr", with_script(b"\x00\x3f\x00\x40" + ESC,
                                              b"\r".join([b"1", b"0", b"", b" ", b"0", b"", b"65535", b"255",
                                                          b"99", b"300", b"-5", b"15", b"16", b"1", b"4", b"1",
                                                          b"-1", b"1", b"63"])))
    write("config", "short", with_script(b"", b"1\r\n0\r\n"))

    today = "3/9/94"
    write("note_files", "hnote-made", with_script(ESC, made["HNOTE.DAT"], 0))
    write("note_files", "hnote-text", with_script(b"\r" + ESC + ESC, note(today, "Call the bank") + note("", "x"), 0))
    write("note_files", "hnote-odd", with_script(ESC, note(today, "odd") + b"\x05" * 700, 0))
    reminders = b"".join(note("3/09 - rent" if s == 3 else "", "pay" if s == 3 else "") for s in range(16))
    write("note_files", "hremind", with_script(b"k" + DOWN + ENTER + ESC + ESC, reminders, 1))
    write("note_files", "hremind-made", with_script(ESC, made["HREMIND.DAT"], 1))
    write("note_files", "happoint", with_script(b"k" + RIGHT + ENTER + ESC + ESC,
                                                note(today, "Dentist 10:00") + note("12/25/94", "holiday"), 2))
    write("note_files", "happoint-odd", with_script(ESC, made["HAPPOINT.DAT"][:2000], 2))

    free = daily("XXX")
    write("daily_file", "made", with_script(ESC, made["HDAILY.DAT"], 0))
    write("daily_file", "today", with_script(DOWN + b"meeting" + ENTER + ESC + ESC,
                                             daily(today, ["", "9:00 dentist"]) + free, 0))
    write("daily_file", "calendar", with_script(RIGHT + b"p" + ESC + ESC, free + daily("3/10/94", ["x"]), 1))
    write("daily_file", "odd", with_script(ESC, free + b"\x01" * 333, 0))

    write("phone_file", "made", with_script(ESC, made["HBPHONE.DAT"]))
    cards = phone(["Smith, John", "555-1234", "", "1 Main St", "", "", "Springfield"]) + \
        phone(["Acme", "555-9876"]) + phone(["Zed"])
    write("phone_file", "cards", with_script(DOWN + DOWN + b"f" + b"Acme" + ENTER + ESC + ESC + ESC, cards))
    write("phone_file", "odd", with_script(ESC, cards[:2000]))

    with open(os.path.join(ROOT, "data", "HELP.DAT"), "rb") as f:
        write("help", "shipped", f.read())
    write("help", "small", b"$1\r\nPAGE ONE\r\n$2\r\nTWO$")
    write("help", "no-marker", b"no pages at all")

    write("platform_conf", "full",
          b"# window\naspect = square\nscale = 2\nlpt1 = file:lpt1.txt\ncom1 = /dev/null\n"
          b"drive.a = ~/floppy\ndrive.c = .\n")
    write("platform_conf", "odd", b"ASPECT=4:3\n\nscale=99\nlpt1=command:lp -d office\nbad line\n"
                                  b"drive.z=\ncom9=x\n")

    body = "The quick brown fox jumps over the lazy dog. " * 30
    rec = note(today, body)
    write("editor", "notes", bytes([0]) + with_script(b"hello" + INS + b"x" + ENTER + UP + BS + TAB + DEL, rec))
    write("editor", "calendar", bytes([1]) + with_script(DOWN * 14 + RIGHT * 48 + b"zz" + ENTER, rec))
    write("editor", "join", bytes([0]) + with_script(DOWN + BS + RIGHT + DEL + LEFT + b"ab" + b"\x04\x19",
                                                   note("", "abc".ljust(54) + "x" * 54)))
    write("editor", "click", bytes([0]) + with_script(click(100, 100) + b"q" + ESC, made["HNOTE.DAT"]))

    write("lineinput", "name", bytes([10, 30]) + with_script(b"abc" + LEFT + BS + DEL + INS + b"Z" + ENTER,
                                                            b"Smith"))
    write("lineinput", "long", bytes([0, 255]) + with_script(RIGHT * 20 + b"x" * 40, b"y" * 260))
    write("lineinput", "moves", bytes([70, 1]) + with_script(b"\x00\x49\x00\x51" + UP + DOWN + ESC, b""))

    # The parser targets read the bare bytes, without a script.
    write("config_parse", "made", cfg)
    write("config_parse", "password-lf", b"\n".join(lines))
    write("platform_parse", "full", b"# window\naspect = square\nscale = 2\nlpt1 = file:lpt1.txt\n"
                                    b"com1 = /dev/null\ndrive.a = ~/floppy\ndrive.c = .\n")
    write("platform_parse", "odd", b"ASPECT=4:3\n\nscale=99\nbad line\ndrive.z=\ncom9=x\n")
    write("keyscript_parse", "all", b"# a session\ntext hello\nkey 27 1\nclick 100 50 2\n"
                                    b"time 9 30 0 0\ndate 2026 3 7\n\nkey 0 72\r\n")
    write("keyscript_parse", "bad", b"text x\nkey 1\nnonsense\n")
    with open(os.path.join(ROOT, "data", "HELP.DAT"), "rb") as f:
        write("help_parse", "shipped", b"\x05" + f.read())
    write("help_parse", "small", b"\x02$1\r\nPAGE ONE\r\n$2\r\nTWO$")
    write("records_parse", "note", b"\x00" + note(today, "Call the bank"))
    write("records_parse", "reminder", b"\x00" + note("12/31 - Year end", "x"))
    write("records_parse", "daily", b"\x01" + daily("3/9/94", ["Dentist", "", "Bank"]))
    write("records_parse", "phone", b"\x02" + phone(["Acme", "555-9876", "Sales"]))
    write("records_parse", "daykey", b"\x03" + b"12/31/99")
    write("records_parse", "isodate", b"\x03" + b"2024-02-29")
    write("block_scan", "notes", note(today, "a") + note("", "") + note("3/10/94", "b")[:700])
    write("block_scan", "cards", cards)
    write("block_scan", "daily", daily("3/9/94", ["x"]) + daily("XXX"))


if __name__ == "__main__":
    main()
