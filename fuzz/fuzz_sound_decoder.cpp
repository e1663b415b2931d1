// Feeds arbitrary bytes to the sound decoders (the first byte picks the file name's extension, which guides the
// probe) and to the waveform cache and sound-cell property readers: each must refuse or read them, never read
// outside the buffer, and a decoder that accepts a sound must deliver exactly its count of frames.
#include "FuzzEntry.h"

#include "document/media/MMX_SoundBufferDesc.h"
#include "document/media/MMX_SoundData.h"
#include "document/media/MMX_SoundDataIterator.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/imagecodec/QT_Exception.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_sound_decoder)(unsigned char const* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static char const* const kNames[] = {"f.wav", "f.aiff", "f.aifc", "f.mp3", "f.au",
                                         "f.m4a", "f.mov",  "f.mpg",  "f.avi"};
    char const* const name = kNames[data[0] % (sizeof kNames / sizeof kNames[0])];
    UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
    if (sound->ImportFile_priv(reinterpret_cast<char const*>(data + 1), static_cast<unsigned long>(size - 1),
                               UT_String(name))) {
        try {
            auto const decoder = MMX_SoundDataIterator::CreateSoundIterator(sound);
            if (decoder) {
                decoder->Begin(8000, 16, 2);
                unsigned long const count = decoder->GetSampleCount();
                unsigned long total = 0;
                std::vector<short> buffer(2 * 4096);
                for (unsigned long frames = 4096; decoder->FillNextBuffer(buffer.data(), frames); frames = 4096)
                    total += frames;
                if (total != count)
                    std::abort();
                decoder->Seek(count / 2);
                unsigned long frames = 100;
                decoder->FillNextBuffer(buffer.data(), frames);
            }
        } catch (QT_Exception const&) {
        }
    }

    if (std::FILE* const file = std::tmpfile()) {
        std::fwrite(data, 1, size, file);
        std::rewind(file);
        MMX_SoundData::ReadWaveForm(file);
        std::fclose(file);
    }

    DB_MemFile memory;
    memory.Write(data, size);
    try {
        CPersistentStore store(memory, true);
        MMX_SoundBufferDesc desc;
        store >> desc;
        long fadeIn = 0;
        long fadeOut = 0;
        desc.LoadOldFormat(store, fadeIn, fadeOut);
        desc.FixForOldFormat(fadeIn, fadeOut, 44100);
    } catch (DB_Exception const&) {
    }
    return 0;
}
