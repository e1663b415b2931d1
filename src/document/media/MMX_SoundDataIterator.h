#pragma once

#include "document/media/MMX_SoundDataIteratorInterface.h"
#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <memory>

class MMX_SoundData;

// The base of the decoders of one sound, with the sound's native format.
class MMX_SoundDataIterator : public MMX_SoundDataIteratorInterface
{
public:
    // A decoder for the sound, or null when its extension is not a supported format. Throws QT_Exception when the
    // sound cannot be opened (-43 for a sound without bytes, 'nilp' for one without a sound stream).
    static std::unique_ptr<MMX_SoundDataIterator> CreateSoundIterator(UT_SharedPtr<MMX_SoundData> const& sound);

    // The output frame at which the next fill starts.
    std::uint32_t m_position = 0;
    UT_String m_name;
    std::uint32_t m_nativeSampleRate = 0;
    int m_nativeBitsPerSample = 0;
    int m_nativeChannels = 0;
    // The whole sound in native frames.
    std::uint32_t m_nativeFrameCount = 0;
};
