// lipsync-features SOUND FEATURES [SOUND FEATURES ...]
//
// Reads each sound file as lip-sync detection reads a sound cell (8000 Hz, 16-bit mono, 16-second chunks) and writes
// the recogniser's observation frames (MFCC_E_D_A, 27 values every 10 ms) as an HMM parameter file: a 12-byte header
// (frames int32, period in 100 ns int32, bytes per frame int16, kind int16) and the frames as 32-bit floats, all in
// the machine's byte order. The mouth-model trainer reads these files, so training and detection share one front
// end. One run codes any number of pairs, which spares the trainer a start-up per utterance.
#include "document/lipsync/DataFile.h"
#include "document/lipsync/LS_RecogniserError.h"
#include "document/lipsync/LS_Shell.h"
#include "document/lipsync/LS_SoundFeatures.h"
#include "document/lipsync/LS_SpeechIO.h"
#include "document/lipsync/LipsyncMemoryManager.h"
#include "document/media/MMX_SoundData.h"
#include "document/media/MMX_SoundDataIterator.h"
#include "foundation/files/PL_FileSpec.h"
#include "graphics/imagecodec/QT_Exception.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

namespace {

constexpr char const* kProgram = "lipsync-features";

int Fail(char const* message, char const* detail)
{
    std::fprintf(stderr, "%s: %s %s\n", kProgram, message, detail);
    return 1;
}

int Code(char const* soundPath, char const* featuresPath)
{
    // File specifications are absolute.
    PL_FileSpec const soundFile(std::filesystem::absolute(soundPath).c_str());
    UT_SharedPtr<MMX_SoundData> const sound(new MMX_SoundData());
    if (!sound->ImportFile_priv(soundFile, soundFile.GetName()))
        return Fail("cannot read the sound", soundPath);
    try {
        std::unique_ptr<MMX_SoundDataIterator> const decoder = MMX_SoundDataIterator::CreateSoundIterator(sound);
        if (!decoder)
            return Fail("no decoder for the sound", soundPath);
        LipsyncMemoryManager const memory;
        char const* const arguments[] = {kProgram};
        LS::InitShell(1, arguments);
        LS::DataFile features;
        LS::ExtractSoundFeatures(*decoder, &features);
        LS::SpSave(featuresPath, &features);
        std::printf("%s: %d frames\n", featuresPath, features.nSamples);
    } catch (LS_RecogniserError const& error) {
        std::fprintf(stderr, "%s: ERROR %s [%d]\n", kProgram, error.what(), error.Status());
        return 1;
    } catch (QT_Exception const& error) {
        return Fail("cannot decode the sound:", error.what());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc % 2 != 1) {
        std::fprintf(stderr, "usage: %s SOUND FEATURES [SOUND FEATURES ...]\n", kProgram);
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        if (int const failed = Code(argv[i], argv[i + 1]))
            return failed;
    }
    return 0;
}
