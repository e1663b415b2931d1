"""Labelled training speech for the mouth models: synthesis by espeak-ng and Festival, and augmentation.

An utterance is one or two sentences of one voice, spoken clean, then changed as a microphone and a room would change
it (tempo, pitch, band-limiting or equalisation, reverberation, level, noise or a floor of digital silence, silent
stretches before, between and after). Every choice comes from the utterance's own seed, and sox runs without dither,
so the same packages give the same samples. What it answers is the speech at RATE Hz and its mouth timeline: (time in
seconds, mouth class) in order, each class holding until the next entry.
"""

import os
import re
import subprocess
import wave

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 16000
ESPEAK_RATE = 22050


class UnknownPhone(Exception):
    pass


def read_table(name):
    """A phone table beside this file: phone, tab, mouth class."""
    mouths = {}
    with open(os.path.join(HERE, name), encoding="utf-8") as table:
        for line in table:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            phone, mouth = line.split("\t")
            mouths[phone] = mouth
    return mouths


ESPEAK_MOUTHS = "mouths.tsv"
FESTIVAL_MOUTHS = "festival-mouths.tsv"


def mouth_of(mouths, table, phone):
    if phone not in mouths:
        raise UnknownPhone("the phone %r has no mouth in %s" % (phone, table))
    return mouths[phone]


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == 1, path
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64)
        return data / 32768.0, w.getframerate()


def write_wav(path, samples, rate=RATE):
    pcm = np.clip(np.round(samples * 32768.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


# --- Synthesis ------------------------------------------------------------------------------------------------------

def espeak(events, voice, rate, pitch, text, wav, mouths):
    """Speaks clean (no noise floor) into wav: answers the timeline and the end of the speech, in seconds."""
    out = subprocess.run([events, voice, str(rate), str(pitch), "1", wav, text, "0"], check=True,
                         capture_output=True, text=True).stdout
    timeline, end = [], None
    for line in out.splitlines():
        fields = line.split()
        if fields[0] == "PHONEME":
            timeline.append((int(fields[1]) / ESPEAK_RATE, mouth_of(mouths, ESPEAK_MOUTHS, fields[2])))
        elif fields[0] == "END":
            end = int(fields[1]) / ESPEAK_RATE
    return timeline, end


def festival_script(voice, jobs):
    """Scheme that speaks every (text, wav, segs) of jobs in one voice and saves each wave and its Segment relation:
    per phone its end time, its name and its syllable's stress."""
    lines = ["(voice_%s)" % voice,
             "(define (save-segs utt file)",
             "  (let ((fd (fopen file \"w\")))",
             "    (mapcar (lambda (s) (format fd \"%f %s %s\\n\" (item.feat s \"end\") (item.name s)",
             "                                (item.feat s \"R:SylStructure.parent.stress\")))",
             "            (utt.relation.items utt 'Segment))",
             "    (fclose fd)))",
             "(define (say utt wav segs)",
             "  (utt.synth utt)",
             "  (utt.save.wave utt wav 'riff)",
             "  (save-segs utt segs))"]
    for text, wav, segs in jobs:
        assert re.fullmatch(r"[a-z ,.]+", text), text
        lines.append('(say (Utterance Text "%s") "%s" "%s")' % (text, wav, segs))
    return "\n".join(lines) + "\n"


def festival(voice, jobs, script):
    with open(script, "w", encoding="utf-8") as f:
        f.write(festival_script(voice, jobs))
    subprocess.run(["festival", "-b", script], check=True, capture_output=True)


def festival_timeline(segs, mouths):
    """The saved segments (each phone's end time, name and stress): the timeline and the end of the last spoken phone.
    An unstressed "er" is the lettER vowel, which the radio phone set names "axr"."""
    timeline, start, end = [], 0.0, 0.0
    with open(segs, encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if len(fields) != 3:
                continue
            finish, phone = float(fields[0]), fields[1]
            if phone == "er" and fields[2] == "0":
                phone = "axr"
            mouth = mouth_of(mouths, FESTIVAL_MOUTHS, phone)
            timeline.append((start, mouth))
            if mouth != "X":
                end = finish
            start = finish
    return timeline, end


# --- Augmentation ---------------------------------------------------------------------------------------------------

EQUALISERS = {
    "telephone": ["sinc", "300-3400"],
    "bright": ["treble", "+8", "3500"],
    "dull": ["sinc", "-2600"],
    "boomy": ["bass", "+9", "180"],
}


def recipe(rng, clean_share):
    """The changes made to one utterance, drawn from rng (a random.Random)."""
    r = {"tempo": 1.0, "pitch": 0, "eq": None, "reverb": None}
    if rng.random() >= clean_share:
        if rng.random() < 0.6:
            r["tempo"] = round(rng.uniform(0.8, 1.25), 3)
        if rng.random() < 0.6:
            r["pitch"] = rng.randint(-400, 400)
        if rng.random() < 0.6:
            r["eq"] = rng.choice(sorted(EQUALISERS))
        if rng.random() < 0.3:
            r["reverb"] = (rng.randint(10, 45), rng.randint(20, 60))
    r["peak_db"] = rng.uniform(-30, -1)
    r["background"] = rng.choice(["zero", "floor", "floor", "noise", "noise", "noise"])
    r["floor_db"] = rng.uniform(-85, -58)
    r["snr_db"] = rng.choice([35, 28, 22, 16, 11])
    r["colour"] = rng.choice(["white", "pink"])
    r["before"] = rng.uniform(0.1, 0.9)
    r["after"] = rng.uniform(0.1, 0.9)
    r["gap"] = rng.uniform(0.25, 1.2)
    r["noise_seed"] = rng.getrandbits(32)
    return r


def plain():
    """No change: the speech as the synthesiser makes it, 0.3 s on each side and a noise floor near -67 dBFS."""
    return {"tempo": 1.0, "pitch": 0, "eq": None, "reverb": None, "peak_db": -3.0, "background": "floor",
            "floor_db": -67.0, "snr_db": 0, "colour": "white", "before": 0.3, "after": 0.3, "gap": 0.0,
            "noise_seed": 1}


def sox(source, target, r):
    effects = ["remix", "-"]
    if r["tempo"] != 1.0:
        effects += ["tempo", "-s", str(r["tempo"])]
    if r["pitch"]:
        effects += ["pitch", str(r["pitch"])]
    effects += ["rate", "-v", str(RATE)]
    if r["eq"]:
        effects += EQUALISERS[r["eq"]]
    if r["reverb"]:
        effects += ["reverb", str(r["reverb"][0]), "50", str(r["reverb"][1])]
    effects += ["gain", "-n", "-3"]
    subprocess.run(["sox", "-D", "-V1", source, "-b", "16", target] + effects, check=True, capture_output=True)


def noise(generator, count, colour):
    white = generator.standard_normal(count)
    if colour == "white" or count < 2:
        return white
    spectrum = np.fft.rfft(white)
    spectrum[1:] /= np.sqrt(np.arange(1, len(spectrum)))
    pink = np.fft.irfft(spectrum, count)
    return pink / (np.std(pink) or 1.0)


def rms_db(samples):
    return 10 * np.log10(np.mean(samples ** 2) + 1e-20)


def assemble(parts, r):
    """Joins the parts' (samples, timeline, end) with the silences, the level and the background of the recipe."""
    gap = lambda seconds: np.zeros(int(round(seconds * RATE)))
    pieces, timeline, at = [gap(r["before"])], [], r["before"]
    for index, (samples, part_timeline, end) in enumerate(parts):
        if index:
            pieces.append(gap(r["gap"]))
            at += r["gap"]
        timeline += [(at + time, mouth) for time, mouth in part_timeline]
        timeline.append((at + end, "X"))
        pieces.append(samples)
        at += len(samples) / RATE
    pieces.append(gap(r["after"]))
    signal = np.concatenate(pieces)
    peak = np.max(np.abs(signal)) or 1.0
    signal *= 10 ** (r["peak_db"] / 20) / peak
    generator = np.random.Generator(np.random.PCG64(r["noise_seed"]))
    if r["background"] == "floor":
        signal += noise(generator, len(signal), "white") * 10 ** (r["floor_db"] / 20)
    elif r["background"] == "noise":
        speaking = np.concatenate([s for s, _, _ in parts])
        level = rms_db(speaking * 10 ** (r["peak_db"] / 20) / peak)
        signal += noise(generator, len(signal), r["colour"]) * 10 ** ((level - r["snr_db"]) / 20)
    return np.clip(signal, -1, 32767 / 32768), timeline


def changed(source, timeline, end, r, scratch):
    """One part after sox: its samples at RATE, and its timeline and end moved by the change of tempo."""
    target = scratch + ".sox.wav"
    sox(source, target, r)
    samples, rate = read_wav(target)
    assert rate == RATE
    os.remove(target)
    scale = 1.0 / r["tempo"]
    return samples, [(time * scale, mouth) for time, mouth in timeline], end * scale
