#pragma once

#include <cstdint>
#include <vector>

// libavcodec's SWF ADPCM, the independent codec our own is checked against.
namespace SwfAdpcmReference {

// Decodes one packet (code-size field first) of `channels` channels at the rate; empty when libavcodec refuses it.
std::vector<std::int16_t> Decode(std::vector<std::uint8_t> const& packet, int channels, int rate = 22050);
// Encodes the interleaved samples with libavcodec's encoder (4-bit codes, one block a packet); the packets in order,
// each holding `frameSize` frames (the last padded by the encoder's own rule). Empty when the encoder is missing.
std::vector<std::vector<std::uint8_t>> Encode(std::vector<std::int16_t> const& samples, int channels, int rate,
                                              int* frameSize = nullptr);

// Signal-to-noise ratio in dB of the test samples against the reference, over the samples both have.
double Snr(std::vector<std::int16_t> const& reference, std::vector<std::int16_t> const& test);

} // namespace SwfAdpcmReference
