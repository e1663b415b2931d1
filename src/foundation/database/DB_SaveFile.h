#pragma once

#include "foundation/files/PL_FileSpec.h"
#include "foundation/streams/DB_Stream.h"

#include <cstddef>
#include <memory>

// A write-only byte stream that makes a new file and puts it on the disk before anything may rely on it: Commit
// writes what waits in the buffer, syncs the file and checks the close, so that a full disk or a failed write is
// an error and never a file that looks saved but is cut short. A stream dropped without Commit closes its file
// without syncing it; the file is not to be used.
//
// All calls go through the installed DB_FileSystem. Every failure throws DB_Exception with the text of
// "IDS_DB_CANT_WRITE_FILE" naming the file and the cause.
class DB_SaveFile final : public DB_Stream
{
public:
    // Creates the file (or empties it).
    explicit DB_SaveFile(PL_FileSpec const& spec);
    ~DB_SaveFile() override;
    DB_SaveFile(DB_SaveFile const&) = delete;
    DB_SaveFile& operator=(DB_SaveFile const&) = delete;

    void Write(void const* source, std::size_t count) override;
    // Refused: the stream only writes.
    void Read(void* destination, std::size_t count) override;
    UT_String GetStreamName() const override;
    // Nothing to rewind for a writer.
    void Reset() override {}

    // Writes the buffer, syncs and closes. After it the stream is closed and takes no more bytes.
    void Commit();
    // The same without the sync, for the temporary file of a new-file entry of the save log, which makes all the new
    // files of a save durable together before its commit (one sync instead of one per file).
    void CommitToSaveLog();

    // Syncs a file that another writer made, checking every step as Commit does.
    static void SyncExistingFile(PL_FileSpec const& spec);
    // The error text for a failed step on the file, with errno's description.
    static UT_String FailureMessage(PL_FileSpec const& spec, int error);
    // A name beside the target that nothing uses yet ("<target>.<n>.part"), so that no file of the user's is emptied
    // on the way to replacing the target; 0, or the errno value that stopped the search.
    static int TemporaryBeside(PL_FileSpec const& target, PL_FileSpec& temporary);

private:
    void Flush();
    void Finish(bool sync);
    [[noreturn]] void Fail(int error);

    PL_FileSpec m_spec;
    int m_handle = -1;
    std::unique_ptr<unsigned char[]> m_buffer;
    std::size_t m_bufferFill = 0;
};
