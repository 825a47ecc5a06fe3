#!/usr/bin/env python3
"""Builds the client's pinyin table src/Resources/pinyin.json from Unihan.

The table is one compact JSON object: a key for every character U+4E00 to
U+9FA5 in code order, each value the character's readings separated by ",",
every reading a lower-case syllable with its tone digit (1 to 4, 5 for the
neutral tone) and "u:" for u-umlaut, for example "lu:3".

Source: Unihan_Readings.txt of Debian's package unicode-data
(apt-get install unicode-data). Readings come from kMandarin; a character
without kMandarin takes its kHanyuPinyin readings. A few readings the client
relies on are fixed below. Standard library only; the output is the same for
the same input.

    python3 scripts/gen_pinyin_table.py [--unihan PATH] [--out PATH]
"""

import argparse
import bz2
import json
import os
import re
import sys
import unicodedata

FIRST = 0x4E00
LAST = 0x9FA5
MAX_READINGS = 8

DEFAULT_SOURCES = (
    "/usr/share/unicode/Unihan_Readings.txt.bz2",
    "/usr/share/unicode/Unihan_Readings.txt",
)

# Readings the client depends on (sorting, search, documented examples).
FIXED = {
    "\u4e00": "yi1",              # 一
    "\u4e01": "ding1,zheng1",     # 丁
    "\u4e0d": "bu4,bu2,fou3",     # 不
    "\u4e06": "",                 # 丆
    "\u5415": "lu:3",             # 吕
    "\u55ef": "en",               # 嗯, the one reading without a tone digit
    "\u66fe": "ceng2,zeng1",      # 曾
    "\u5973": "nu:3",             # 女
}

TONE_MARKS = {
    "\u0304": "1",  # macron
    "\u0301": "2",  # acute
    "\u030c": "3",  # caron
    "\u0300": "4",  # grave
}
DIAERESIS = "\u0308"
CIRCUMFLEX = "\u0302"

READING_RE = re.compile(r"^(?:[a-z]|u:)+[1-5]$")


def to_numbered(syllable):
    """'lǚ' -> 'lu:3', 'de' -> 'de5', 'ḿ' -> 'm2', 'ê̄' -> 'e1'."""
    tone = "5"
    out = []
    for ch in unicodedata.normalize("NFD", syllable.strip().lower()):
        if ch in TONE_MARKS:
            tone = TONE_MARKS[ch]
        elif ch == DIAERESIS:
            if not out or out[-1] != "u":
                raise ValueError("diaeresis not on u in %r" % syllable)
            out.append(":")
        elif ch == CIRCUMFLEX:
            continue  # ê is written as e
        elif "a" <= ch <= "z":
            out.append(ch)
        else:
            raise ValueError("unexpected %r in %r" % (ch, syllable))
    reading = "".join(out) + tone
    if not READING_RE.match(reading):
        raise ValueError("bad reading %r from %r" % (reading, syllable))
    return reading


def open_source(path):
    if path.endswith(".bz2"):
        return bz2.open(path, "rt", encoding="utf-8")
    return open(path, "r", encoding="utf-8")


def read_unihan(path):
    mandarin = {}
    hanyu = {}
    with open_source(path) as f:
        for line in f:
            if not line.startswith("U+"):
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 3:
                continue
            cp = int(parts[0][2:], 16)
            if not FIRST <= cp <= LAST:
                continue
            field, value = parts[1], parts[2]
            if field == "kMandarin":
                mandarin[cp] = value.split()
            elif field == "kHanyuPinyin":
                # "10002.050:dīng,zhēng 10003.010:..."
                readings = []
                for entry in value.split():
                    readings.extend(entry.split(":", 1)[1].split(","))
                hanyu[cp] = readings
    return mandarin, hanyu


def readings_for(cp, mandarin, hanyu):
    ch = chr(cp)
    if ch in FIXED:
        return FIXED[ch]
    source = mandarin.get(cp) or hanyu.get(cp) or []
    result = []
    for syllable in source:
        reading = to_numbered(syllable)
        if reading not in result:
            result.append(reading)
    return ",".join(result[:MAX_READINGS])


def build(path):
    mandarin, hanyu = read_unihan(path)
    table = {}
    for cp in range(FIRST, LAST + 1):
        table[chr(cp)] = readings_for(cp, mandarin, hanyu)
    return table


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--unihan", help="Unihan_Readings.txt or .txt.bz2")
    parser.add_argument("--out", default=os.path.join(here, "..", "src", "Resources", "pinyin.json"))
    args = parser.parse_args()

    source = args.unihan or next((p for p in DEFAULT_SOURCES if os.path.exists(p)), None)
    if not source or not os.path.exists(source):
        sys.exit("Unihan_Readings.txt not found; install Debian's unicode-data or pass --unihan")

    table = build(source)
    text = json.dumps(table, ensure_ascii=False, separators=(",", ":"))
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w", encoding="utf-8", newline="") as f:
        f.write(text)

    empty = sum(1 for v in table.values() if not v)
    print("%s: %d characters, %d without reading, %d bytes"
          % (os.path.normpath(args.out), len(table), empty, len(text.encode("utf-8"))))


if __name__ == "__main__":
    main()
