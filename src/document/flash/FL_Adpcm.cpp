#include "document/flash/FL_Adpcm.h"

#include <algorithm>
#include <cstdlib>

int const FL_Adpcm::stepsizeTable[kStepCount] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

int const FL_Adpcm::indexTable2[2] = {-1, 2};
int const FL_Adpcm::indexTable3[4] = {-1, -1, 2, 4};
int const FL_Adpcm::indexTable4[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
int const FL_Adpcm::indexTable5[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};
int const* const FL_Adpcm::indexTables[6] = {nullptr, nullptr, indexTable2, indexTable3, indexTable4, indexTable5};

FL_Adpcm::FL_Adpcm(bool stereo, unsigned char codeSize)
    : m_stereo(stereo), m_codeSize(codeSize == 0 ? 0 : std::clamp<unsigned char>(codeSize, 2, 5))
{
}

void FL_Adpcm::PutBits(unsigned int value, unsigned int count)
{
    m_bitBuffer = (m_bitBuffer << count) | (value & ((1u << count) - 1));
    m_bitCount += static_cast<int>(count);
    FlushBuffer();
}

void FL_Adpcm::FlushBuffer()
{
    while (m_bitCount >= 8) {
        m_bitCount -= 8;
        *m_output++ = static_cast<unsigned char>(m_bitBuffer >> m_bitCount);
    }
}

void FL_Adpcm::OutputPadding()
{
    if (m_bitCount > 0)
        PutBits(0, static_cast<unsigned int>(8 - m_bitCount));
}

void FL_Adpcm::FillBuffer()
{
    while (m_bitCount <= 24) {
        unsigned int const byte = m_readPosition < m_inputSize ? m_input[m_readPosition] : 0;
        ++m_readPosition;
        m_bitBuffer = (m_bitBuffer << 8) | byte;
        m_bitCount += 8;
    }
}

unsigned int FL_Adpcm::GetBits(unsigned int count)
{
    if (m_bitCount < static_cast<int>(count))
        FillBuffer();
    m_bitCount -= static_cast<int>(count);
    return (m_bitBuffer >> m_bitCount) & ((1u << count) - 1);
}

int FL_Adpcm::GetSBits(unsigned int count)
{
    unsigned int const value = GetBits(count);
    unsigned int const sign = 1u << (count - 1);
    return static_cast<int>(value ^ sign) - static_cast<int>(sign);
}

int FL_Adpcm::InitialIndex(int sample, int next)
{
    int const jump = std::abs(next - sample);
    int index = 0;
    while (index < 63 && stepsizeTable[index] < jump)
        ++index;
    return index;
}

void FL_Adpcm::EncodeSample(int channel, int sample)
{
    int const n = m_codeSize;
    unsigned int const signBit = 1u << (n - 1);
    int diff = sample - m_predicted[channel];
    unsigned int code = diff < 0 ? signBit : 0;
    diff = std::abs(diff);
    int step = stepsizeTable[m_stepIndex[channel]];
    int delta = 0;
    for (unsigned int bit = signBit >> 1; bit != 0; bit >>= 1) {
        if (diff >= step) {
            code |= bit;
            delta += step;
            diff -= step;
        }
        step >>= 1;
    }
    delta += step;
    int const predicted = (code & signBit) ? m_predicted[channel] - delta : m_predicted[channel] + delta;
    m_predicted[channel] = std::clamp(predicted, -32768, 32767);
    m_stepIndex[channel] = std::clamp(m_stepIndex[channel] + indexTables[n][code & (signBit - 1)], 0, 88);
    PutBits(code, static_cast<unsigned int>(n));
}

int FL_Adpcm::DecodeSample(int channel, unsigned int code)
{
    int const n = m_codeSize;
    unsigned int const signBit = 1u << (n - 1);
    int step = stepsizeTable[m_stepIndex[channel]];
    int delta = 0;
    for (unsigned int bit = signBit >> 1; bit != 0; bit >>= 1) {
        if (code & bit)
            delta += step;
        step >>= 1;
    }
    delta += step;
    int const predicted = (code & signBit) ? m_predicted[channel] - delta : m_predicted[channel] + delta;
    m_predicted[channel] = std::clamp(predicted, -32768, 32767);
    m_stepIndex[channel] = std::clamp(m_stepIndex[channel] + indexTables[n][code & (signBit - 1)], 0, 88);
    return m_predicted[channel];
}

unsigned int FL_Adpcm::Compress(short const* samples, unsigned char* out, unsigned int frames)
{
    unsigned char* const start = out;
    m_output = out;
    if (m_codeSize == 0)
        m_codeSize = 5;
    if (m_sampleCounter == 0)
        PutBits(m_codeSize - 2u, 2);
    int const channels = Channels();
    for (unsigned int frame = 0; frame < frames; ++frame, ++m_sampleCounter) {
        short const* const current = samples + static_cast<std::size_t>(frame) * channels;
        if (m_sampleCounter % kBlockFrames != 0) {
            for (int channel = 0; channel < channels; ++channel)
                EncodeSample(channel, current[channel]);
            continue;
        }
        // No following frame at the end of the data: any index decodes alike, and 0 reads nothing further.
        bool const hasNext = frame + 1 < frames;
        for (int channel = 0; channel < channels; ++channel) {
            int const sample = current[channel];
            m_predicted[channel] = sample;
            m_stepIndex[channel] = hasNext ? InitialIndex(sample, current[channels + channel]) : 0;
            PutBits(static_cast<unsigned int>(sample) & 0xFFFF, 16);
            PutBits(static_cast<unsigned int>(m_stepIndex[channel]), 6);
        }
    }
    OutputPadding();
    auto const written = static_cast<unsigned int>(m_output - start);
    m_output = nullptr;
    return written;
}

void FL_Adpcm::Decompress(unsigned char const* data, unsigned long size, short* out, unsigned int frames)
{
    m_input = data;
    m_inputSize = data ? size : 0;
    m_readPosition = 0;
    m_bitBuffer = 0;
    m_bitCount = 0;
    if (m_codeSize == 0)
        m_codeSize = static_cast<unsigned char>(GetBits(2) + 2);
    int const channels = Channels();
    for (unsigned int frame = 0; frame < frames; ++frame, ++m_sampleCounter) {
        if (m_sampleCounter % kBlockFrames == 0) {
            for (int channel = 0; channel < channels; ++channel) {
                m_predicted[channel] = GetSBits(16);
                m_stepIndex[channel] = static_cast<int>(GetBits(6));
                *out++ = static_cast<short>(m_predicted[channel]);
            }
            continue;
        }
        for (int channel = 0; channel < channels; ++channel)
            *out++ = static_cast<short>(DecodeSample(channel, GetBits(m_codeSize)));
    }
    m_input = nullptr;
    m_inputSize = 0;
}
