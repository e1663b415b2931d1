// Feeds arbitrary bytes to the speech recogniser's data readers: as an HMM parameter file through SpOpen, and as a
// description (the same 12-byte header) with its frames through SpOp, whose coercion runs on whatever the header
// claims. Each must read them or throw the recogniser's error; the allocator's teardown frees whatever a failed read
// left behind.
#include "FuzzEntry.h"

#include "document/lipsync/DataFile.h"
#include "document/lipsync/LS_RecogniserError.h"
#include "document/lipsync/LS_SpeechIO.h"
#include "document/lipsync/LipsyncMemoryManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace fuzz_lipsync_data {

// A scratch file of this process, made once.
std::string const& ScratchPath()
{
    static std::string const path = [] {
        std::string name = "/tmp/fuzz_lipsync_data.XXXXXX";
        int const descriptor = mkstemp(name.data());
        if (descriptor < 0)
            std::abort();
        close(descriptor);
        return name;
    }();
    return path;
}

// The first frames of a file split into the model layout's four streams, when its frames have 27 values.
void ReadStreams(LS::DataFile const& file)
{
    if (file.sampSize != 108)
        return;
    short const widths[] = {4, 8, 8, 8, 3};
    LS::Streams streams;
    LS::MakeStreams(&streams, widths);
    for (int t = 0; t < file.nSamples && t < 8; ++t)
        LS::GetStreams(&file, t, streams);
}

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_lipsync_data)(unsigned char const* data, std::size_t size)
{
    if (std::FILE* const file = std::fopen(ScratchPath().c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
        try {
            LipsyncMemoryManager memory;
            LS::DataFile speech;
            LS::SpOpen(ScratchPath().c_str(), &speech);
            ReadStreams(speech);
        } catch (LS_RecogniserError const&) {
        }
    }
    if (size < LS::kHMMHeaderSize)
        return 0;
    try {
        LipsyncMemoryManager memory;
        LS::DataFile speech;
        std::int16_t sampSize = 0;
        std::memcpy(&speech.nSamples, data, 4);
        std::memcpy(&speech.sampPeriod, data + 4, 4);
        std::memcpy(&sampSize, data + 8, 2);
        std::memcpy(&speech.sampKind, data + 10, 2);
        speech.sampSize = sampSize;
        speech.hdrSize = LS::kHMMHeaderSize;
        speech.format = LS::HMM;
        speech.dataSize = static_cast<std::int32_t>(size - LS::kHMMHeaderSize);
        speech.data = LipsyncMemoryManager::malloc(static_cast<unsigned long>(speech.dataSize));
        if (!speech.data)
            return 0;
        std::memcpy(speech.data, data + LS::kHMMHeaderSize, size - LS::kHMMHeaderSize);
        LS::SpOp(&speech);
        ReadStreams(speech);
    } catch (LS_RecogniserError const&) {
    }
    return 0;
}

} // namespace fuzz_lipsync_data
