"""The detector's decoding, redone in numpy for tuning the models: the free loop over the eight mouth models weighed by
the built-in bigram, the mouths' times turned into 24 fps codes, and the agreement with labelled frames as the
accuracy test scores it.
"""

import numpy as np

CLASSES = "ABCDEFGX"
EMITTING = 3
FPS = 24.0
LABEL_STEP = 0.010
LABEL_CENTRE = 0.0125
FRAME_TICKS = 100000

# The built-in bigram of mouth classes (rows precede columns), which detection reads from its own data.
BIGRAM = np.array([
    [0, 0.3, 0.2388889, 0.3541667, 0.04305556, 0.02083334, 0.008333335, 0.03472223],
    [0.05438757, 0.02193784, 0.3308958, 0.3781993, 0.0452468, 0.04159049, 0.02399451, 0.1037477],
    [0.1112844, 0.7217889, 0, 0.04264171, 0.002080083, 0.02392096, 0.06136245, 0.03692148],
    [0.06823529, 0.7929412, 0.07435294, 0, 0.002352941, 0, 0.04564706, 0.01647059],
    [0.07723577, 0.7845529, 0.04878049, 0.02845529, 0, 0, 0.04878049, 0.01219512],
    [0.08906882, 0.7368421, 0.07287449, 0.04453441, 0, 0, 0.03238866, 0.0242915],
    [0.03314917, 0.378453, 0.2596685, 0.2596685, 0.01933702, 0.01104972, 0, 0.03867403],
    [0.0708502, 0.4848178, 0.02125506, 0.02125506, 0.001012146, 0, 0.01619433, 0],
], dtype=np.float32)

with np.errstate(divide="ignore"):
    LOG_BIGRAM = np.where(BIGRAM > 0, np.log(np.maximum(BIGRAM, 1e-30).astype(np.float64)), -np.inf)


def viterbi(scores, self_loops, exits):
    """scores: frames x 24 log outputs (state 3c + j of class c). self_loops, exits: 24 and 8 log probabilities.
    Answers the mouths as (class index, frames)."""
    frames = scores.shape[0]
    states = 3 * len(CLASSES)
    first = np.arange(0, states, EMITTING)
    last = first + EMITTING - 1
    advance = np.full(states, -np.inf)
    inner = np.setdiff1d(np.arange(states), last)
    advance[inner] = np.log1p(-np.exp(self_loops[inner]))
    best = np.full(states, -np.inf)
    best[first] = scores[0, first]
    came = np.zeros((frames, states), dtype=np.int8)  # 0 stayed, 1 moved on within the model, 2 entered
    entered_from = np.zeros((frames, len(CLASSES)), dtype=np.int8)
    for t in range(1, frames):
        leaving = best[last] + exits
        into = leaving[:, None] + LOG_BIGRAM
        source = np.argmax(into, axis=0)
        entry = into[source, np.arange(len(CLASSES))]
        stay = best + self_loops
        move = np.full(states, -np.inf)
        move[1:] = best[:-1] + advance[:-1]
        move[first] = entry
        moved = move > stay
        came[t] = np.where(moved, np.where(np.isin(np.arange(states), first), 2, 1), 0)
        entered_from[t] = source
        best = np.where(moved, move, stay) + scores[t]
    final = best[last] + exits
    state = last[int(np.argmax(final))]
    path = np.empty(frames, dtype=np.int16)
    starts = []
    for t in range(frames - 1, -1, -1):
        path[t] = state // EMITTING
        how = came[t, state]
        if t == 0:
            starts.append(0)
        elif how == 1:
            state -= 1
        elif how == 2:
            starts.append(t)
            state = last[entered_from[t, state // EMITTING]]
    starts.reverse()
    bounds = starts + [frames]
    return [(int(path[a]), b - a) for a, b in zip(bounds[:-1], bounds[1:])]


def codes(mouths, fps=FPS):
    """The frame codes of a mouth list, as detection turns the decoder's mouths into frames."""
    out = []
    time, pending_code, pending_start, pending_end = 0, 0, -1, -1
    for mouth, length in mouths:
        start = int(fps * (time * 1e-7))
        time += length * FRAME_TICKS
        end = int(fps * (time * 1e-7))
        if start != pending_start and end > 0:
            out += [pending_code] * (pending_end - pending_start)
        pending_code, pending_start, pending_end = mouth, start, end
    out += [pending_code] * (pending_end - pending_start)
    return out


def frame_truth(labels, frame_count, fps=FPS):
    """The majority 10 ms label of every animation frame (ties to the first class in alphabetical order)."""
    truth = []
    centres = np.arange(len(labels)) * LABEL_STEP + LABEL_CENTRE
    which = np.floor(centres * fps).astype(int)
    for f in range(frame_count):
        votes = [0] * len(CLASSES)
        for t in np.nonzero(which == f)[0]:
            votes[labels[t]] += 1
        truth.append(int(np.argmax(votes)) if max(votes) else CLASSES.index("X"))
    return truth


class Score:
    def __init__(self):
        self.confusion = np.zeros((len(CLASSES), len(CLASSES)), dtype=np.int64)

    def add(self, truth, found):
        n = min(len(truth), len(found))
        np.add.at(self.confusion, (np.array(truth[:n]), np.array(found[:n])), 1)

    def agreement(self):
        return np.trace(self.confusion) / max(1, self.confusion.sum())

    def recalls(self):
        rows = self.confusion.sum(axis=1)
        return np.diag(self.confusion) / np.maximum(rows, 1), rows

    def describe(self, name):
        recall, rows = self.recalls()
        text = "%s: agreement %.3f over %d frames; recall %s" % (
            name, self.agreement(), self.confusion.sum(),
            " ".join("%s %.2f" % (c, r) for c, r, n in zip(CLASSES, recall, rows) if n))
        return text
