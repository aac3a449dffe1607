#!/usr/bin/env python3
"""The font's notice file carries everything the font's own name table says of its rights:
each copyright line (name record 0) and every paragraph of its licence (record 13), the
Bitstream Vera and the Arev parts alike. Whitespace and the copyright format's line marks
(a leading space, "." for an empty line) do not count.

Usage: font_notice.py FONT.ttf NOTICE
"""
import re
import struct
import sys


def name_records(font_path):
    data = open(font_path, "rb").read()
    (count,) = struct.unpack(">H", data[4:6])
    for i in range(count):
        tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        if tag != b"name":
            continue
        _, records, strings = struct.unpack(">HHH", data[offset:offset + 6])
        names = {}
        for j in range(records):
            platform, _, _, name_id, length, start = struct.unpack(
                ">6H", data[offset + 6 + 12 * j:offset + 18 + 12 * j])
            if platform == 3:  # Windows, UTF-16BE: the records every font has
                begin = offset + strings + start
                names[name_id] = data[begin:begin + length].decode("utf-16-be")
        return names
    sys.exit("%s: no name table" % font_path)


def flat(text):
    return " ".join(text.split())


def main(font_path, notice_path):
    names = name_records(font_path)
    if 0 not in names or 13 not in names:
        sys.exit("%s: no copyright (0) or licence (13) record" % font_path)
    lines = [re.sub(r"^ \.?$", "", re.sub(r"^ (?=\S)", "", line)) for line in open(notice_path, encoding="utf-8")]
    notice = flat("".join(line if line.endswith("\n") else line + "\n" for line in lines))
    wanted = [line for line in names[0].splitlines() if line.strip()]
    for paragraph in re.split(r"\n\s*\n", names[13]):
        # Headings ("Arev Fonts Copyright" over a rule of dashes) are the font's layout, not text.
        if re.search(r"\n-+\s*$", paragraph.strip()) or not paragraph.strip():
            continue
        wanted.append(paragraph)
    missing = [w for w in wanted if flat(w) not in notice]
    for w in missing:
        print("%s: lacks what %s carries: %s" % (notice_path, font_path, flat(w)[:120]), file=sys.stderr)
    if missing:
        sys.exit(1)
    print("font notice: all %d copyright lines and licence paragraphs of the font are in %s" % (len(wanted), notice_path))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
