#!/usr/bin/env python3
"""Cuts the game's fonts down to the characters it shows, for the browser build's download.

The text fonts keep every Latin letter and punctuation mark a player may type into a name, plus whatever
else the content and the game's sources write; the emoji and symbol fonts keep only the characters the
game writes (with their joined sequences). Usage: web_fonts.py OUT_DIR CONTENT_DIR SOURCE_DIR...
"""
import os
import sys

from fontTools import subset

FONTS = "/usr/share/fonts/truetype"
TEXT_FACES = {
    "DejaVuSans.ttf": "dejavu/DejaVuSans.ttf",
    "DejaVuSans-Bold.ttf": "dejavu/DejaVuSans-Bold.ttf",
    "DejaVuSans-Oblique.ttf": "dejavu/DejaVuSans-Oblique.ttf",
    "DejaVuSans-BoldOblique.ttf": "dejavu/DejaVuSans-BoldOblique.ttf",
}
PICTURE_FACES = {
    "NotoColorEmoji.ttf": "noto/NotoColorEmoji.ttf",
    "Symbola.ttf": "ancient-scripts/Symbola_hint.ttf",
}
# Printable ASCII, Latin-1, Latin Extended-A and B, general punctuation, currency signs, and the
# replacement character shown for anything else.
TYPED = set(range(0x20, 0x7F)) | set(range(0xA0, 0x250)) | set(range(0x2000, 0x2070)) | \
    set(range(0x20A0, 0x20C0)) | {0xFFFD}
# Joiners, variation selectors and skin tones that build emoji sequences.
JOINERS = {0x200D, 0xFE0E, 0xFE0F} | set(range(0x1F3FB, 0x1F400))
TEXT_FILES = (".json", ".txt", ".cpp", ".h")


def used_characters(folders):
    found = set()
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in files:
                if name.endswith(TEXT_FILES):
                    with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as f:
                        found.update(ord(c) for c in f.read() if ord(c) > 0x7F)
    return found


def cut(source, target, unicodes):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    options.drop_tables += ["FFTM"]
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(unicodes))
    subsetter.subset(font)
    subset.save_font(font, target, options)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    used = used_characters(sys.argv[2:])
    for name, path in TEXT_FACES.items():
        cut(os.path.join(FONTS, path), os.path.join(out, name), TYPED | used)
    for name, path in PICTURE_FACES.items():
        cut(os.path.join(FONTS, path), os.path.join(out, name), used | JOINERS)


if __name__ == "__main__":
    main()
