#pragma once

#include "document/scene/AS_LevelIds.h"
#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <map>
#include <vector>

class AS_SoundLevel;
class CDopeSheetObj;
class MMX_SoundData;
class flaBuffer;
class flaFrame;
class flaMovie;
class flaSound;
class flaSoundInfo;

// The data blocks of one sound in play order: an event sound's one buffer, or the blocks of a run of consecutive
// frames of the stream.
class SoundBufferList : public std::vector<flaBuffer const*>
{
public:
    void AddBlock(flaSound const& sound);
    // The stream blocks of the frames from `first` on, up to the first frame without one.
    void AddBlocks(flaMovie const& movie, unsigned int first);
};

// The sounds of an imported SWF movie as sound files of the project on sound levels: every start-sound record a
// cell starting at its frame, every run of stream blocks one sound file starting where the run starts. Sounds that
// overlap in time go to different levels, made as they are needed.
class FL_ImportLevelSound
{
public:
    FL_ImportLevelSound(CDopeSheetObj& scene, UT_String const& baseName, flaMovie const& movie);

    // Once per movie frame, in order.
    void ImportFrame(flaFrame const& frame, flaFrame const* previous, unsigned int index);
    // Appends the sound levels made, in the order they were made.
    void GetCreatedLevels(std::vector<DopeSheetLevelId>& levels) const;

    // Whether a cell was placed.
    bool PlaceSound(AS_SoundLevel* level, flaSound const* sound, unsigned int frame);
    bool PlaceStreamedSound(AS_SoundLevel* level, flaSound const* sound, unsigned int frame);
    void PlaceEventSound(AS_SoundLevel* level, flaSoundInfo const& record, unsigned int frame);
    // The sound file of an event sound (written once) or of the stream run starting at the frame; null when it
    // could not be written.
    UT_SharedPtr<MMX_SoundData> ImportSound(flaSound const* sound, unsigned int frame);
    // The first level made whose sound ends before the frame, else a new one; null when none can be made.
    AS_SoundLevel* FindLevelForSound(unsigned int frame);
    AS_SoundLevel* CreateMainLevel(UT_String const& name, unsigned int frames);

private:
    CDopeSheetObj& m_scene;
    flaMovie const& m_movie;
    UT_String m_baseName;
    int m_nextSoundNumber = 1;
    std::map<flaSound const*, UT_SharedPtr<MMX_SoundData>> m_importedSounds;
    std::vector<DopeSheetLevelId> m_createdLevels;
};

// The sound as a sound file of the project: MP3 as ".mp3", PCM and ADPCM as 16-bit (8-bit PCM as 8-bit) AIFF-C
// ".aiff". Null for other formats or when the file cannot be made.
UT_SharedPtr<MMX_SoundData> WriteSound(flaSound const& sound, SoundBufferList const& blocks, UT_String const& name);
UT_SharedPtr<MMX_SoundData> WriteSoundMP3(flaSound const& sound, SoundBufferList const& blocks, UT_String const& name);
UT_SharedPtr<MMX_SoundData> WriteSoundAIFF(flaSound const& sound, SoundBufferList const& blocks, UT_String const& name);
// The ADPCM blocks as 16-bit samples (machine order, interleaved): an event sound's one stream, or every stream
// block as a packet of its own.
void DecodeADPCM(flaSound const& sound, SoundBufferList const& blocks, std::vector<short>& out);
// The most sample frames an ADPCM stream of that many bytes can hold, its code size read from the first byte: full
// 4096-frame blocks, then a block header and the whole frames of codes after it (a remainder too short for a header
// adds nothing).
std::uint64_t FL_AdpcmFramesIn(std::uint8_t const* data, std::uint64_t bytes, int channels);
