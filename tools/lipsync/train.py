#!/usr/bin/python3
"""Trains the eight mouth models of lip-sync detection on labelled synthetic speech of two synthesiser families.

The corpus: random sentences of words from wamerican, spoken by espeak-ng in every English voice with every variant
(but the Caribbean voice and the m7 variant, which the accuracy test keeps for itself) at varied rates and pitches, and
by Festival's kal diphone voice and slt statistical voice (its ked voice is the accuracy test's); each utterance changed
as speech.py describes. Every step is seeded, so the same packages give the same bytes.

The models are written in the recogniser's binary definition layout (big-endian float items): 5 states (3 emitting),
streams of 8, 8, 8 and 3 values, 7 full-covariance Gaussians per stream and state, stream weights, and a left-to-right
transition matrix. Beside what maximum likelihood fits, two things are tuned on a development set of other sentences
from the same voices, by the decoding of decode.py: the stream weights (shared by all models; they scale the sound's
evidence against the bigram and the durations) and each class's log-likelihood offset (folded into the first stream's
GCONSTs), which balance the classes so that none wins by default.

usage: train.py --events PROGRAM --features PROGRAM --out DIR [--work DIR] [--jobs N] [--subset]
"""

import argparse
import concurrent.futures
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

import decode  # noqa: E402
import speech  # noqa: E402

CLASSES = decode.CLASSES
SEED = 20261214
ESPEAK_VOICES = ["en-us", "en-gb", "en-gb-x-rp", "en-gb-scotland", "en-gb-x-gbclan", "en-gb-x-gbcwmd", "en-us-nyc"]
HELD_OUT_VARIANT = "m7"
FESTIVAL_VOICES = ["kal_diphone", "cmu_us_slt_arctic_hts"]
# Besides, the commonest voices and variants as espeak-ng speaks them, unchanged over a faint noise floor.
PLAIN_VOICES = ["en-us", "en-gb", "en-gb-x-rp", "en-gb-scotland", "en-gb-x-gbclan"]
PLAIN_VARIANTS = ["", "+m1", "+m3", "+m5", "+f1", "+f2", "+f5"]
PLAIN_RATES = [(140, 40), (175, 55), (210, 70)]
FESTIVAL_UTTERANCES = 240  # per voice
DEVELOPMENT = {"espeak": 80, "festival": 30}  # festival's per voice
CLEAN_SHARE = 0.25
TWO_SENTENCES = 0.3
# The subset that --subset trains (scripts/lipsync-train --verify): a tenth of each source, no tuning.
SUBSET_STEP = 10
# Each frame is labelled with the mouth heard three frames (30 ms) before it, so that the models place every mouth
# change that much later than it is heard. The decoder counts frame t from t x 10 ms though its window is centred
# 12.5 ms later, and a mouth takes the whole animation frame its start falls in (half a frame, 21 ms at 24 fps, early
# on average): without the lag every mouth shows up about a frame early.
LABEL_LAG_FRAMES = 3
STREAMS = [list(range(0, 8)), list(range(9, 17)), list(range(18, 26)), [8, 17, 26]]
EMITTING = 3
MIXES = 7
# At most this many frames per class and state go into a fit, drawn evenly: the classes weigh alike, and B, which is
# most of speech, does not spread its mixtures over every sound.
FRAMES_PER_STATE = 60000

# Item codes of the definition layout.
BEGINHMM, ENDHMM, NUMMIXES, NUMSTATES, STREAMINFO, VECSIZE, NULLD = 0, 2, 3, 4, 5, 6, 7
FULLC, STATE, MIXTURE, STREAM, SWEIGHTS, MEAN, INVCOVAR, GCONST, TRANSP, EOFSYM = 12, 14, 16, 17, 18, 19, 21, 23, 26, 29
KIND_MFCC_E_D_A = 500


# --- The corpus -----------------------------------------------------------------------------------------------------

def espeak_variants():
    data = re.search(r"Data at: (\S+)", subprocess.run(["espeak-ng", "--version"], capture_output=True,
                                                       text=True).stdout).group(1)
    names = sorted(os.listdir(os.path.join(data, "voices", "!v")))
    return [""] + ["+" + name for name in names if name != HELD_OUT_VARIANT]


def sentence(rng, words):
    return " ".join(rng.choice(words) for _ in range(rng.randint(5, 9)))


def utterance(rng, words, family, voice):
    texts = [sentence(rng, words) for _ in range(2 if rng.random() < TWO_SENTENCES else 1)]
    item = {"family": family, "voice": voice, "texts": texts, "recipe": speech.recipe(rng, CLEAN_SHARE)}
    if family == "espeak":
        item["rate"], item["pitch"] = rng.randint(120, 230), rng.randint(15, 85)
    return item


def corpus():
    """The training items and the development items, in a fixed order."""
    rng = random.Random(SEED)
    with open("/usr/share/dict/words", encoding="utf-8") as dictionary:
        words = sorted({w.strip() for w in dictionary if re.fullmatch(r"[a-z]{2,10}", w.strip())})
    training, development = [], []
    variants = espeak_variants()
    for voice in ESPEAK_VOICES:
        for variant in variants:
            training.append(utterance(rng, words, "espeak", voice + variant))
    for voice in FESTIVAL_VOICES:
        for _ in range(FESTIVAL_UTTERANCES):
            training.append(utterance(rng, words, "festival", voice))
    for _ in range(DEVELOPMENT["espeak"]):
        development.append(utterance(rng, words, "espeak", rng.choice(ESPEAK_VOICES) + rng.choice(variants)))
    for voice in FESTIVAL_VOICES:
        for _ in range(DEVELOPMENT["festival"]):
            development.append(utterance(rng, words, "festival", voice))
    for voice in PLAIN_VOICES:
        for variant in PLAIN_VARIANTS:
            for rate, pitch in PLAIN_RATES:
                for _ in range(2):
                    training.append({"family": "espeak", "voice": voice + variant, "texts": [sentence(rng, words)],
                                     "rate": rate, "pitch": pitch, "recipe": speech.plain()})
    return training, development


# --- Speech to frames -----------------------------------------------------------------------------------------------

def read_features(path):
    with open(path, "rb") as f:
        frames, _, size, _ = struct.unpack("<iihh", f.read(12))
        data = np.frombuffer(f.read(), dtype="<f4")
    return data.reshape(frames, size // 4).astype(np.float64)


def frame_labels(frames, timeline, lag):
    """The class index of every 10 ms frame: the mouth heard lag frames before the frame's centre."""
    labels = []
    at, current = 0, CLASSES.index("X")
    for t in range(frames):
        centre = (t - lag) * decode.LABEL_STEP + decode.LABEL_CENTRE
        while at < len(timeline) and timeline[at][0] <= centre:
            current = CLASSES.index(timeline[at][1])
            at += 1
        labels.append(current)
    return labels


def festival_batches(items, work, prefix, size=40):
    """The Festival jobs of the items, by voice, in batches: (voice, [(text, wav, segs)], script)."""
    batches = {}
    for number, item in items:
        if item["family"] != "festival":
            continue
        jobs = batches.setdefault(item["voice"], [])
        for part, text in enumerate(item["texts"]):
            stem = os.path.join(work, "%sf%05d-%d" % (prefix, number, part))
            jobs.append((text, stem + ".wav", stem + ".segs"))
    return [(voice, jobs[i:i + size], os.path.join(work, "%s%s-%d.scm" % (prefix, voice, i)))
            for voice, jobs in sorted(batches.items()) for i in range(0, len(jobs), size)]


def run_festival(batch):
    _, jobs, _ = batch
    if not all(os.path.exists(wav) and os.path.exists(segs) for _, wav, segs in jobs):
        speech.festival(*batch)


def synthesise(args):
    """One item's augmented speech, written to its WAV (Festival's parts were spoken before): its unlagged timeline."""
    number, item, tools, work, prefix = args
    stem = os.path.join(work, "%s%05d" % (prefix, number))
    parts = []
    for part, text in enumerate(item["texts"]):
        if item["family"] == "espeak":
            source = "%s-%d.wav" % (stem, part)
            timeline, end = speech.espeak(tools["events"], item["voice"], item["rate"], item["pitch"], text, source,
                                          speech.read_table(speech.ESPEAK_MOUTHS))
        else:
            source = os.path.join(work, "%sf%05d-%d.wav" % (prefix, number, part))
            timeline, end = speech.festival_timeline(source[:-4] + ".segs", speech.read_table(speech.FESTIVAL_MOUTHS))
        parts.append(speech.changed(source, timeline, end, item["recipe"], stem))
        os.remove(source)
    signal, timeline = speech.assemble(parts, item["recipe"])
    speech.write_wav(stem + ".wav", signal)
    return timeline


def code_batch(args):
    """Codes a batch of the items' WAVs in one run of the features program, and keeps each item's frames and timeline
    in its .item file (the frames, then the timeline's times and classes)."""
    features, stems, timelines = args
    pairs = [path for stem in stems for path in (stem + ".wav", stem + ".mfcc")]
    subprocess.run([features] + pairs, check=True, capture_output=True)
    for stem, timeline in zip(stems, timelines):
        frames = read_features(stem + ".mfcc").astype(np.float32)
        with open(stem + ".item", "wb") as out:
            np.save(out, frames)
            np.save(out, np.array([time for time, _ in timeline]))
            np.save(out, np.array([CLASSES.index(mouth) for _, mouth in timeline]))
        os.remove(stem + ".wav")
        os.remove(stem + ".mfcc")


def read_item(stem):
    with open(stem + ".item", "rb") as f:
        frames, times, mouths = np.load(f), np.load(f), np.load(f)
    return frames, [(float(t), CLASSES[m]) for t, m in zip(times, mouths)]


def prepare_all(items, tools, work, jobs, prefix="u", batch=40):
    """Every item's (frames, unlagged timeline), in order. Items already prepared in the work folder are kept, so that
    a run stopped part way goes on where it stopped."""
    numbered = list(enumerate(items))
    stems = [os.path.join(work, "%s%05d" % (prefix, n)) for n, _ in numbered]
    todo = [(n, item) for (n, item), stem in zip(numbered, stems) if not os.path.exists(stem + ".item")]
    with concurrent.futures.ProcessPoolExecutor(max_workers=jobs) as pool:
        list(pool.map(run_festival, festival_batches(todo, work, prefix)))
        timelines = list(pool.map(synthesise, [(n, item, tools, work, prefix) for n, item in todo], chunksize=4))
        todo_stems = [stems[n] for n, _ in todo]
        batches = [(tools["features"], todo_stems[i:i + batch], timelines[i:i + batch])
                   for i in range(0, len(todo), batch)]
        list(pool.map(code_batch, batches))
    return [read_item(stem) for stem in stems]


# --- Maximum-likelihood training ------------------------------------------------------------------------------------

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


def thinned(frames, cap):
    if len(frames) <= cap:
        return frames
    return frames[np.linspace(0, len(frames) - 1, cap).astype(int)]


def fit_state(frames):
    mixtures = []
    for stream in STREAMS:
        gmm = GaussianMixture(n_components=MIXES, covariance_type="full", random_state=0, reg_covar=1e-3,
                              max_iter=200, n_init=1)
        gmm.fit(frames[:, stream])
        mixtures.append(gmm)
    return mixtures


def stream_scores(states, frames):
    """frames x states x streams log outputs."""
    return np.stack([np.stack([g.score_samples(frames[:, s]) for g, s in zip(state, STREAMS)], axis=1)
                     for state in states], axis=1)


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
    """runs: the feature arrays of the class's segments. Answers the states' mixtures and the mean state durations."""
    splits = [even_split(len(run)) for run in runs]
    states = None
    for round_ in range(3):
        states = [fit_state(thinned(np.concatenate([run[np.array(split) == s] for run, split in zip(runs, splits)]),
                                    FRAMES_PER_STATE))
                  for s in range(EMITTING)]
        if round_ == 2:
            break
        splits = [viterbi_split(stream_scores(states, run).sum(axis=2)) if len(run) >= EMITTING
                  else even_split(len(run)) for run in runs]
    durations = []
    for s in range(EMITTING):
        visits = [split.count(s) for split in splits if split.count(s) > 0]
        durations.append(max(1.0, float(np.mean(visits))))
    return states, durations


def train_one(args):
    return train_class(args)


def train_models(prepared, jobs):
    runs = {c: [] for c in CLASSES}
    for frames, timeline in prepared:
        labels = frame_labels(len(frames), timeline, LABEL_LAG_FRAMES)
        for mouth, first, length in segments(labels):
            runs[CLASSES[mouth]].append(frames[first:first + length].astype(np.float64))
    for mouth in CLASSES:
        print("%s: %d segments, %d frames" % (mouth, len(runs[mouth]), sum(len(r) for r in runs[mouth])), flush=True)
    with concurrent.futures.ProcessPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(train_one, [runs[c] for c in CLASSES]))


# --- Tuning on the development set ----------------------------------------------------------------------------------

class Development:
    """The development utterances' stream scores under every state of every model, and their frame truths."""

    def __init__(self, models, prepared):
        self.self_loops = np.log(np.concatenate([[1.0 - 1.0 / d for d in durations] for _, durations in models]))
        self.exits = np.log(np.array([1.0 / durations[-1] for _, durations in models]))
        self.scores, self.truths = [], []
        for frames, timeline in prepared:
            self.scores.append(np.concatenate([stream_scores(states, frames.astype(np.float64))
                                               for states, _ in models], axis=1).astype(np.float32))
            labels = frame_labels(len(frames), timeline, 0)
            self.truths.append(decode.frame_truth(labels, int(len(frames) * decode.LABEL_STEP * decode.FPS) - 1))

    def evaluate(self, weights, offsets):
        score = decode.Score()
        for scores, truth in zip(self.scores, self.truths):
            total = scores.astype(np.float64) @ weights + np.repeat(offsets, EMITTING)
            found = decode.codes(decode.viterbi(total, self.self_loops, self.exits))
            score.add(truth, found)
        return score


def objective(score):
    recall, rows = score.recalls()
    shortfall = sum(max(0.0, 0.5 - r) for r, n in zip(recall, rows) if n >= 100)
    return score.agreement() - shortfall


_development = None  # the set being tuned on, shared with the workers that fork after it is set


def evaluate_setting(args):
    weights, offsets = args
    return _development.evaluate(np.array(weights), np.array(offsets))


def tune(development, jobs):
    """Coordinate search over the stream weights and the class offsets."""
    global _development
    _development = development
    weights, offsets = [1.0, 1.0, 1.0, 1.0], [0.0] * len(CLASSES)
    best_score = development.evaluate(np.array(weights), np.array(offsets))
    best = objective(best_score)
    print("tuning: start", best_score.describe("development"), flush=True)
    steps = [(("w", i), [0.7, 0.85, 1.15, 1.3]) for i in range(4)]
    steps += [(("o", c), [-8, -4, -2, 2, 4, 8]) for c in range(len(CLASSES))]
    with concurrent.futures.ProcessPoolExecutor(max_workers=jobs) as pool:
        for sweep in range(2):
            changed = False
            for (kind, index), moves in steps:
                trials = []
                for move in moves:
                    w, o = list(weights), list(offsets)
                    if kind == "w":
                        w[index] = round(w[index] * move, 4)
                    else:
                        o[index] = round(o[index] + move / (sweep + 1), 4)
                    trials.append((w, o))
                results = list(pool.map(evaluate_setting, trials))
                for (w, o), score in zip(trials, results):
                    if objective(score) > best + 1e-6:
                        best, best_score, weights, offsets, changed = objective(score), score, w, o, True
            print("tuning: sweep %d" % sweep, best_score.describe("development"), "weights", weights, "offsets",
                  offsets, flush=True)
            if not changed:
                break
    return weights, offsets


# --- Writing --------------------------------------------------------------------------------------------------------

def model_bytes(states, durations, weights, offset):
    items = [BEGINHMM, NUMSTATES, 5, STREAMINFO, 4, 8, 8, 8, 3, VECSIZE, 27, FULLC, NULLD, KIND_MFCC_E_D_A]
    for index, state in enumerate(states, start=2):
        items += [STATE, index, NUMMIXES, MIXES, MIXES, MIXES, MIXES, SWEIGHTS, 4] + list(weights)
        for number, gmm in enumerate(state, start=1):
            items += [STREAM, number]
            width = gmm.means_.shape[1]
            shift = 2.0 * offset / weights[0] if number == 1 else 0.0
            for m in range(MIXES):
                covariance = gmm.covariances_[m]
                inverse = np.linalg.inv(covariance)
                _, logdet = np.linalg.slogdet(covariance)
                items += [MIXTURE, m + 1, gmm.weights_[m], MEAN, width] + list(gmm.means_[m])
                items += [INVCOVAR, width] + [inverse[i, j] for i in range(width) for j in range(i, width)]
                items += [GCONST, width * np.log(2 * np.pi) + logdet - shift]
    transitions = np.zeros((5, 5))
    transitions[0, 1] = 1.0
    for s, d in enumerate(durations, start=1):
        transitions[s, s] = 1.0 - 1.0 / d
        transitions[s, s + 1] = 1.0 / d
    items += [TRANSP, 5] + list(transitions.flatten())
    items += [ENDHMM, EOFSYM]
    return struct.pack(">%df" % len(items), *items)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--events", required=True)
    parser.add_argument("--features", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--work")
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--subset", action="store_true")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="lipsync-train-")
    tools = {"events": args.events, "features": args.features}
    training, development = corpus()
    if args.subset:
        training = training[::SUBSET_STEP]
    try:
        prepared = prepare_all(training, tools, work, args.jobs)
        models = train_models(prepared, args.jobs)
        weights, offsets = [1.0] * 4, [0.0] * len(CLASSES)
        if not args.subset:
            held = Development(models, prepare_all(development, tools, work, args.jobs, prefix="d"))
            weights, offsets = tune(held, args.jobs)
    except speech.UnknownPhone as error:
        sys.exit("train.py: %s" % error)
    os.makedirs(args.out, exist_ok=True)
    for mouth, (states, durations), offset in zip(CLASSES, models, offsets):
        data = model_bytes(states, durations, weights, offset)
        assert len(data) == 15292, len(data)
        with open(os.path.join(args.out, mouth + ".hmm"), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
