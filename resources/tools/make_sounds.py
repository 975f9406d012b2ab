#!/usr/bin/python3
"""Writes the two notification sounds (16-bit PCM WAV):
connected.wav, mono 22050 Hz, a rising two-note chime; disconnected.wav, stereo 44100 Hz, a falling one.

Run from anywhere: /usr/bin/python3 resources/tools/make_sounds.py
"""
import math
import os
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(os.path.dirname(HERE), "sound")


def chime(rate, notes, note_len=0.16, tail=0.35, volume=0.42):
    """Soft bell notes: a sine with two partials, quick attack and exponential decay."""
    total = int(rate * (note_len * (len(notes) - 1) + note_len + tail))
    out = [0.0] * total
    for k, f in enumerate(notes):
        start = int(rate * note_len * k)
        for n in range(total - start):
            t = n / rate
            env = min(1.0, t / 0.006) * math.exp(-t * 7.0)
            v = math.sin(2 * math.pi * f * t) + 0.3 * math.sin(2 * math.pi * 2 * f * t) * math.exp(-t * 10.0)
            out[start + n] += volume * env * v / 1.3
    fade = int(rate * 0.02)
    for n in range(fade):
        out[total - 1 - n] *= n / fade
    return out


def write(path, rate, channels, samples, pan=0.0):
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        frames = bytearray()
        for v in samples:
            v = max(-1.0, min(1.0, v))
            if channels == 1:
                frames += struct.pack("<h", int(v * 32767))
            else:
                frames += struct.pack("<hh", int(v * (1 - pan) * 32767), int(v * (1 + pan) * 32767))
        w.writeframes(bytes(frames))


def main():
    os.makedirs(OUT, exist_ok=True)
    write(os.path.join(OUT, "connected.wav"), 22050, 1, chime(22050, [659.25, 987.77]))
    write(os.path.join(OUT, "disconnected.wav"), 44100, 2, chime(44100, [783.99, 523.25]), pan=0.0)


if __name__ == "__main__":
    main()
