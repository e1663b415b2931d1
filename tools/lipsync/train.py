#!/usr/bin/python3
"""Trains the eight mouth models of lip-sync detection on speech that espeak-ng synthesises with phoneme timings.

Every step is seeded, so the same packages give the same bytes. The models are written in the recogniser's binary
definition layout (big-endian float items): 5 states (3 emitting), streams of 8, 8, 8 and 3 values with stream
weights 1, 7 full-covariance Gaussians per stream and state, and a left-to-right transition matrix.

usage: train.py --events PROGRAM --features PROGRAM --out DIR [--work DIR]
"""

import argparse
import os
import random
import re
import struct
import subprocess
import sys
import tempfile

os.environ.setdefault("OMP_NUM_THREADS", "1")
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")

import numpy as np  # noqa: E402
from sklearn.mixture import GaussianMixture  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CLASSES = "ABCDEFGX"
VOICES = ["en-us", "en-gb", "en-gb-x-rp", "en-gb-scotland", "en-gb-x-gbclan"]
VARIANTS = ["", "+m1", "+m3", "+m5", "+f1", "+f2", "+f5"]
RATES = [(140, 40), (175, 55), (210, 70)]
SENTENCES_PER_VOICE = 2
SEED = 20261214
ESPEAK_RATE = 22050
# The front end: one frame every 10 ms over a 25 ms window.
FRAME_STEP = 0.010
FRAME_CENTRE = 0.0125
# Each frame is labelled with the mouth heard three frames (30 ms) before it, so that the models place every mouth
# change that much later than it is heard. The decoder counts frame t from t x 10 ms though its window is centred
# 12.5 ms later, and a mouth takes the whole animation frame its start falls in (half a frame, 21 ms at 24 fps, early
# on average): without the lag every mouth shows up about a frame early.
LABEL_LAG_FRAMES = 3
STREAMS = [list(range(0, 8)), list(range(9, 17)), list(range(18, 26)), [8, 17, 26]]
EMITTING = 3
MIXES = 7

# Item codes of the definition layout.
BEGINHMM, ENDHMM, NUMMIXES, NUMSTATES, STREAMINFO, VECSIZE, NULLD = 0, 2, 3, 4, 5, 6, 7
FULLC, STATE, MIXTURE, STREAM, SWEIGHTS, MEAN, INVCOVAR, GCONST, TRANSP, EOFSYM = 12, 14, 16, 17, 18, 19, 21, 23, 26, 29
KIND_MFCC_E_D_A = 500


def read_mouths():
    mouths = {}
    with open(os.path.join(HERE, "mouths.tsv"), encoding="utf-8") as table:
        for line in table:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            phoneme, mouth = line.split("\t")
            mouths[phoneme] = mouth
    return mouths


def sentences(rng, words, count):
    return [" ".join(rng.choice(words) for _ in range(rng.randint(5, 9))) for _ in range(count)]


def corpus():
    rng = random.Random(SEED)
    with open("/usr/share/dict/words", encoding="utf-8") as dictionary:
        words = sorted({w.strip() for w in dictionary if re.fullmatch(r"[a-z]{2,10}", w.strip())})
    utterances = []
    for voice in VOICES:
        for variant in VARIANTS:
            for rate, pitch in RATES:
                for text in sentences(rng, words, SENTENCES_PER_VOICE):
                    utterances.append((voice + variant, rate, pitch, text))
    return utterances


def speak(events, voice, rate, pitch, seed, wav, text):
    out = subprocess.run([events, voice, str(rate), str(pitch), str(seed), wav, text], check=True,
                         capture_output=True, text=True).stdout
    starts, end = [], None
    for line in out.splitlines():
        fields = line.split()
        if fields[0] == "PHONEME":
            starts.append((int(fields[1]) / ESPEAK_RATE, fields[2]))
        elif fields[0] == "END":
            end = int(fields[1]) / ESPEAK_RATE
    return starts, end


def read_features(path):
    with open(path, "rb") as f:
        frames, _, size, _ = struct.unpack("<iihh", f.read(12))
        data = np.frombuffer(f.read(), dtype="<f4")
    return data.reshape(frames, size // 4).astype(np.float64)


def frame_labels(frames, starts, end, mouths):
    labels = []
    for t in range(frames):
        centre = (t - LABEL_LAG_FRAMES) * FRAME_STEP + FRAME_CENTRE
        label = "X"
        for time, phoneme in starts:
            if time > centre:
                break
            if phoneme not in mouths:
                sys.exit("train.py: the phoneme %r has no mouth in mouths.tsv" % phoneme)
            label = mouths[phoneme]
        if end is not None and centre >= end:
            label = "X"
        labels.append(label)
    return labels


def segments(labels):
    """Runs of one class: (class, first frame, frames)."""
    runs, first = [], 0
    for t in range(1, len(labels) + 1):
        if t == len(labels) or labels[t] != labels[first]:
            runs.append((labels[first], first, t - first))
            first = t
    return runs


def even_split(length):
    return [min(EMITTING - 1, i * EMITTING // length) for i in range(length)]


def fit_state(frames):
    mixtures = []
    for stream in STREAMS:
        data = frames[:, stream]
        gmm = GaussianMixture(n_components=MIXES, covariance_type="full", random_state=0, reg_covar=1e-3,
                              max_iter=200, n_init=1)
        gmm.fit(data)
        mixtures.append(gmm)
    return mixtures


def emission(states, frames):
    return np.stack([sum(g.score_samples(frames[:, s]) for g, s in zip(state, STREAMS)) for state in states], axis=1)


def viterbi_split(scores):
    """The left-to-right path through the emitting states, each visited, of best total score."""
    length = scores.shape[0]
    best = np.full((length, EMITTING), -np.inf)
    back = np.zeros((length, EMITTING), dtype=int)
    best[0, 0] = scores[0, 0]
    for t in range(1, length):
        for s in range(EMITTING):
            stay = best[t - 1, s]
            move = best[t - 1, s - 1] if s > 0 else -np.inf
            back[t, s] = s if stay >= move else s - 1
            best[t, s] = max(stay, move) + scores[t, s]
    path, s = [0] * length, EMITTING - 1
    for t in range(length - 1, -1, -1):
        path[t] = s
        s = back[t, s]
    return path


def train_class(runs):
    """runs: the feature arrays of the class's segments. Answers the states' mixtures and the transition matrix."""
    splits = [even_split(len(run)) for run in runs]
    states = None
    for _ in range(3):
        states = [fit_state(np.concatenate([run[np.array(split) == s] for run, split in zip(runs, splits)]))
                  for s in range(EMITTING)]
        if _ == 2:
            break
        splits = [viterbi_split(emission(states, run)) if len(run) >= EMITTING else even_split(len(run))
                  for run in runs]
    durations = []
    for s in range(EMITTING):
        visits = [split.count(s) for split in splits if split.count(s) > 0]
        durations.append(max(1.0, float(np.mean(visits))))
    transitions = np.zeros((5, 5))
    transitions[0, 1] = 1.0
    for s, d in enumerate(durations, start=1):
        transitions[s, s] = 1.0 - 1.0 / d
        transitions[s, s + 1] = 1.0 / d
    return states, transitions


def model_bytes(states, transitions):
    items = [BEGINHMM, NUMSTATES, 5, STREAMINFO, 4, 8, 8, 8, 3, VECSIZE, 27, FULLC, NULLD, KIND_MFCC_E_D_A]
    for index, state in enumerate(states, start=2):
        items += [STATE, index, NUMMIXES, MIXES, MIXES, MIXES, MIXES, SWEIGHTS, 4, 1, 1, 1, 1]
        for number, gmm in enumerate(state, start=1):
            items += [STREAM, number]
            width = gmm.means_.shape[1]
            for m in range(MIXES):
                covariance = gmm.covariances_[m]
                inverse = np.linalg.inv(covariance)
                _, logdet = np.linalg.slogdet(covariance)
                items += [MIXTURE, m + 1, gmm.weights_[m], MEAN, width] + list(gmm.means_[m])
                items += [INVCOVAR, width] + [inverse[i, j] for i in range(width) for j in range(i, width)]
                items += [GCONST, width * np.log(2 * np.pi) + logdet]
    items += [TRANSP, 5] + list(transitions.flatten())
    items += [ENDHMM, EOFSYM]
    return struct.pack(">%df" % len(items), *items)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--events", required=True)
    parser.add_argument("--features", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--work")
    args = parser.parse_args()
    mouths = read_mouths()
    work = args.work or tempfile.mkdtemp(prefix="lipsync-train-")
    runs = {c: [] for c in CLASSES}
    for number, (voice, rate, pitch, text) in enumerate(corpus()):
        wav = os.path.join(work, "u%04d.wav" % number)
        mfcc = os.path.join(work, "u%04d.mfcc" % number)
        starts, end = speak(args.events, voice, rate, pitch, SEED + number, wav, text)
        subprocess.run([args.features, wav, mfcc], check=True, capture_output=True)
        frames = read_features(mfcc)
        for mouth, first, length in segments(frame_labels(len(frames), starts, end, mouths)):
            runs[mouth].append(frames[first:first + length])
    os.makedirs(args.out, exist_ok=True)
    for mouth in CLASSES:
        states, transitions = train_class(runs[mouth])
        data = model_bytes(states, transitions)
        assert len(data) == 15292, len(data)
        with open(os.path.join(args.out, mouth + ".hmm"), "wb") as out:
            out.write(data)
        print("%s: %d segments, %d frames" % (mouth, len(runs[mouth]), sum(len(r) for r in runs[mouth])))


if __name__ == "__main__":
    main()
