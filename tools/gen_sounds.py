#!/usr/bin/env python3
"""Synthesises Lifepath's sounds into WAV files (16-bit mono, 44.1 kHz).

    gen_sounds.py OUT_DIR            writes every sound into OUT_DIR
    gen_sounds.py OUT_DIR --only coin,beep
    gen_sounds.py --list             prints "name seconds loop|once" for every sound

Every sound is made here from oscillators and seeded noise, so the output is the same on every run.
Loops are seamless: music is rendered onto a circular buffer, and noise beds cross-fade their tail
into their head.
"""

import argparse
import math
import os
import random
import struct
import sys
import wave
import zlib

RATE = 44100
TABLE_SIZE = 2048  # one cycle of a waveform; a power of two so a phase can be masked into it
PEAK = 0.8  # every sound is scaled so its loudest sample sits here, leaving headroom for the mixer

# ---- building blocks ------------------------------------------------------------------------------------


def frames(seconds):
    return int(round(seconds * RATE))


def wavetable(partials):
    """One cycle of a sum of harmonics: [(harmonic, amplitude), ...]."""
    table = []
    for i in range(TABLE_SIZE):
        x = 2.0 * math.pi * i / TABLE_SIZE
        table.append(sum(a * math.sin(h * x) for h, a in partials))
    top = max(abs(v) for v in table) or 1.0
    return [v / top for v in table]


SINE = wavetable([(1, 1.0)])
SOFT = wavetable([(1, 1.0), (2, 0.25), (3, 0.08)])  # warm pad and bass
BRIGHT = wavetable([(1, 1.0), (2, 0.5), (3, 0.3), (4, 0.15), (5, 0.1)])  # lead and chimes
SQUARE = wavetable([(h, 1.0 / h) for h in range(1, 16, 2)])  # band-limited square: buzzers and horn
SAW = wavetable([(h, 1.0 / h) for h in range(1, 13)])  # creaks


def note_hz(name):
    """'A4' -> 440 Hz; sharps as 'C#5'."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    return 440.0 * 2.0 ** ((semis + 12 * (int(rest) - 4)) / 12.0)


def tone(buf, start, length, freq, amp, table=SINE, attack=0.005, decay=None, release=0.05,
         glide_to=None, vibrato=0.0, wrap=False):
    """Adds a note: linear attack, optional exponential decay (time constant in seconds), a linear
    release after `length`, an optional glide of the pitch and a gentle vibrato (in semitones).
    With `wrap` the note's tail continues at the start of the buffer (for loops)."""
    n = len(buf)
    s0 = frames(start)
    held = frames(length)
    rel = max(1, frames(release))
    atk = max(1, frames(attack))
    fall = math.exp(-1.0 / (decay * RATE)) if decay else 1.0
    mask = TABLE_SIZE - 1
    phase = 0.0
    level = 1.0
    total = held + rel
    for i in range(total):
        j = s0 + i
        if wrap:
            j %= n
        elif j >= n:
            break
        e = level if i >= atk else level * i / atk
        level *= fall
        if i >= held:
            e *= 1.0 - (i - held) / rel
        f = freq
        if glide_to is not None:
            f = freq * (glide_to / freq) ** (i / total)
        if vibrato:
            f *= 2.0 ** (vibrato * math.sin(2.0 * math.pi * 5.0 * i / RATE) / 12.0)
        buf[j] += table[int(phase) & mask] * e * amp
        phase += f * TABLE_SIZE / RATE


def noise_burst(buf, rng, start, length, amp, smooth=0.0, decay=None, attack=0.001):
    """Adds white noise, low-passed by a one-pole filter (`smooth` near 1 is darker)."""
    s0 = frames(start)
    count = frames(length)
    atk = max(1, frames(attack))
    fall = math.exp(-1.0 / (decay * RATE)) if decay else 1.0
    level = 1.0
    y = 0.0
    for i in range(count):
        j = s0 + i
        if j >= len(buf):
            break
        y += (1.0 - smooth) * (rng.uniform(-1.0, 1.0) - y)
        e = level if i >= atk else level * i / atk
        level *= fall
        buf[j] += y * e * amp


def looped_noise(seconds, rng, smooth, high_pass=0.0):
    """A noise bed whose end runs into its start: the tail past the loop is cross-faded over the head."""
    n = frames(seconds)
    fade = frames(0.25)
    raw = []
    y = 0.0
    low = 0.0
    for _ in range(n + fade):
        y += (1.0 - smooth) * (rng.uniform(-1.0, 1.0) - y)
        low += 0.02 * (y - low)
        raw.append(y - high_pass * low)
    out = raw[:n]
    for i in range(fade):
        w = i / fade
        out[i] = raw[i] * math.sqrt(w) + raw[n + i] * math.sqrt(1.0 - w)
    return out


def silence(seconds):
    return [0.0] * frames(seconds)


# ---- the sounds -----------------------------------------------------------------------------------------


def ui_click(rng):
    buf = silence(0.06)
    tone(buf, 0, 0.0, 2200, 0.6, SINE, attack=0.0005, decay=0.008, release=0.05)
    noise_burst(buf, rng, 0, 0.01, 0.3, smooth=0.3, decay=0.002)
    return buf


def popup(rng):
    buf = silence(0.25)
    tone(buf, 0, 0.18, 520, 0.7, SOFT, attack=0.01, release=0.06, glide_to=1250)
    return buf


def win_jingle(rng):
    buf = silence(1.6)
    for k, name in enumerate(["C5", "E5", "G5", "C6"]):
        tone(buf, 0.15 * k, 0.14, note_hz(name), 0.5, BRIGHT, attack=0.005, decay=0.25, release=0.05)
    for name in ["C5", "E5", "G5", "C6"]:
        tone(buf, 0.62, 0.6, note_hz(name), 0.25, SOFT, attack=0.02, decay=0.6, release=0.35, vibrato=0.08)
    return buf


def lose_jingle(rng):
    buf = silence(1.4)
    for k, name in enumerate(["G4", "F#4", "F4"]):
        tone(buf, 0.25 * k, 0.22, note_hz(name), 0.5, SQUARE, attack=0.01, decay=0.4, release=0.04)
    tone(buf, 0.75, 0.35, note_hz("E4"), 0.5, SQUARE, attack=0.01, release=0.25, glide_to=note_hz("C4"),
         vibrato=0.3)
    return buf


def task_complete(rng):
    buf = silence(0.6)
    for start, name in [(0.0, "E5"), (0.12, "B5")]:
        f = note_hz(name)
        tone(buf, start, 0.0, f, 0.5, BRIGHT, attack=0.002, decay=0.18, release=0.4)
        tone(buf, start, 0.0, f * 2.76, 0.12, SINE, attack=0.002, decay=0.06, release=0.2)  # bell partial
    return buf


def correct(rng):
    buf = silence(0.35)
    tone(buf, 0.0, 0.08, note_hz("C6"), 0.5, BRIGHT, decay=0.15, release=0.03)
    tone(buf, 0.1, 0.12, note_hz("G6"), 0.5, BRIGHT, decay=0.2, release=0.1)
    return buf


def wrong(rng):
    buf = silence(0.4)
    tone(buf, 0.0, 0.13, 150, 0.5, SQUARE, attack=0.004, release=0.02)
    tone(buf, 0.18, 0.18, 140, 0.5, SQUARE, attack=0.004, release=0.04)
    return buf


def coin(rng):
    buf = silence(0.3)
    tone(buf, 0.0, 0.06, note_hz("B5"), 0.4, SQUARE, attack=0.001, release=0.01)
    tone(buf, 0.06, 0.1, note_hz("E6"), 0.4, SQUARE, attack=0.001, decay=0.08, release=0.12)
    return buf


def typing_key(rng):
    buf = silence(0.04)
    noise_burst(buf, rng, 0, 0.03, 0.6, smooth=0.5, decay=0.004)
    tone(buf, 0, 0.0, 1800 + rng.uniform(-100, 100), 0.25, SINE, attack=0.0005, decay=0.004, release=0.02)
    return buf


def footstep(pitch):
    def make(rng):
        buf = silence(0.18)
        noise_burst(buf, rng, 0, 0.16, 0.7, smooth=0.93, decay=0.035, attack=0.003)
        tone(buf, 0, 0.0, 85 * pitch, 0.5, SINE, attack=0.002, decay=0.03, release=0.1, glide_to=55 * pitch)
        noise_burst(buf, rng, 0.01, 0.05, 0.12, smooth=0.4, decay=0.01)  # grit of the sole
        return buf

    return make


def engine_loop(rng):
    seconds = 2.0
    buf = looped_noise(seconds, rng, smooth=0.97)
    buf = [v * 0.35 for v in buf]
    n = len(buf)
    # Every partial and the throb complete whole cycles in the loop, so its end meets its start.
    for h, a in [(45, 0.5), (90, 0.35), (135, 0.2), (180, 0.12), (270, 0.06)]:
        for i in range(n):
            t = i / RATE
            throb = 0.8 + 0.2 * math.sin(2.0 * math.pi * 6.0 * t)
            buf[i] += a * throb * math.sin(2.0 * math.pi * h * t)
    return buf


def car_horn(rng):
    buf = silence(0.7)
    for f in (410, 517):
        tone(buf, 0.0, 0.6, f, 0.35, SQUARE, attack=0.015, release=0.08)
    return buf


def punch_hit(rng):
    buf = silence(0.25)
    tone(buf, 0, 0.0, 160, 0.8, SINE, attack=0.001, decay=0.06, release=0.18, glide_to=45)
    noise_burst(buf, rng, 0, 0.08, 0.5, smooth=0.6, decay=0.015)
    return buf


def water_spray_loop(rng):
    return looped_noise(2.0, rng, smooth=0.35, high_pass=0.9)


def shaver_buzz(rng):
    buf = silence(0.3)
    tone(buf, 0.0, 0.27, 118, 0.45, SAW, attack=0.005, release=0.02)
    tone(buf, 0.0, 0.27, 236, 0.2, SQUARE, attack=0.005, release=0.02)
    noise_burst(buf, rng, 0, 0.27, 0.12, smooth=0.3, decay=0.3)
    return buf


def door_open(rng):
    buf = silence(0.9)
    # The creak: a buzzy tone whose pitch wanders as the hinge turns.
    s0 = frames(0.02)
    count = frames(0.75)
    phase = 0.0
    mask = TABLE_SIZE - 1
    wobble = rng.uniform(0, math.pi)
    for i in range(count):
        t = i / RATE
        f = 190 + 60 * math.sin(2.0 * math.pi * 1.3 * t + wobble) + 25 * math.sin(2.0 * math.pi * 7.0 * t)
        e = min(1.0, t / 0.05) * max(0.0, 1.0 - t / 0.75) ** 0.5
        buf[s0 + i] += SAW[int(phase) & mask] * e * 0.35
        phase += f * TABLE_SIZE / RATE
    tone(buf, 0.78, 0.0, 70, 0.5, SINE, attack=0.002, decay=0.04, release=0.1)  # the door meets its stop
    return buf


def beep(rng):
    buf = silence(0.2)
    tone(buf, 0, 0.17, 1000, 0.6, SINE, attack=0.005, release=0.02)
    return buf


def school_bell(rng):
    # An electric bell: a clapper striking a bright bell twenty-five times a second.
    buf = silence(2.0)
    strike = 0.0
    while strike < 1.9:
        for f, a in ((1320, 0.3), (2650, 0.12), (3900, 0.05)):
            tone(buf, strike, 0.0, f, a, SINE, attack=0.0005, decay=0.03, release=0.02)
        strike += 0.04
    return buf


def scream(rng):
    buf = silence(1.1)
    tone(buf, 0, 0.95, 780, 0.35, SAW, attack=0.03, release=0.12, glide_to=1250)
    tone(buf, 0, 0.95, 1560, 0.12, SQUARE, attack=0.03, release=0.12, glide_to=2500)
    noise_burst(buf, rng, 0, 0.95, 0.08, smooth=0.5, decay=0.6)
    return buf


def police_siren(rng):
    # A wail rising and falling twice.
    buf = silence(3.0)
    tone(buf, 0.0, 0.7, 620, 0.3, SQUARE, attack=0.02, release=0.05, glide_to=1180)
    tone(buf, 0.75, 0.7, 1180, 0.3, SQUARE, attack=0.02, release=0.05, glide_to=620)
    tone(buf, 1.5, 0.7, 620, 0.3, SQUARE, attack=0.02, release=0.05, glide_to=1180)
    tone(buf, 2.25, 0.65, 1180, 0.3, SQUARE, attack=0.02, release=0.05, glide_to=620)
    return buf


def laugh(rng):
    # "Ha ha ha ha": short vowel bursts falling in pitch.
    buf = silence(1.2)
    for i in range(5):
        start = i * 0.2
        f = 330 - i * 18
        tone(buf, start, 0.11, f, 0.35, SAW, attack=0.01, release=0.05)
        tone(buf, start, 0.11, 2 * f, 0.15, SINE, attack=0.01, release=0.05)
        noise_burst(buf, rng, start, 0.03, 0.1, smooth=0.4, decay=0.02)
    return buf


def countdown_tick(rng):
    buf = silence(0.08)
    tone(buf, 0, 0.0, 1500, 0.6, SINE, attack=0.0005, decay=0.012, release=0.06)
    tone(buf, 0, 0.0, 3100, 0.2, SINE, attack=0.0005, decay=0.005, release=0.03)
    return buf


def music_loop(bpm, chords, arpeggio, lead, pad_table=SOFT):
    """Two beats per chord; everything lands on a circular buffer so the loop has no seam.
    `arpeggio`: chord-tone indexes per eighth note (None rests); `lead`: (beat, beats, note) triples."""
    beat = 60.0 / bpm
    seconds = beat * 2 * len(chords)

    def make(rng):
        buf = silence(seconds)
        for k, chord in enumerate(chords):
            start = k * 2 * beat
            root = note_hz(chord[0]) / 2
            tone(buf, start, 2 * beat * 0.9, root, 0.35, SOFT, attack=0.01, decay=1.2, release=0.1, wrap=True)
            for name in chord:
                tone(buf, start, 2 * beat * 0.95, note_hz(name), 0.12, pad_table, attack=0.08, release=0.25,
                     wrap=True)
            for e, idx in enumerate(arpeggio):
                if idx is None:
                    continue
                name = chord[idx % len(chord)]
                f = note_hz(name) * (2 if idx >= len(chord) else 1)
                tone(buf, start + e * beat / 2, beat * 0.3, f, 0.1, BRIGHT, attack=0.004, decay=0.15, release=0.08,
                     wrap=True)
        for at, length, name in lead:
            tone(buf, at * beat, length * beat * 0.9, note_hz(name), 0.14, SINE, attack=0.02, release=0.12,
                 vibrato=0.1, wrap=True)
        return buf

    return make, seconds


MENU_MUSIC, MENU_SECONDS = music_loop(
    100, [["C4", "E4", "G4"], ["G3", "B3", "D4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"]],
    [0, 1, 2, 1], [(0, 1.5, "E5"), (2, 1.5, "D5"), (4, 1.5, "C5"), (6, 1.5, "A4")])
LEVEL_MUSIC, LEVEL_SECONDS = music_loop(
    120, [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]],
    [0, 1, 2, 3, 2, 1, 0, 1], [(0, 1, "G5"), (1, 1, "E5"), (3, 1, "C5"), (5, 1, "E5"), (6, 2, "D5")])
# The gym's track: quicker and in a minor key, to push the taps along.
WORKOUT_MUSIC, WORKOUT_SECONDS = music_loop(
    140, [["A3", "C4", "E4"], ["F3", "A3", "C4"], ["D3", "F3", "A3"], ["E3", "G#3", "B3"]],
    [0, 2, 1, 2, 0, 2, 3, 2], [(0, 1, "A4"), (2, 1, "C5"), (4, 1, "A4"), (6, 2, "B4")])
CUTSCENE_MUSIC, CUTSCENE_SECONDS = music_loop(
    80, [["A3", "C4", "E4"], ["F3", "A3", "C4"], ["C4", "E4", "G4"], ["G3", "B3", "D4"]],
    [0, None, 2, None], [(0, 3, "E5"), (4, 3, "C5")], pad_table=SINE)

# name: (maker, seconds, loops)
SOUNDS = {
    "ui_click": (ui_click, 0.06, False),
    "popup": (popup, 0.25, False),
    "win_jingle": (win_jingle, 1.6, False),
    "lose_jingle": (lose_jingle, 1.4, False),
    "task_complete": (task_complete, 0.6, False),
    "correct": (correct, 0.35, False),
    "wrong": (wrong, 0.4, False),
    "coin": (coin, 0.3, False),
    "typing_key": (typing_key, 0.04, False),
    "footstep_1": (footstep(1.0), 0.18, False),
    "footstep_2": (footstep(1.2), 0.18, False),
    "engine_loop": (engine_loop, 2.0, True),
    "car_horn": (car_horn, 0.7, False),
    "punch_hit": (punch_hit, 0.25, False),
    "water_spray_loop": (water_spray_loop, 2.0, True),
    "door_open": (door_open, 0.9, False),
    "shaver_buzz": (shaver_buzz, 0.3, False),
    "beep": (beep, 0.2, False),
    "countdown_tick": (countdown_tick, 0.08, False),
    "school_bell": (school_bell, 2.0, False),
    "scream": (scream, 1.1, False),
    "laugh": (laugh, 1.2, False),
    "police_siren": (police_siren, 3.0, False),
    "menu_music_loop": (MENU_MUSIC, MENU_SECONDS, True),
    "level_music_loop": (LEVEL_MUSIC, LEVEL_SECONDS, True),
    "cutscene_music_loop": (CUTSCENE_MUSIC, CUTSCENE_SECONDS, True),
    "workout_music_loop": (WORKOUT_MUSIC, WORKOUT_SECONDS, True),
}

# ---- output ---------------------------------------------------------------------------------------------


def to_pcm(samples, loops):
    top = max((abs(v) for v in samples), default=0.0) or 1.0
    scale = PEAK / top
    if not loops:
        # A short fade at the very end, so a one-shot never stops on a click.
        tail = min(len(samples), frames(0.005))
        for i in range(tail):
            samples[len(samples) - 1 - i] *= i / tail
    pcm = [max(-32767, min(32767, int(round(v * scale * 32767)))) for v in samples]
    return struct.pack("<%dh" % len(pcm), *pcm)


def write_wav(path, data):
    tmp = path + ".tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)
    os.replace(tmp, path)


def main(argv):
    parser = argparse.ArgumentParser(description="Synthesise the game's sounds into WAV files.")
    parser.add_argument("out", nargs="?", help="folder to write the WAV files into")
    parser.add_argument("--only", help="comma-separated names to make instead of all")
    parser.add_argument("--list", action="store_true", help="print name, seconds and loop|once, then stop")
    args = parser.parse_args(argv)

    if args.list:
        for name, (_, seconds, loops) in SOUNDS.items():
            print("%s %.6f %s" % (name, frames(seconds) / RATE, "loop" if loops else "once"))
        return 0
    if not args.out:
        parser.error("an output folder is needed")
    names = list(SOUNDS)
    if args.only:
        names = [n.strip() for n in args.only.split(",") if n.strip()]
        unknown = [n for n in names if n not in SOUNDS]
        if unknown:
            parser.error("unknown sounds: " + ", ".join(unknown))
    os.makedirs(args.out, exist_ok=True)
    for name in names:
        maker, seconds, loops = SOUNDS[name]
        rng = random.Random(zlib.crc32(name.encode()))
        samples = maker(rng)
        assert len(samples) == frames(seconds), name
        write_wav(os.path.join(args.out, name + ".wav"), to_pcm(samples, loops))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
