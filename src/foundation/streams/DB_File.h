#pragma once

#include "foundation/files/PL_FileSpec.h"
#include "foundation/streams/DB_Stream.h"

#include <cstdint>
#include <cstdio>
#include <memory>

// A byte stream over a file on disk. Reads and writes go through a buffer of the stream's own, so that the many
// small values of a data file cost a copy each rather than a library call.
//
// Written bytes may wait in the buffer: Close reports a write that failed on the way to the disk, so a writer must
// call Close and let its exception through before it treats the file as saved. The destructor closes too, but can
// only drop such a failure.
class DB_File : public DB_Stream
{
public:
    DB_File();
    ~DB_File() override;
    DB_File(DB_File const&) = delete;
    DB_File& operator=(DB_File const&) = delete;

    // Opens the file for reading ("rb"). On success the file spec is remembered and a file opened before is closed; on
    // failure nothing changes and the result is false. Only regular files are opened for reading.
    bool OpenForInput(PL_FileSpec const& spec);
    // The same for writing ("w+b"): the file is created, or emptied when it exists.
    bool CreateForOutput(PL_FileSpec const& spec);
    // Writes what waits in the buffer and closes the file. Throws "Unable to write to file" when that fails; the
    // file is closed in every case.
    void Close();
    bool IsOpen() const { return m_file != nullptr; }

    // A short read throws the text of "IDS_DB_READING_PAST_EOF" (naming the file) at the end of the file, else of
    // "IDS_DB_ERROR_READING_FROM_FILE".
    void Read(void* destination, std::size_t count) override;
    // A failed write throws "Unable to write to file".
    void Write(void const* source, std::size_t count) override;
    // The file's name, extension included.
    UT_String GetStreamName() const override;
    // Rewinds an open file; does nothing when none is open.
    void Reset() override;
    std::uint64_t GetBytesLeft() const override;

    PL_FileSpec GetStreamSpec() const { return m_spec; }

private:
    enum class Mode
    {
        Idle,
        Reading, // the buffer holds bytes read ahead
        Writing, // the buffer holds bytes not yet written
    };

    bool Open(PL_FileSpec const& spec, char const* mode);
    // Writes the pending bytes; false when the file refused them (they are dropped).
    bool WritePending();
    // Leaves the current mode so that the other kind of access starts at the logical position.
    void SwitchTo(Mode mode);
    void ReleaseFile();
    [[noreturn]] void ThrowReadError() const;

    std::FILE* m_file = nullptr;
    PL_FileSpec m_spec;
    std::unique_ptr<unsigned char[]> m_buffer;
    std::size_t m_bufferFill = 0;
    std::size_t m_bufferPos = 0;
    Mode m_mode = Mode::Idle;
    std::uint64_t m_position = 0;
    std::uint64_t m_size = 0;
    bool m_isSizeKnown = false;
    bool m_writeFailed = false;
};
