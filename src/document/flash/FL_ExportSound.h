#pragma once

#include "document/media/AS_SoundCol.h"
#include "foundation/shared/UT_SharedPtr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class AS_CellIterator;
class AS_SoundLevel;
class FL_SizeReporter;
class MMX_SoundBuffer;
class MMX_SoundData;
class MMX_SoundDataIterator;
class flaBuffer;
class flaFrame;
class flaMovie;
class flaSound;

// The sound of an SWF export. Streamed sound levels (and the sound of media-link levels that are not sprites) are
// mixed into one 22050 Hz stereo stream cut into one ADPCM block per movie frame; every other sound level defines
// each of its sound files once (MP3 kept as it is when the movie can hold it, else 5-bit ADPCM) and starts it at
// the first frame of each of its cells.
class FL_ExportSound
{
public:
    static constexpr unsigned kStreamRate = 22050;

    FL_ExportSound(flaMovie& movie, FL_SizeReporter& reporter);
    ~FL_ExportSound();
    FL_ExportSound(FL_ExportSound const&) = delete;
    FL_ExportSound& operator=(FL_ExportSound const&) = delete;

    // Preparation pass, once per scene: the streamed sounds of the scene the iterator walks, placed at the movie
    // frame where the scene begins. withMedia adds the sounds media-link levels play.
    void CollectStreamedSounds(AS_CellIterator const& iterator, unsigned int movieOffset, bool withMedia);
    // Writes the whole stream into the first `frames` movie frames; nothing without streamed sounds.
    void ExportAllStreams(int frames);
    // The start (or the stop) of the level's cell at this scene frame.
    void ExportLevel(flaFrame& frame, unsigned int sceneFrame, AS_SoundLevel* level, unsigned int costCode);
    bool AlreadyExportAsStream(MMX_SoundBuffer* buffer) const;

    // The first sample of stream block `block`: the integer nearest block × rate / fps, so that the stream never
    // lags the picture by as much as a sample.
    static std::uint64_t StreamBlockStart(std::uint64_t block, unsigned int fps);

private:
    // The movie's sound for the sound file, converted and added on first use; null when it cannot be converted
    // (remembered, so the file is tried and reported once).
    flaSound* SoundOf(UT_SharedPtr<MMX_SoundData> const& data, unsigned int costCode);

    // A null entry marks a sound that could not be converted.
    std::map<MMX_SoundData*, flaSound*> m_convertedSounds;
    flaMovie& m_movie;
    FL_SizeReporter& m_reporter;
    AS_SoundCol m_streamedSounds;
};

// The SWF rate of a native rate: 5500, 11025, 22050 or 44100 Hz.
unsigned int FL_SwfSoundRate(unsigned long nativeRate);
bool IsMP3(MMX_SoundData const& sound);
// Each a new sound, or null when the sound cannot be converted (reported to the user).
std::unique_ptr<flaSound> ConvertSound(UT_SharedPtr<MMX_SoundData> const& sound);
std::unique_ptr<flaSound> ConvertSoundMP3(UT_SharedPtr<MMX_SoundData> const& sound);
std::unique_ptr<flaSound> ConvertSoundADPCM(UT_SharedPtr<MMX_SoundData> const& sound);
std::unique_ptr<flaSound> ConvertSoundPCM(UT_SharedPtr<MMX_SoundData> const& sound);
std::unique_ptr<flaSound> SoundFilePartialConvert(int channels, unsigned long rate, unsigned long frames, int bits);
void ResetSoundFile(MMX_SoundDataIterator& decoder, unsigned int rate, int channels, int bits);
// At the SWF rate of the sound, mono or stereo; 16-bit when forced, else the file's size.
void ResetSoundFile(MMX_SoundDataIterator& decoder, bool force16);
// Every frame the decoder gives, 8192 at a time; frames gets the count.
std::vector<short> CopySamples16(MMX_SoundDataIterator& decoder, unsigned int& frames);
// Fills the bytes with frames of the decoder's format; the bytes read.
unsigned int CopySamples(MMX_SoundDataIterator& decoder, unsigned char* bytes, unsigned int& size);
// 5-bit ADPCM of `frames` frames, of which the first `available` come from the samples and the rest are silence.
void MakeADPCMBuffer(short const* samples, unsigned int available, unsigned int frames, int channels, flaBuffer& out);
