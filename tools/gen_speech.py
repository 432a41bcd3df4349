#!/usr/bin/env python3
"""Speaks the game's spoken lines into WAV files with espeak-ng (the picture lessons' descriptions).

    gen_speech.py OUT_DIR      writes every line into OUT_DIR as NAME.wav
    gen_speech.py --list       prints the names, one a line

Each line is spoken in the language its name ends with (_en English, _ar Arabic). The text goes to the
synthesiser as one argument, never through a shell.
"""

import argparse
import os
import subprocess
import sys

VOICES = {"en": "en", "ar": "ar"}

# name: text. A picture lesson's description of card i is say_<card>_<language>.
LINES = {
    "say_cat_en": "A cat. The cat says meow.",
    "say_cat_ar": "\u0642\u0637\u0629. \u0627\u0644\u0642\u0637\u0629 \u062a\u0642\u0648\u0644 \u0645\u064a\u0627\u0648.",
    "say_cow_en": "A cow. The cow says moo.",
    "say_cow_ar": "\u0628\u0642\u0631\u0629. \u0627\u0644\u0628\u0642\u0631\u0629 \u062a\u0642\u0648\u0644 \u0645\u0648\u0648.",
    "say_duck_en": "A duck. The duck says quack.",
    "say_duck_ar": "\u0628\u0637\u0629. \u0627\u0644\u0628\u0637\u0629 \u062a\u0642\u0648\u0644 \u0643\u0648\u0627\u0643.",
}


def main(argv):
    parser = argparse.ArgumentParser(description="Speak the game's lines into WAV files.")
    parser.add_argument("out", nargs="?", help="folder to write the WAV files into")
    parser.add_argument("--list", action="store_true", help="print the names, then stop")
    args = parser.parse_args(argv)
    if args.list:
        for name in LINES:
            print(name)
        return 0
    if not args.out:
        parser.error("an output folder is needed")
    os.makedirs(args.out, exist_ok=True)
    for name, text in LINES.items():
        voice = VOICES[name.rsplit("_", 1)[1]]
        path = os.path.join(args.out, name + ".wav")
        subprocess.run(["espeak-ng", "-v", voice, "-s", "150", "-w", path, "--", text], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
