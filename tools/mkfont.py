#!/usr/bin/env python3
"""Builds the code page 437 glyph tables (8x8 and 8x14) from two PSF console
fonts that carry Unicode tables, and writes them as a C++ source file.

The fonts are read from the build machine; only this converter is kept in the
tree. A code page 437 character whose Unicode form the font lacks is drawn
from the small set of shapes below, or left blank."""
import gzip
import sys

# Unicode of each CP437 code. 0x00 and 0xFF are blanks; 0x01-0x1F and 0x7F are
# the IBM graphic symbols that the PC character generator shows for them.
LOW = [0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
       0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
       0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
       0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC]


def cp437_unicode():
    table = []
    for code in range(256):
        if code < 32:
            table.append(LOW[code])
        elif code == 0x7F:
            table.append(0x2302)
        elif code == 0xFF:
            table.append(0x00A0)
        else:
            table.append(ord(bytes([code]).decode("cp437")))
    return table


def read_psf(path):
    data = gzip.open(path, "rb").read()
    glyphs = {}
    if data[:2] == b"\x36\x04":  # PSF1
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        width = 8
        offset = 4
        size = height
        bitmaps = [data[offset + i * size: offset + (i + 1) * size] for i in range(count)]
        pos = offset + count * size
        if mode & 2:
            index = 0
            while index < count and pos + 1 < len(data):
                value = data[pos] | (data[pos + 1] << 8)
                pos += 2
                if value == 0xFFFF:
                    index += 1
                elif value == 0xFFFE:
                    continue
                else:
                    glyphs.setdefault(value, bitmaps[index])
    elif data[:4] == b"\x72\xb5\x4a\x86":  # PSF2
        import struct
        _, hsize, flags, count, size, height, width = struct.unpack("<7I", data[4:32])
        bitmaps = [data[hsize + i * size: hsize + (i + 1) * size] for i in range(count)]
        pos = hsize + count * size
        if flags & 1:
            index = 0
            text = data[pos:]
            i = 0
            while index < count and i < len(text):
                b = text[i]
                if b == 0xFF:
                    index += 1
                    i += 1
                    continue
                if b == 0xFE:
                    i += 1
                    continue
                n = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                ch = text[i:i + n].decode("utf-8", "replace")
                i += n
                glyphs.setdefault(ord(ch[0]), bitmaps[index][:height])
    else:
        raise SystemExit("not a PSF font: " + path)
    return glyphs, height


# Other Unicode forms that fonts use for the same CP437 shape.
ALTERNATES = {0x10: [0x25B6], 0x11: [0x25C0]}

# Shapes of our own, 8 rows high, for codes the fonts may lack.
OWN = {
    0x9E: [0xF8, 0xCC, 0xCC, 0xFA, 0xC6, 0xCF, 0xC6, 0xC7],  # peseta
    0xA9: [0x00, 0x00, 0x00, 0xFE, 0xC0, 0xC0, 0x00, 0x00],  # reversed not
    0xEC: [0x00, 0x00, 0x7E, 0xDB, 0xDB, 0x7E, 0x00, 0x00],  # infinity
    0xEF: [0x00, 0x7C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0x00],  # intersection
    0xF0: [0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0x00],  # identical to
    0xFC: [0x78, 0x6C, 0x6C, 0x6C, 0x00, 0x00, 0x00, 0x00],  # superscript n
}


def fallback(code, height):
    """Shapes drawn by hand for codes a font may lack."""
    if code in OWN:
        own = OWN[code]
        return [own[r * 8 // height] if height != 8 else own[r] for r in range(height)]
    rows = [0] * height
    if code in (0x00, 0x20, 0xFF):
        return rows
    if code == 0xDB:  # full block
        return [0xFF] * height
    if code == 0xDC:
        return [0] * (height // 2) + [0xFF] * (height - height // 2)
    if code == 0xDF:
        return [0xFF] * (height // 2) + [0] * (height - height // 2)
    if code == 0xDD:
        return [0xF0] * height
    if code == 0xDE:
        return [0x0F] * height
    # a small hollow box marks anything else
    rows[1] = 0x7E
    for r in range(2, height - 2):
        rows[r] = 0x42
    rows[height - 2] = 0x7E
    return rows


def table(path, want_height, unicode_of):
    glyphs, height = read_psf(path)
    if height != want_height:
        raise SystemExit("%s: glyph height %d, wanted %d" % (path, height, want_height))
    out = []
    missing = []
    for code in range(256):
        u = unicode_of[code]
        bitmap = glyphs.get(u)
        for alt in ALTERNATES.get(code, []):
            if bitmap is None:
                bitmap = glyphs.get(alt)
        if bitmap is None and code == 0xFF:
            bitmap = glyphs.get(0x20)
        if code == 0:
            bitmap = bytes(height)
        if bitmap is None:
            missing.append(code)
            bitmap = bytes(fallback(code, height))
        out.append(list(bitmap[:height]))
    return out, missing


def main():
    if len(sys.argv) != 4:
        raise SystemExit("usage: mkfont.py FONT8.psf.gz FONT14.psf.gz OUT.cpp")
    unicode_of = cp437_unicode()
    f8, m8 = table(sys.argv[1], 8, unicode_of)
    f14, m14 = table(sys.argv[2], 14, unicode_of)
    lines = ["// Generated by tools/mkfont.py; do not edit."]
    # The codes the fonts lack are drawn by the shapes of mkfont.py; the list
    # goes into the table, not onto the build's output.
    if m8 or m14:
        lines.append("// Not in the fonts, drawn by mkfont.py: 8x8 %s; 8x14 %s." % (
            ", ".join("0x%02X" % c for c in m8) or "none", ", ".join("0x%02X" % c for c in m14) or "none"))
    lines += ["#include <cstdint>",
              "namespace plat {"]
    lines.append("extern const std::uint8_t kFont8[256][8] = {")
    for g in f8:
        lines.append("  {" + ",".join("0x%02X" % b for b in g) + "},")
    lines.append("};")
    lines.append("extern const std::uint8_t kFont14[256][14] = {")
    for g in f14:
        lines.append("  {" + ",".join("0x%02X" % b for b in g) + "},")
    lines.append("};")
    lines.append("extern const std::uint16_t kCp437Unicode[256] = {")
    for i in range(0, 256, 8):
        lines.append("  " + ",".join("0x%04X" % u for u in unicode_of[i:i + 8]) + ",")
    lines.append("};")
    lines.append("}  // namespace plat")
    with open(sys.argv[3], "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
