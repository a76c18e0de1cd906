#!/usr/bin/env python3
"""Synthesises the game's sounds: every file that Data/AudioPath.json names, as Ogg Vorbis
under Sound/. Music rows become short looping tunes, effect rows short cues whose shape follows
the name (a coin rings upward, a game over falls, a flame hisses). Each theme gets its own key
and timbre, so the four shafts sound different.

Usage: tools/content/generate_sounds.py [RESOURCES_DIR]   (needs oggenc, Debian's vorbis-tools)
"""
import json
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
THEMES = {  # base frequency (Hz), waveform, tempo (beats per second)
    "Thriller": (196.0, "square", 2.0),
    "Girly": (329.6, "sine", 2.6),
    "USA": (261.6, "saw", 2.3),
    "KUSO": (233.1, "square", 3.0),
    "Title": (220.0, "sine", 1.8),
}
PENTATONIC = [0, 2, 4, 7, 9, 12, 14, 16]


def wave_at(shape, phase):
    phase -= math.floor(phase)
    if shape == "square":
        return 1.0 if phase < 0.5 else -1.0
    if shape == "saw":
        return 2.0 * phase - 1.0
    return math.sin(2.0 * math.pi * phase)


def note(freq, seconds, shape, volume=0.3, decay=6.0):
    count = int(seconds * RATE)
    return [volume * wave_at(shape, freq * i / RATE) * math.exp(-decay * i / RATE) for i in range(count)]


def sweep(start, end, seconds, shape, volume=0.35):
    count = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(count):
        t = i / count
        phase += (start + (end - start) * t) / RATE
        out.append(volume * wave_at(shape, phase) * (1.0 - t))
    return out


def noise(seconds, volume, rng, decay=4.0):
    count = int(seconds * RATE)
    return [volume * (rng.random() * 2 - 1) * math.exp(-decay * i / RATE) for i in range(count)]


def mix(*tracks):
    length = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(length)]


def concat(*parts):
    out = []
    for part in parts:
        out.extend(part)
    return out


def theme_of(name):
    for theme in THEMES:
        if name.endswith(theme):
            return theme
    return "Title"


def music(name, rng):
    base, shape, tempo = THEMES[theme_of(name)]
    beat = 1.0 / tempo
    melody, bass = [], []
    for bar in range(8):
        root = base / 2 * (1.0 if bar % 4 < 2 else 1.1225)
        bass.extend(note(root, beat * 2, "sine", 0.25, 1.5))
        bass.extend(note(root * 1.5, beat * 2, "sine", 0.2, 1.5))
        for _ in range(4):
            step = rng.choice(PENTATONIC)
            melody.extend(note(base * 2 ** (step / 12), beat, shape, 0.12, 3.0))
    return mix(melody, bass)


def effect(name, rng):
    base, shape, _ = THEMES[theme_of(name)]
    lower = name.lower()
    if "coin" in lower:
        return concat(note(base * 4, 0.07, "square", 0.25, 10), note(base * 6, 0.25, "square", 0.25, 12))
    if "gameover" in lower:
        return concat(*[note(base * 2 ** (-i / 4), 0.22, shape, 0.3, 4) for i in range(5)])
    if "thorn" in lower:
        return mix(noise(0.15, 0.4, rng, 20), sweep(base * 3, base, 0.15, "saw"))
    if "landmine" in lower:
        return mix(noise(0.6, 0.6, rng, 6), sweep(120, 40, 0.6, "sine", 0.5))
    if "ghost_catch" in lower:
        return sweep(base * 2, base * 4, 0.5, "sine", 0.3)
    if "ghost" in lower:
        return [0.3 * math.sin(2 * math.pi * (base * 2 + 30 * math.sin(i / RATE * 12)) * i / RATE)
                * min(1.0, (0.8 - i / RATE) * 4) for i in range(int(0.8 * RATE))]
    if "beam" in lower:
        return sweep(1800, 900, 0.35, "square", 0.2)
    if "trigger" in lower:
        return concat(note(900, 0.04, "square", 0.3, 30), note(600, 0.06, "square", 0.3, 30))
    if "arrow" in lower:
        return mix(noise(0.3, 0.25, rng, 8), sweep(700, 300, 0.3, "sine", 0.15))
    if "fireball" in lower:
        # A falling whoosh: lower and lower, under the roar.
        return mix(noise(0.6, 0.3, rng, 3), sweep(700, 110, 0.6, "saw", 0.25))
    if "flame" in lower:
        return noise(0.5, 0.35, rng, 3)
    if "ninja" in lower:
        return sweep(400, 1600, 0.2, "sine", 0.3)
    if "reveal" in lower or "summon" in lower:
        return concat(*[note(base * 2 ** (s / 12), 0.09, "sine", 0.3, 8) for s in (0, 4, 7, 12, 16)])
    if "close" in lower:
        return sweep(900, 400, 0.12, "sine", 0.3)
    if "play" in lower:
        return concat(note(523, 0.08, "square", 0.2, 12), note(784, 0.16, "square", 0.2, 10))
    return note(880 + 110 * (sum(map(ord, name)) % 5), 0.08, "sine", 0.3, 25)  # taps and menus


def write_ogg(samples, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    peak = max(1e-6, max(abs(s) for s in samples))
    scale = min(1.0, 0.9 / peak)
    with tempfile.NamedTemporaryFile(suffix=".wav", delete=False) as handle:
        wav_path = handle.name
    try:
        with wave.open(wav_path, "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(b"".join(struct.pack("<h", int(s * scale * 32767)) for s in samples))
        subprocess.run(["oggenc", "--quiet", "-q", "1", "-o", path, wav_path], check=True)
    finally:
        os.unlink(wav_path)


def main():
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "Resources")
    with open(os.path.join(resources, "Data", "AudioPath.json")) as table:
        rows = json.load(table)
    for row in rows:
        name = os.path.basename(row["AUDIO_PATH"])
        rng = random.Random(name)  # the same file every time
        samples = music(name, rng) if row["AUDIO_TYPE"] == 1 else effect(name, rng)
        write_ogg(samples, os.path.join(resources, "Sound", row["AUDIO_PATH"] + ".ogg"))
    print(f"generate_sounds: {len(rows)} sounds written")


if __name__ == "__main__":
    main()
