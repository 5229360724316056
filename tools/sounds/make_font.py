#!/usr/bin/env python3
"""The caption font "xeranda": Debian's Noto fonts (SIL Open Font License 1.1) cut down to the characters
the game's sources write, one file per script family, the chain that tells the engine which file serves
which script, and the licence of every source font.

Usage: make_font.py MANIFEST OUT_DIR SOURCE_DIR
  Makes the manifest's rows of kind font (a pack file of the table below), fontchain and licence; a
  row without a recipe fails. SOURCE_DIR is scanned (*.cpp, *.h) for the characters to keep: every
  non-ASCII character found there, and printable ASCII.
Needs the Debian packages fonttools, fonts-noto-core and fonts-noto-cjk. Same sources, same bytes.
"""

import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

CORE = "/usr/share/fonts/truetype/noto/"
CJK = "/usr/share/fonts/opentype/noto/"
CORE_COPYRIGHT = "/usr/share/doc/fonts-noto-core/copyright"
CJK_COPYRIGHT = "/usr/share/doc/fonts-noto-cjk/copyright"

# Pack file, source font, face in a collection, ISO 15924 scripts it serves, Debian copyright file.
# The first row also serves every script no row names. Face 2 of the CJK collection is the Simplified
# Chinese one; its Hangul and kana are the same as in the Korean and Japanese faces.
FONTS = [
    ("xeranda.ttf", CORE + "NotoSans-Bold.ttf", 0, "Latn Cyrl", CORE_COPYRIGHT),
    ("xeranda-arabic.ttf", CORE + "NotoSansArabic-Bold.ttf", 0, "Arab", CORE_COPYRIGHT),
    ("xeranda-devanagari.ttf", CORE + "NotoSansDevanagari-Bold.ttf", 0, "Deva", CORE_COPYRIGHT),
    ("xeranda-cjk.otf", CJK + "NotoSansCJK-Bold.ttc", 2, "Hani Hang Hira Kana", CJK_COPYRIGHT),
]
CHAIN = "xeranda-fonts.tsv"
LICENCE = "xeranda-LICENSE.txt"


def game_text(source_dir):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in sorted(pathlib.Path(source_dir).rglob("*")):
        if path.suffix in (".cpp", ".h") and path.is_file():
            chars |= {c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7F}
    return "".join(sorted(chars))


def make_subset(row, text, out):
    name, source, face, _, _ = row
    options = subset.Options()
    options.layout_features = ["*"]  # every shaping feature: joining forms, conjuncts, marks, kerning
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.font_number = face
    font = subset.load_font(source, options, dontLoadGlyphNames=True)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    # No time stamps: the same sources give the same bytes.
    if "head" in font:
        font["head"].modified = font["head"].created
    subset.save_font(font, str(out / name), options)


def licence_stanza(copyright_file):
    """The licence text of a Debian copyright file: the stanza "License: OFL-1.1" or "SIL-1.1" with text."""
    lines = pathlib.Path(copyright_file).read_text(encoding="utf-8").splitlines()
    for i, line in enumerate(lines):
        if line in ("License: OFL-1.1", "License: SIL-1.1") and i + 1 < len(lines) and lines[i + 1].startswith(" "):
            body = []
            for text in lines[i + 1 :]:
                if not text.startswith(" "):
                    break
                body.append("" if text.strip() == "." else text[1:])
            return "\n".join(body)
    raise SystemExit(f"make_font: no Open Font License text in {copyright_file}")


def font_copyright(source, face):
    font = TTFont(source, fontNumber=face, lazy=True)
    notice = font["name"].getDebugName(0) or ""
    family = font["name"].getDebugName(4) or ""
    return family, notice


def make_licence(out):
    parts = [
        "The font \"xeranda\" of this game is made of the fonts below, cut down to the characters the game",
        "writes. Each is licensed under the SIL Open Font License, Version 1.1, given in full after it.",
    ]
    for name, source, face, _, copyright_file in FONTS:
        family, notice = font_copyright(source, face)
        package = pathlib.Path(copyright_file).parent.name
        parts += [
            "",
            "=" * 78,
            f"{name}: {family}, from {pathlib.Path(source).name} of the Debian package {package}",
            notice,
            "=" * 78,
            "",
            licence_stanza(copyright_file),
        ]
    (out / LICENCE).write_text("\n".join(parts) + "\n", encoding="utf-8")


def make_chain(out):
    lines = ["# The files of the font \"xeranda\" in the order tried: file TAB the scripts it serves first."]
    lines += [f"{name}\t{scripts}" for name, _, _, scripts, _ in FONTS]
    (out / CHAIN).write_text("\n".join(lines) + "\n", encoding="utf-8")


def manifest_rows(manifest):
    for line in pathlib.Path(manifest).read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            name, kind = line.split("\t")[:2]
            yield name, kind


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    manifest, out, source_dir = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3]
    out.mkdir(parents=True, exist_ok=True)
    rows = {row[0]: row for row in FONTS}
    text = game_text(source_dir)
    for name, kind in manifest_rows(manifest):
        if kind == "font" and name in rows:
            make_subset(rows[name], text, out)
        elif kind == "fontchain" and name == CHAIN:
            make_chain(out)
        elif kind == "licence" and name == LICENCE:
            make_licence(out)
        elif kind in ("font", "fontchain", "licence"):
            raise SystemExit(f"make_font: no recipe for {name} ({kind})")


if __name__ == "__main__":
    main()
