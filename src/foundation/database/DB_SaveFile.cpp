/*
 * Gathers small writes in a buffer and passes them to the installed DB_FileSystem, turning its
 * error codes into exceptions. The handle doubles as the state: it is -1 once the stream has
 * finished or failed, and later writes or commits then throw EBADF. Both commits share Finish,
 * which flushes, optionally syncs and closes, in that order.
 */
#include "foundation/database/DB_SaveFile.h"

#include "foundation/database/DB_FileSystem.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kSaveBufferSize = 64 * 1024;

} // namespace

DB_SaveFile::DB_SaveFile(PL_FileSpec const& spec) : m_spec(spec)
{
    if (int const error = DB_FileSystem::Get().CreateFile(spec.GetUTF8Path(), m_handle); error != 0) {
        m_handle = -1;
        throw DB_Exception(FailureMessage(spec, error));
    }
    m_buffer = std::make_unique_for_overwrite<unsigned char[]>(kSaveBufferSize);
}

DB_SaveFile::~DB_SaveFile()
{
    if (m_handle >= 0)
        DB_FileSystem::Get().Close(m_handle);
}

UT_String DB_SaveFile::FailureMessage(PL_FileSpec const& spec, int error)
{
    return UT_FormatMessage(UT_LoadString("IDS_DB_CANT_WRITE_FILE\0DB_Strings"), spec.GetName(true),
                            UT_String(std::strerror(error)));
}

void DB_SaveFile::Fail(int error)
{
    // Marking the handle closed keeps the destructor from closing it twice. The result of this
    // close is ignored, as the first error is the one to report.
    if (m_handle >= 0) {
        DB_FileSystem::Get().Close(m_handle);
        m_handle = -1;
    }
    throw DB_Exception(FailureMessage(m_spec, error));
}

void DB_SaveFile::Flush()
{
    if (m_bufferFill == 0)
        return;
    std::size_t const count = m_bufferFill;
    m_bufferFill = 0;
    if (int const error = DB_FileSystem::Get().Write(m_handle, m_buffer.get(), count); error != 0)
        Fail(error);
}

void DB_SaveFile::Write(void const* source, std::size_t count)
{
    if (count == 0)
        return;
    if (m_handle < 0)
        Fail(EBADF);
    // Written as a subtraction so that a huge count cannot overflow; the fill never exceeds the
    // buffer size. Example: with 60000 of 65536 bytes filled, 10000 more do not fit, so the buffer
    // is flushed and they are copied to its start. A block of 70000 bytes goes directly to the
    // file, after the flush that keeps the byte order.
    if (count > kSaveBufferSize - m_bufferFill) {
        Flush();
        if (count >= kSaveBufferSize) {
            if (int const error = DB_FileSystem::Get().Write(m_handle, source, count); error != 0)
                Fail(error);
            return;
        }
    }
    std::memcpy(m_buffer.get() + m_bufferFill, source, count);
    m_bufferFill += count;
}

void DB_SaveFile::Read(void*, std::size_t)
{
    throw DB_Exception(UT_LoadString("IDS_DB_ERROR_READING_FROM_FILE\0DB_Strings"));
}

UT_String DB_SaveFile::GetStreamName() const
{
    return m_spec.GetName(true);
}

void DB_SaveFile::Commit()
{
    Finish(true);
}

void DB_SaveFile::CommitToSaveLog()
{
    Finish(false);
}

void DB_SaveFile::Finish(bool sync)
{
    if (m_handle < 0)
        Fail(EBADF);
    Flush();
    DB_FileSystem& fileSystem = DB_FileSystem::Get();
    if (sync) {
        if (int const error = fileSystem.Sync(m_handle); error != 0)
            Fail(error);
    }
    int const handle = m_handle;
    // Cleared before the close, which releases the descriptor even when it reports an error; going
    // through Fail afterwards would close it again.
    m_handle = -1;
    if (int const error = fileSystem.Close(handle); error != 0)
        throw DB_Exception(FailureMessage(m_spec, error));
}

void DB_SaveFile::SyncExistingFile(PL_FileSpec const& spec)
{
    DB_FileSystem& fileSystem = DB_FileSystem::Get();
    int handle = -1;
    if (int const error = fileSystem.OpenFile(spec.GetUTF8Path(), handle); error != 0)
        throw DB_Exception(FailureMessage(spec, error));
    int error = fileSystem.Sync(handle);
    // The file is closed even after a failed sync, and the sync's error takes precedence.
    int const closeError = fileSystem.Close(handle);
    if (error == 0)
        error = closeError;
    if (error != 0)
        throw DB_Exception(FailureMessage(spec, error));
}

int DB_SaveFile::TemporaryBeside(PL_FileSpec const& target, PL_FileSpec& temporary)
{
    constexpr int kTries = 1000;
    // Example: if "a.1.part" exists beside "a", the result is "a.2.part". Nothing is created here,
    // and EEXIST is returned when all 1000 names are taken.
    for (int n = 1; n <= kTries; ++n) {
        PL_FileSpec candidate(target.GetFilePath() + UT_String::FromUTF8("." + std::to_string(n) + ".part"));
        if (!candidate.IsValid())
            return EINVAL;
        if (!DB_FileSystem::Get().Exists(candidate.GetUTF8Path())) {
            temporary = candidate;
            return 0;
        }
    }
    return EEXIST;
}
