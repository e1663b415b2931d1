#pragma once

#include "document/media/MMX_SoundData.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/shared/UT_SharedPtr.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Sounds made once per test run by sox and ffmpeg in a temporary folder, and helpers around them.
struct SoundTestFile
{
    char const* name; // file name, extension included
    std::uint32_t rate;
    int channels;
    int bits;             // what the decoder reports as native
    bool exactLength;     // sample-based formats, and containers stating the stream's length, know it to the frame
    std::uint32_t frames; // native frames when exact
};

// A test file in test output is its name; printed as raw bytes, it would show the padding between the fields.
inline void PrintTo(SoundTestFile const& file, std::ostream* out)
{
    *out << file.name;
}

class SoundTestFiles
{
public:
    // Made on first use; fails the calling test when a tool is missing.
    static SoundTestFiles& Get();

    static std::vector<SoundTestFile> const& All();
    PL_FileSpec Spec(char const* name) const;
    QString Path(char const* name) const;
    // A sound holding the bytes of the file.
    UT_SharedPtr<MMX_SoundData> Load(char const* name) const;
    bool IsReady() const { return m_ready; }

private:
    SoundTestFiles();

    QString m_folder;
    bool m_ready = false;
};

// Runs a program with its arguments; its standard output, or an empty array when it failed.
QByteArray RunTool(QString const& program, QStringList const& arguments);

// The whole stream in one format, pulled in chunks of `chunk` frames.
std::vector<std::int16_t> DecodeAll16(class MMX_SoundDataIteratorInterface& decoder, unsigned long rate, int channels,
                                      unsigned long chunk = 4096);
