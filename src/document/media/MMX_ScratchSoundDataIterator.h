#pragma once

#include "document/media/MMX_SoundDataIterator.h"

#include <cstdio>

// The reader of a sound's scratch file: raw frames of 22050 Hz, 16-bit stereo in the machine's byte order, which
// stand in for the sound's file. The output format is the file's, whatever Begin asks.
class MMX_ScratchSoundDataIterator : public MMX_SoundDataIterator
{
public:
    // Throws QT_Exception 'nilp' when the scratch file cannot be opened.
    explicit MMX_ScratchSoundDataIterator(UT_SharedPtr<MMX_SoundData> const& sound);
    ~MMX_ScratchSoundDataIterator() override;
    MMX_ScratchSoundDataIterator(MMX_ScratchSoundDataIterator const&) = delete;
    MMX_ScratchSoundDataIterator& operator=(MMX_ScratchSoundDataIterator const&) = delete;

    void Begin(unsigned long rate, int bits, int channels) override;
    void Seek(unsigned long frame) override;
    bool FillNextBuffer(void* buffer, unsigned long& frames) override;
    unsigned long GetSampleCount() const override;

private:
    std::FILE* m_file = nullptr;
};
