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


class Noise:
    """White noise from a fixed linear congruential sequence, so every run writes the same bytes."""

    def __init__(self, seed):
        self.state = seed

    def __call__(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def lowpass(samples, cutoff):
    """One-pole low-pass; cutoff(i) gives the corner frequency in Hz at sample i."""
    out, y = [], 0.0
    for i, x in enumerate(samples):
        a = 1.0 - math.exp(-2 * math.pi * cutoff(i) / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def normalise(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def whoosh():
    """Air past the arm: noise through a low-pass that opens and closes, swelling and fading (0.35 s)."""
    n, noise = int(0.35 * RATE), Noise(7)
    raw = [noise() for _ in range(n)]
    bell = [math.sin(math.pi * i / n) ** 2 for i in range(n)]
    filtered = lowpass(raw, lambda i: 300 + 2500 * bell[i])
    return normalise([s * bell[i] for i, s in enumerate(filtered)], 0.6)


def boom():
    """An explosion (1.6 s): a crack of bright noise darkening as it dies, over a low thump falling in pitch."""
    n, noise = int(1.6 * RATE), Noise(11)
    crack = lowpass([noise() for _ in range(n)], lambda i: 200 + 5000 * math.exp(-i / RATE * 6))
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (35 + 60 * math.exp(-t * 8)) / RATE
        attack = min(1.0, t / 0.004)
        thump = math.sin(phase) * math.exp(-t * 3.5)
        out.append(attack * (crack[i] * 2.5 * math.exp(-t * 2.8) + 0.9 * thump))
    return normalise(out, 0.9)


def slap():
    """A hit (0.15 s): a short bright burst of noise over a low knock."""
    n, noise = int(0.15 * RATE), Noise(23)
    burst = lowpass([noise() for _ in range(n)], lambda i: 3500)
    out = []
    for i in range(n):
        t = i / RATE
        knock = math.sin(2 * math.pi * 170 * t) * math.exp(-t * 40)
        out.append(min(1.0, t / 0.001) * (burst[i] * 3 * math.exp(-t * 60) + 0.7 * knock))
    return normalise(out, 0.8)


def groan():
    """A death (1.0 s): a buzzing voice sliding down with a wobble, then the body's thud on the ground."""
    n, noise = int(1.0 * RATE), Noise(31)
    dust = lowpass([noise() for _ in range(n)], lambda i: 600)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        freq = 210 * math.exp(-t * 1.4) * (1 + 0.03 * math.sin(2 * math.pi * 6 * t))
        phase += 2 * math.pi * freq / RATE
        voice = sum(math.sin(k * phase) / k for k in range(1, 6))  # a soft sawtooth
        env = min(1.0, t / 0.03) * max(0.0, 1 - t / 0.7)
        thud = 0.0
        if t >= 0.72:
            u = t - 0.72
            thud = math.sin(2 * math.pi * 55 * u) * math.exp(-u * 18) + dust[i] * 3 * math.exp(-u * 25)
        out.append(0.35 * voice * env + 0.9 * thud)
    return normalise(out, 0.85)


def crack():
    """A shot (0.3 s): a sharp burst of bright noise, a low punch under it and a short darker echo."""
    n, noise = int(0.3 * RATE), Noise(41)
    raw = [noise() for _ in range(n)]
    bright = lowpass(raw, lambda i: 7000)
    dark = lowpass(raw, lambda i: 900)
    out = []
    for i in range(n):
        t = i / RATE
        punch = math.sin(2 * math.pi * (90 + 140 * math.exp(-t * 60)) * t) * math.exp(-t * 30)
        echo = dark[i] * 1.6 * math.exp(-t * 14) * min(1.0, t / 0.02)
        out.append(min(1.0, t / 0.0005) * (bright[i] * 3.0 * math.exp(-t * 90) + 0.8 * punch + echo))
    return normalise(out, 0.85)


def boing():
    """A jump pad (0.5 s): a springy tone sliding up, wobbling fast and slower as the spring settles."""
    n = int(0.5 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        wobble = 0.18 * math.exp(-t * 5) * math.sin(2 * math.pi * (22 - 14 * t) * t)
        freq = (170 + 380 * (1 - math.exp(-t * 9))) * (1 + wobble)
        phase += 2 * math.pi * freq / RATE
        voice = math.sin(phase) + 0.3 * math.sin(2 * phase) + 0.12 * math.sin(3 * phase)
        out.append(min(1.0, t / 0.003) * math.exp(-t * 5.5) * voice)
    return normalise(out, 0.7)


def note(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def bells(notes, length):
    """Notes (start s, MIDI note, hold s, amplitude) as soft bells: each a fundamental with two overtones."""
    parts = []
    for start, midi, hold, amp in notes:
        f = note(midi)
        decay = 3.0 / hold
        parts += [(start, hold, f, amp, decay), (start, hold, 2 * f, amp * 0.3, decay * 1.6),
                  (start, hold * 0.5, 3 * f, amp * 0.12, decay * 2.5)]
    samples = tone(parts)
    samples += [0.0] * max(0, int(length * RATE) - len(samples))
    return samples


def fanfare():
    """Victory (1.5 s): a rising major arpeggio C5 E5 G5 C6, the top held over a C major chord."""
    samples = bells([(0.0, 72, 0.5, 0.5), (0.13, 76, 0.5, 0.5), (0.26, 79, 0.55, 0.5), (0.39, 84, 1.1, 0.6),
                     (0.39, 72, 1.1, 0.25), (0.39, 76, 1.1, 0.25), (0.39, 79, 1.1, 0.25)], 1.5)
    return normalise(samples, 0.8)


def lament():
    """Defeat (1.5 s): a falling minor motif G4 Eb4 D4 C4 on a hollow reed, the last note sagging."""
    out = [0.0] * int(1.5 * RATE)
    for start, midi, hold, sag in ((0.0, 67, 0.3, 0.0), (0.28, 63, 0.3, 0.0), (0.56, 62, 0.3, 0.0),
                                   (0.84, 60, 0.66, 0.03)):
        f0, phase = note(midi), 0.0
        for i in range(int(hold * RATE)):
            t = i / RATE
            freq = f0 * (1 - sag * t / hold) * (1 + 0.004 * math.sin(2 * math.pi * 5 * t))
            phase += 2 * math.pi * freq / RATE
            reed = sum(math.sin(k * phase) / k for k in (1, 3, 5, 7))  # odd harmonics: hollow
            env = min(1.0, t / 0.02) * min(1.0, (hold - t) / 0.06) * math.exp(-t * 1.2)
            out[int(start * RATE) + i] += 0.5 * env * reed
    return normalise(out, 0.75)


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
    write(os.path.join(folder, "throw.wav"), whoosh())
    write(os.path.join(folder, "explosion.wav"), boom())
    write(os.path.join(folder, "hit.wav"), slap())
    write(os.path.join(folder, "death.wav"), groan())
    write(os.path.join(folder, "shot.wav"), crack())
    write(os.path.join(folder, "jump.wav"), boing())
    write(os.path.join(folder, "victory.wav"), fanfare())
    write(os.path.join(folder, "defeat.wav"), lament())


if __name__ == "__main__":
    main()
