#!/usr/bin/env python3
"""Cuts the CJK fallback font down to the characters the game can show.

The page downloads its fonts, and the whole WenQuanYi Micro Hei is 5 MB for a few
dozen characters (log lines, captions). Every character at or above U+2E80 in the
assets and the engine's, game's and launcher's sources is kept, plus ASCII.

  web_font_subset.py SOURCE_DIR FONT.ttc OUT.ttf
"""
import pathlib
import sys

from fontTools import subset


def used_characters(root: pathlib.Path) -> set:
    chars = set(chr(c) for c in range(0x20, 0x7F))
    for sub, patterns in (("assets", ("*.json",)), ("engine", ("*.cpp", "*.h")), ("game", ("*.cpp", "*.h")),
                          ("app", ("*.cpp", "*.h"))):
        for pattern in patterns:
            for path in (root / sub).rglob(pattern):
                text = path.read_text(encoding="utf-8", errors="ignore")
                chars.update(c for c in text if ord(c) >= 0x2E80)
    return chars


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    root, font, out = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
    chars = used_characters(root)
    options = subset.Options()
    options.font_number = 0
    options.layout_features = ["*"]
    options.notdef_outline = True
    loaded = subset.load_font(font, options)
    sub = subset.Subsetter(options)
    sub.populate(text="".join(sorted(chars)))
    sub.subset(loaded)
    subset.save_font(loaded, out, options)
    return 0


if __name__ == "__main__":
    sys.exit(main())
