/*
 * Codes 16-bit sound samples as ADPCM differences of 2 to 5 bits and decodes them again. The
 * stream is cut into blocks: the first frame of a block carries each channel's full sample and
 * step index, and later frames carry one code per channel. Encoder and decoder derive the next
 * prediction and step index from the code alone, so both must apply identical arithmetic or they
 * drift apart until the next block. Prediction, step index and sample counter last from one call
 * to the next, so one object serves one stream in one direction.
 */
#include "document/flash/FL_Adpcm.h"

#include <algorithm>
#include <cstdlib>

// Step sizes grow roughly by a tenth per entry, so moving the index by a fixed amount scales the
// step by a nearly fixed factor. The last index is 88, the upper bound of the clamps below.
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
// Selected by code size, then indexed by the code without its sign bit. Small magnitudes lower the
// step index and large ones raise it. Sizes 0 and 1 have no table, so a size must be settled at 2
// to 5 before coding starts.
int const* const FL_Adpcm::indexTables[6] = {nullptr, nullptr, indexTable2, indexTable3, indexTable4, indexTable5};

// Zero stays zero and means the size is not chosen yet: Compress then takes 5, Decompress reads it
// from the data. Other values are forced into range, so 1 becomes 2 and 9 becomes 5.
FL_Adpcm::FL_Adpcm(bool stereo, unsigned char codeSize)
    : m_stereo(stereo), m_codeSize(codeSize == 0 ? 0 : std::clamp<unsigned char>(codeSize, 2, 5))
{
}

void FL_Adpcm::PutBits(unsigned int value, unsigned int count)
{
    // The mask keeps stray high bits of a negative or oversized value from overwriting bits
    // already waiting.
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
    // Flushing leaves at most 7 bits waiting, so with 3 waiting this adds 5 zero bits and
    // completes the byte.
    if (m_bitCount > 0)
        PutBits(0, static_cast<unsigned int>(8 - m_bitCount));
}

void FL_Adpcm::FillBuffer()
{
    // Stopping above 24 bits keeps the total within 32 and leaves at least 25 ready, enough for
    // the 16-bit sample, the largest field read here. Past the end of the input, zero bytes are
    // supplied, so short data still yields the requested number of frames.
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
    // Extends the sign without a branch: for 16 bits, 0xFFFE ^ 0x8000 is 32766, and 32766 - 32768
    // gives -2.
    return static_cast<int>(value ^ sign) - static_cast<int>(sign);
}

// Picks the first step at least as large as the jump to the next sample, so the block starts with
// a fitting step: from 100 to 150 the jump is 50, which gives index 20. The search stops at 63
// because the block header stores the index in 6 bits.
int FL_Adpcm::InitialIndex(int sample, int next)
{
    int const jump = std::abs(next - sample);
    int index = 0;
    while (index < 63 && stepsizeTable[index] < jump)
        ++index;
    return index;
}

namespace {

// One code of a channel: the magnitude bits by successive halving of the step, the prediction and index moved on.
// Without branches on the signal (noise would defeat any prediction of them), and free of the coder's members so
// that stores of output bytes, which may alias anything, do not force them back to memory.
template <int CodeSize> inline unsigned int FlAdpcmEncode(int& predicted, int& index, int sample)
{
    constexpr unsigned int kSignBit = 1u << (CodeSize - 1);
    int const* const indexTable = FL_Adpcm::indexTables[CodeSize];
    int diff = sample - predicted;
    int const negative = diff >> 31; // 0 or -1
    // With negative at -1 this flips the bits and adds 1, giving the absolute value; with 0 it
    // changes nothing. The same form puts the sign back on delta below.
    diff = (diff ^ negative) - negative;
    unsigned int code = kSignBit & static_cast<unsigned int>(negative);
    int step = FL_Adpcm::stepsizeTable[index];
    int delta = 0;
    // For example, 4-bit codes, prediction 0, index 0 (step 7) and sample 10: 10 >= 7 sets bit 4
    // and leaves 3, then 3 >= 3 sets bit 2 and leaves 0, and step 1 is not taken. The code is 6,
    // the new prediction 10 and the new index 6.
    for (unsigned int bit = kSignBit >> 1; bit != 0; bit >>= 1) {
        int const take = -static_cast<int>(diff >= step); // 0 or -1
        code |= bit & static_cast<unsigned int>(take);
        delta += step & take;
        diff -= step & take;
        step >>= 1;
    }
    // The step left after the halvings is added whatever the code, exactly as DecodeSample does;
    // the prediction follows the decoder's result, not the true sample, so errors do not build up.
    delta += step;
    predicted = std::clamp(predicted + ((delta ^ negative) - negative), -32768, 32767);
    index = std::clamp(index + indexTable[code & (kSignBit - 1)], 0, 88);
    return code;
}

// Bits most significant first into the output, four bytes at a time.
struct FlAdpcmBitWriter
{
    unsigned char* output;
    std::uint64_t bits;
    int pending;

    void Put(unsigned int value, int count)
    {
        bits = (bits << count) | (value & ((1u << count) - 1));
        pending += count;
        // Fewer than 32 bits wait between calls and the largest field is 16 bits, so the 64-bit
        // buffer cannot lose waiting bits.
        if (pending >= 32) {
            pending -= 32;
            auto const word = static_cast<std::uint32_t>(bits >> pending);
            output[0] = static_cast<unsigned char>(word >> 24);
            output[1] = static_cast<unsigned char>(word >> 16);
            output[2] = static_cast<unsigned char>(word >> 8);
            output[3] = static_cast<unsigned char>(word);
            output += 4;
        }
    }
    // Whole bytes out, fewer than 8 bits left pending.
    void Drain()
    {
        while (pending >= 8) {
            pending -= 8;
            *output++ = static_cast<unsigned char>(bits >> pending);
        }
    }
};

template <int CodeSize>
int FlAdpcmEncodeFrames(FlAdpcmBitWriter& writer, short const* samples, unsigned int frames, int channels, int counter,
                        int (&predicted)[2], int (&index)[2])
{
    for (unsigned int frame = 0; frame < frames; ++frame, ++counter) {
        short const* const current = samples + static_cast<std::size_t>(frame) * channels;
        // The counter runs on across calls, so block starts depend on the position in the stream
        // and not on where a buffer begins.
        if (counter % FL_Adpcm::kBlockFrames != 0) {
            for (int channel = 0; channel < channels; ++channel)
                writer.Put(FlAdpcmEncode<CodeSize>(predicted[channel], index[channel], current[channel]), CodeSize);
            continue;
        }
        // No following frame at the end of the data: any index decodes alike, and 0 reads nothing further.
        bool const hasNext = frame + 1 < frames;
        for (int channel = 0; channel < channels; ++channel) {
            int const sample = current[channel];
            predicted[channel] = sample;
            index[channel] = hasNext ? FL_Adpcm::InitialIndex(sample, current[channels + channel]) : 0;
            // The sample is stored in full, so a block decodes without the ones before it.
            writer.Put(static_cast<unsigned int>(sample) & 0xFFFF, 16);
            writer.Put(static_cast<unsigned int>(index[channel]), 6);
        }
    }
    return counter;
}

} // namespace

int FL_Adpcm::DecodeSample(int channel, unsigned int code)
{
    int const n = m_codeSize;
    unsigned int const signBit = 1u << (n - 1);
    int step = stepsizeTable[m_stepIndex[channel]];
    int delta = 0;
    // The step halves for clear bits too, because each bit position stands for a fixed fraction of
    // the starting step.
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
    if (m_codeSize == 0)
        m_codeSize = 5;
    // The state lives in locals while coding: stores of output bytes could otherwise alias it.
    FlAdpcmBitWriter writer{out, m_bitBuffer, m_bitCount};
    int predicted[2] = {m_predicted[0], m_predicted[1]};
    int index[2] = {m_stepIndex[0], m_stepIndex[1]};
    // The code size is written once, at the start of the stream, as size minus 2: 5 is stored as
    // 3, and Decompress adds the 2 back.
    if (m_sampleCounter == 0)
        writer.Put(m_codeSize - 2u, 2);
    int const channels = Channels();
    switch (m_codeSize) {
    case 2:
        m_sampleCounter = FlAdpcmEncodeFrames<2>(writer, samples, frames, channels, m_sampleCounter, predicted, index);
        break;
    case 3:
        m_sampleCounter = FlAdpcmEncodeFrames<3>(writer, samples, frames, channels, m_sampleCounter, predicted, index);
        break;
    case 4:
        m_sampleCounter = FlAdpcmEncodeFrames<4>(writer, samples, frames, channels, m_sampleCounter, predicted, index);
        break;
    default:
        m_sampleCounter = FlAdpcmEncodeFrames<5>(writer, samples, frames, channels, m_sampleCounter, predicted, index);
        break;
    }
    writer.Drain();
    // Zero bits complete the last byte, so a call's output ends on a byte boundary and no bits
    // carry over. A first call with one stereo frame writes 2 + 2 * (16 + 6) = 46 bits, padded to
    // 6 bytes.
    if (writer.pending > 0)
        writer.Put(0, 8 - writer.pending);
    writer.Drain();
    m_bitBuffer = static_cast<std::uint32_t>(writer.bits);
    m_bitCount = writer.pending;
    std::copy_n(predicted, 2, m_predicted);
    std::copy_n(index, 2, m_stepIndex);
    return static_cast<unsigned int>(writer.output - out);
}

void FL_Adpcm::Decompress(unsigned char const* data, unsigned long size, short* out, unsigned int frames)
{
    // Reading starts afresh at the first byte of the given data, while prediction, step index and
    // sample counter continue from the previous call. Null data counts as empty and decodes as
    // zero bits.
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
                // Six bits give at most 63, so the index is within the step table without a clamp.
                m_stepIndex[channel] = static_cast<int>(GetBits(6));
                *out++ = static_cast<short>(m_predicted[channel]);
            }
            continue;
        }
        for (int channel = 0; channel < channels; ++channel)
            *out++ = static_cast<short>(DecodeSample(channel, GetBits(m_codeSize)));
    }
    // The data belongs to the caller, so no pointer to it is kept after the call.
    m_input = nullptr;
    m_inputSize = 0;
}
