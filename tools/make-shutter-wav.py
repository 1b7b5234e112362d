#!/usr/bin/env python3
"""Synthesises the camera-shutter click played after each still: resources/shipped/Shutter.wav.

Two clicks (the blade opening, then closing) made of a short burst of noise, a metallic tick and a
low thump, each dying away fast; 0.3 s, 44.1 kHz, 16-bit mono PCM. The noise has a fixed seed, so
the file comes out the same on every run.

    python3 tools/make-shutter-wav.py [out.wav]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 44100
LENGTH = 0.30


def click(t, strength):
    """One blade movement at time t (seconds since it began)."""
    if t < 0:
        return 0.0
    noise = rng.uniform(-1.0, 1.0) * math.exp(-t / 0.004)
    tick = math.sin(2 * math.pi * 3400 * t) * math.exp(-t / 0.006)
    thump = math.sin(2 * math.pi * 170 * t) * math.exp(-t / 0.025) * min(1.0, t / 0.0015)
    return strength * (0.55 * noise + 0.35 * tick + 0.45 * thump)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'shipped', 'Shutter.wav')
    n = int(RATE * LENGTH)
    samples = []
    low = 0.0
    for i in range(n):
        t = i / RATE
        s = click(t, 1.0) + click(t - 0.085, 0.75)
        low += 0.35 * (s - low)  # a gentle low-pass takes the edge off the noise
        fade = min(1.0, (n - i) / (0.02 * RATE))  # end exactly at silence
        samples.append(low * fade)
    peak = max(abs(s) for s in samples) or 1.0
    frames = b''.join(struct.pack('<h', int(round(32767 * 0.8 * s / peak))) for s in samples)
    with wave.open(out, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


rng = random.Random(20261214)
if __name__ == '__main__':
    main()
