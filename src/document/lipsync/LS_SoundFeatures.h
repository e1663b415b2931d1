#pragma once

class MMX_SoundDataIteratorInterface;

namespace LS {

struct DataFile;

// Samples handed to the front end at a time: 16 seconds at 8 kHz.
constexpr int kChunkSamples = 128000;

// Reads the sound as lip-sync detection does (8000 Hz, 16-bit mono, chunks of up to kChunkSamples samples, each
// encoded and coerced to MFCC_E_D_A on its own, so that every chunk's energies are normalised to its own loudest
// frame) and puts the frames of all chunks, one after another, into `out`, an in-memory file created here. A chunk
// too short for the regression window (fewer than 4 frames) gives no frames. Needs a current recogniser allocator;
// decoder exceptions pass through.
void ExtractSoundFeatures(MMX_SoundDataIteratorInterface& sound, DataFile* out);

} // namespace LS
