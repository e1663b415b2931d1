#pragma once

#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundBufferDesc.h"
#include "document/media/MMX_SoundData.h"
#include "foundation/shared/UT_SharedPtr.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class MMX_SoundDataIteratorInterface;

// A WAV sound made by our writer from 16-bit samples (interleaved when stereo).
UT_SharedPtr<MMX_SoundData> SoundMixWav16(const char* name, const std::vector<std::int16_t>& samples,
                                          unsigned long rate = 22050, int channels = 1);
// A WAV sound of unsigned 8-bit samples.
UT_SharedPtr<MMX_SoundData> SoundMixWav8(const char* name, const std::vector<std::uint8_t>& samples,
                                         unsigned long rate = 22050);
// A mono 16-bit WAV file that sox made from the raw samples, in a folder that lives as long as the test program;
// empty when sox failed.
QString SoundMixSoxWav(const char* name, const std::vector<std::int16_t>& samples, unsigned long rate = 22050);
// The sound of a file.
UT_SharedPtr<MMX_SoundData> SoundMixLoad(const QString& path, const char* name);
// The folder of the files above.
QString SoundMixFolder();

// 'count' samples of one value.
std::vector<std::int16_t> SoundMixConstant(std::size_t count, std::int16_t value);
// Samples whose value is their frame index modulo 32768, so that each names the frame it came from.
std::vector<std::int16_t> SoundMixRamp(std::size_t count);

// A cell's properties: the sound from `startTime` to `stopTime` seconds at frames [startFrame, stopFrame).
MMX_SoundBufferDesc SoundMixDesc(float startTime, float stopTime, std::uint32_t startFrame, std::uint32_t stopFrame,
                                 std::uint32_t loops = 1, float volume = 1.0f);

// Every frame the stream gives after Begin, pulled `chunk` frames at a time (8-bit samples widened).
std::vector<int> SoundMixReadAll(MMX_SoundDataIteratorInterface& stream, int bits, int channels,
                                 unsigned long chunk = 1000, unsigned long limit = 10000000);
// Up to `frames` frames of one fill, without Begin.
std::vector<int> SoundMixFill(MMX_SoundDataIteratorInterface& stream, unsigned long frames, bool* result = nullptr);
