/* espeak-events VOICE RATE PITCH SEED OUT.wav TEXT [NOISE]
 *
 * Speaks one utterance (the synthesiser keeps state between utterances, so the trainer runs this once per
 * utterance) into a 22050 Hz 16-bit mono WAV file with 0.3 s of quiet on each side under a seeded noise floor of
 * NOISE (24 unless given; 0 leaves the speech clean and the quiet digital silence), and prints the phonemes' starts:
 * "PHONEME <sample> <mnemonic>" per phoneme and "END <sample>" at the end of the speech, samples counted from the
 * start of the file. */
#include <espeak-ng/speak_lib.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum
{
    kRate = 22050,
    kPadding = kRate * 3 / 10,
    kDefaultNoise = 24
};

static int s_noise = kDefaultNoise;

static int16_t* s_samples = NULL;
static size_t s_count = 0;
static size_t s_capacity = 0;
static int s_failed = 0;

static void Append(int16_t const* samples, size_t count)
{
    if (s_count + count > s_capacity) {
        size_t const capacity = 2 * (s_count + count);
        int16_t* const grown = (int16_t*)realloc(s_samples, capacity * sizeof *grown);
        if (!grown) {
            s_failed = 1;
            return;
        }
        s_samples = grown;
        s_capacity = capacity;
    }
    memcpy(s_samples + s_count, samples, count * sizeof *samples);
    s_count += count;
}

static int OnSynth(short* wav, int count, espeak_EVENT* events)
{
    if (wav && count > 0)
        Append(wav, (size_t)count);
    for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type == espeakEVENT_PHONEME) {
            char name[9];
            memcpy(name, e->id.string, 8);
            name[8] = '\0';
            printf("PHONEME %d %s\n", e->sample + kPadding, name);
        }
    }
    return 0;
}

/* Selects a voice by name ("en-us+m3"), else by the language it speaks: the file of the voice that lists the
 * language with the best priority, with the same variant. */
static int SelectVoice(char const* name)
{
    if (espeak_SetVoiceByName(name) == EE_OK)
        return 1;
    char language[64];
    snprintf(language, sizeof language, "%s", name);
    char const* const variant = strchr(name, '+');
    if (variant)
        language[variant - name] = '\0';
    espeak_VOICE const** const voices = espeak_ListVoices(NULL);
    char const* best = NULL;
    int bestPriority = 256;
    for (int v = 0; voices && voices[v]; ++v) {
        for (char const* entry = voices[v]->languages; *entry; entry += strlen(entry + 1) + 2) {
            if (strcmp(entry + 1, language) == 0 && *entry < bestPriority) {
                best = voices[v]->identifier;
                bestPriority = *entry;
            }
        }
    }
    if (!best)
        return 0;
    char file[128];
    snprintf(file, sizeof file, "%s%s", best, variant ? variant : "");
    return espeak_SetVoiceByName(file) == EE_OK;
}

static void PutLE(FILE* out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        fputc((int)((value >> (8 * i)) & 0xff), out);
}

/* A small generator of our own, so that the noise is the same on every machine. */
static uint32_t s_state = 1;
static int16_t Noise(void)
{
    if (s_noise <= 0)
        return 0;
    s_state ^= s_state << 13;
    s_state ^= s_state >> 17;
    s_state ^= s_state << 5;
    return (int16_t)((int)(s_state % (uint32_t)(2 * s_noise + 1)) - s_noise);
}

static int WriteWav(char const* path)
{
    FILE* const out = fopen(path, "wb");
    if (!out)
        return 0;
    uint32_t const frames = (uint32_t)(s_count + 2 * kPadding);
    fwrite("RIFF", 1, 4, out);
    PutLE(out, 36 + 2 * frames, 4);
    fwrite("WAVEfmt ", 1, 8, out);
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);
    PutLE(out, 1, 2);
    PutLE(out, kRate, 4);
    PutLE(out, 2 * kRate, 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    fwrite("data", 1, 4, out);
    PutLE(out, 2 * frames, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        int value = Noise();
        if (i >= kPadding && i < kPadding + s_count)
            value += s_samples[i - kPadding];
        value = value > 32767 ? 32767 : value < -32768 ? -32768 : value;
        PutLE(out, (uint32_t)(uint16_t)(int16_t)value, 2);
    }
    return fclose(out) == 0;
}

int main(int argc, char** argv)
{
    if (argc != 7 && argc != 8) {
        fprintf(stderr, "usage: espeak-events VOICE RATE PITCH SEED OUT.wav TEXT [NOISE]\n");
        return 2;
    }
    if (argc == 8)
        s_noise = atoi(argv[7]);
    s_state = (uint32_t)strtoul(argv[4], NULL, 10) | 1u;
    if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, NULL, espeakINITIALIZE_PHONEME_EVENTS) != kRate) {
        fprintf(stderr, "espeak-events: the synthesiser does not run at %d Hz\n", kRate);
        return 1;
    }
    espeak_SetSynthCallback(OnSynth);
    if (!SelectVoice(argv[1])) {
        fprintf(stderr, "espeak-events: no voice %s\n", argv[1]);
        return 1;
    }
    espeak_SetParameter(espeakRATE, atoi(argv[2]), 0);
    espeak_SetParameter(espeakPITCH, atoi(argv[3]), 0);
    char const* const text = argv[6];
    if (espeak_Synth(text, strlen(text) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, NULL, NULL) != EE_OK ||
        espeak_Synchronize() != EE_OK || s_failed) {
        fprintf(stderr, "espeak-events: synthesis failed\n");
        return 1;
    }
    printf("END %zu\n", s_count + kPadding);
    if (!WriteWav(argv[5])) {
        fprintf(stderr, "espeak-events: cannot write %s\n", argv[5]);
        return 1;
    }
    espeak_Terminate();
    free(s_samples);
    return 0;
}
