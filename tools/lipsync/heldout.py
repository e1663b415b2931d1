#!/usr/bin/python3
"""Speaks a text in one Festival voice into a held-out recording for the accuracy test: an 8 kHz 16-bit mono WAV with
0.3 s of seeded noise floor on each side, and the mouth of every 10 ms frame (the class of the last phone started by
the frame's centre, 12.5 ms into it; rest before the first and after the last spoken phone), 100 to a line.

usage: heldout.py VOICE TEXT-FILE OUT-PREFIX
"""

import os
import re
import subprocess
import sys
import tempfile

import numpy as np

import decode
import speech

PADDING = 0.3
NOISE = 24 / 32768.0


def main():
    voice, text_file, prefix = sys.argv[1:4]
    with open(text_file, encoding="utf-8") as f:
        text = re.sub(r"[^a-z ,.]", "", f.read().lower().replace("\n", " "))
    with tempfile.TemporaryDirectory() as scratch:
        wav, segs = os.path.join(scratch, "s.wav"), os.path.join(scratch, "s.segs")
        speech.festival(voice, [(text, wav, segs)], os.path.join(scratch, "s.scm"))
        timeline, end = speech.festival_timeline(segs, speech.read_table(speech.FESTIVAL_MOUTHS))
        narrow = os.path.join(scratch, "n.wav")
        subprocess.run(["sox", "-D", "-V1", wav, "-b", "16", narrow, "rate", "-v", "8000"], check=True)
        samples, _ = speech.read_wav(narrow)
    pad = int(PADDING * 8000)
    generator = np.random.Generator(np.random.PCG64(1))
    signal = np.concatenate([np.zeros(pad), samples, np.zeros(pad)])
    signal += generator.uniform(-NOISE, NOISE, len(signal))
    speech.write_wav(prefix + ".wav", signal, 8000)
    timeline = [(time + PADDING, mouth) for time, mouth in timeline] + [(end + PADDING, "X")]
    seconds = len(signal) / 8000
    labels, at, current = [], 0, "X"
    t = 0
    while t * decode.LABEL_STEP + decode.LABEL_CENTRE < seconds:
        centre = t * decode.LABEL_STEP + decode.LABEL_CENTRE
        while at < len(timeline) and timeline[at][0] <= centre:
            current = timeline[at][1]
            at += 1
        labels.append(current)
        t += 1
    with open(prefix + ".labels", "w", encoding="utf-8") as out:
        for i in range(0, len(labels), 100):
            out.write("".join(labels[i:i + 100]) + "\n")
    print("%s: %.2f s, %d labels" % (prefix, seconds, len(labels)))


if __name__ == "__main__":
    main()
