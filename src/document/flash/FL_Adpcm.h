#pragma once

#include <cstdint>

// The ADPCM sound coding of SWF movies: 2- to 5-bit codes over the IMA step sizes, a full sample and a 6-bit step
// index per channel at the start of every block of 4096 sample frames, all bits most significant first with no
// byte alignment inside a stream. One object codes or decodes one stream; the decoder keeps the block rhythm across
// calls, so a stream may be decoded in pieces.
class FL_Adpcm
{
public:
    static constexpr int kBlockFrames = 4096;
    static constexpr int kStepCount = 89;
    static int const stepsizeTable[kStepCount];
    static int const indexTable2[2];
    static int const indexTable3[4];
    static int const indexTable4[8];
    static int const indexTable5[16];
    // By code size; entries 0 and 1 are null.
    static int const* const indexTables[6];

    // codeSize 2 to 5; 0 lets the decoder read it from the stream (any other value is taken as the nearest of 2..5).
    FL_Adpcm(bool stereo, unsigned char codeSize);

    // Codes `frames` sample frames (interleaved left, right when stereo) into `out`, which holds at least
    // frames × channels + 6 bytes; the stream's code-size field comes first when nothing was coded before. The bytes
    // written, the last one padded with zero bits.
    unsigned int Compress(short const* samples, unsigned char* out, unsigned int frames);
    // Decodes `frames` sample frames of the data into `out` (interleaved). The bit reader starts over at the start of
    // the data, reading the code-size field first when the code size is 0; bits past the end read as 0.
    void Decompress(unsigned char const* data, unsigned long size, short* out, unsigned int frames);

    unsigned char GetCodeSize() const { return m_codeSize; }
    int GetPrediction(int channel) const { return m_predicted[channel]; }
    int GetStepIndex(int channel) const { return m_stepIndex[channel]; }

    // The bit access of both directions; at most 16 bits at once.
    void PutBits(unsigned int value, unsigned int count);
    void OutputPadding();
    unsigned int GetBits(unsigned int count);
    int GetSBits(unsigned int count);
    void FillBuffer();
    void FlushBuffer();

    // Where a block begins: the smallest index (at most 63) whose step covers the jump to the next sample.
    static int InitialIndex(int sample, int next);

private:
    int Channels() const { return m_stereo ? 2 : 1; }
    int DecodeSample(int channel, unsigned int code);

    bool m_stereo;
    unsigned char m_codeSize;
    int m_predicted[2] = {0, 0};
    int m_stepIndex[2] = {0, 0};
    int m_sampleCounter = 0;
    unsigned char const* m_input = nullptr;
    unsigned long m_inputSize = 0;
    unsigned long m_readPosition = 0;
    unsigned char* m_output = nullptr;
    std::uint32_t m_bitBuffer = 0;
    int m_bitCount = 0;
};
