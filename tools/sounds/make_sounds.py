#!/usr/bin/env python3
"""Writes the game's small generated sounds to assets/sounds/ (16-bit PCM mono WAV).

    tools/sounds/make_sounds.py [assets folder]

The output is the same on every run, so regenerating changes nothing unless this script changes.
"""
import math
import os
import struct
import sys
import wave

RATE = 44100


def tone(parts):
    """Sums (start s, length s, frequency Hz, amplitude, decay per s) partials into one list of samples."""
    end = max(start + length for start, length, _, _, _ in parts)
    samples = [0.0] * int(end * RATE)
    for start, length, freq, amp, decay in parts:
        first = int(start * RATE)
        for i in range(int(length * RATE)):
            t = i / RATE
            # A short fade-in avoids a pop at the onset; the exponential tail makes it a pluck, not a beep.
            attack = min(1.0, t / 0.002)
            samples[first + i] += amp * attack * math.exp(-decay * t) * math.sin(2 * math.pi * freq * t)
    return samples


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    folder = os.path.join(assets, "sounds")
    os.makedirs(folder, exist_ok=True)
    # A 40 ms tick: a high partial over a lower body, both dying fast.
    write(os.path.join(folder, "click.wav"), tone([(0.0, 0.04, 2200, 0.6, 120), (0.0, 0.04, 900, 0.3, 90)]))
    # A two-note chime of 250 ms, the second note a fourth above the first; both ring out to silence.
    write(os.path.join(folder, "coin.wav"), tone([(0.0, 0.25, 988, 0.45, 25), (0.06, 0.19, 1319, 0.5, 20)]))


if __name__ == "__main__":
    main()
