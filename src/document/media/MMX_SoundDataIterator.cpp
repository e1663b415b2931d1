/*
 * Chooses the decoder for one sound: a valid scratch file is read first, and the sound's own bytes
 * are decoded when there is none or opening it throws a QT_Exception.
 */
#include "document/media/MMX_SoundDataIterator.h"

#include "document/media/MMX_AVLibrary.h"
#include "document/media/MMX_QTSoundDataIterator.h"
#include "document/media/MMX_ScratchSoundDataIterator.h"
#include "document/media/MMX_SoundData.h"
#include "document/media/MMX_Util.h"
#include "graphics/imagecodec/QT_Exception.h"

std::unique_ptr<MMX_SoundDataIterator>
MMX_SoundDataIterator::CreateSoundIterator(UT_SharedPtr<MMX_SoundData> const& sound)
{
    if (!sound || !MMX_Util::IsFormatSupported(MMX_Util::GetNameExtension(sound->GetName())))
        return nullptr;
    if (sound->GetScratchFile().IsValid()) {
        try {
            return std::make_unique<MMX_ScratchSoundDataIterator>(sound);
        } catch (QT_Exception const&) {
            // No scratch file after all: the sound's own bytes serve.
        }
    }
    // A non-zero result becomes the exception's code, and the decoder is then not built.
    if (int const error = MMX_AVLibrary::Enter())
        throw QT_Exception(error);
    return std::make_unique<MMX_QTSoundDataIterator>(sound);
}
