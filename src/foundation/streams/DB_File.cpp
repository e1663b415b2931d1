/*
 * Moves bytes between callers and a C file through one 64 KB buffer that holds either bytes read
 * ahead or bytes waiting to be written, never both. Read and Write enter their mode through
 * SwitchTo, which first settles what the buffer holds. m_position counts what callers have
 * consumed or handed over, not where the C library stands in the file. Open and Close both pass
 * through ReleaseFile, which resets the state but keeps the spec and the allocated buffer.
 */
#include "foundation/streams/DB_File.h"

#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

[[noreturn]] void ThrowWriteError()
{
    throw DB_Exception("Unable to write to file");
}

} // namespace

DB_File::DB_File() = default;

DB_File::~DB_File()
{
    try {
        Close();
    } catch (DB_Exception const&) {
        // Nobody is left to tell; a writer that cares calls Close itself.
    }
}

bool DB_File::OpenForInput(PL_FileSpec const& spec)
{
    // Data files are regular files; the file spec refuses anything else. A device or a pipe has no length to check
    // stored counts against, and one like /dev/zero would feed a reader for ever.
    return Open(spec, "rb");
}

bool DB_File::CreateForOutput(PL_FileSpec const& spec)
{
    return Open(spec, "w+b");
}

bool DB_File::Open(PL_FileSpec const& spec, char const* mode)
{
    std::FILE* file = spec.get_fs(mode);
    if (!file)
        return false;
    struct stat status = {};
    bool const isRegular = fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
    // The earlier file is let go only once the new one is open, so a failed open leaves the stream
    // as it was.
    ReleaseFile();
    m_file = file;
    // The stream buffers on its own; a second buffer in the C library would only copy everything once more.
    std::setvbuf(m_file, nullptr, _IONBF, 0);
    m_spec = spec;
    if (!m_buffer)
        m_buffer = std::make_unique<unsigned char[]>(kBufferSize);
    m_isSizeKnown = isRegular;
    m_size = isRegular ? static_cast<std::uint64_t>(status.st_size) : 0;
    return true;
}

void DB_File::Close()
{
    if (!m_file)
        return;
    bool failed = m_mode == Mode::Writing && !WritePending();
    // An earlier failure counts too: WritePending drops the bytes it could not write, so a later
    // successful flush says nothing about them.
    failed = failed || m_writeFailed;
    if (std::fclose(m_file) != 0 && (m_mode == Mode::Writing || m_writeFailed))
        failed = true;
    // Cleared first so that ReleaseFile does not close the file a second time.
    m_file = nullptr;
    ReleaseFile();
    if (failed)
        ThrowWriteError();
}

void DB_File::ReleaseFile()
{
    if (m_file) {
        WritePending();
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_bufferFill = 0;
    m_bufferPos = 0;
    m_mode = Mode::Idle;
    m_position = 0;
    m_size = 0;
    m_isSizeKnown = false;
    m_writeFailed = false;
}

bool DB_File::WritePending()
{
    if (m_mode != Mode::Writing || m_bufferFill == 0)
        return true;
    std::size_t const written = std::fwrite(m_buffer.get(), 1, m_bufferFill, m_file);
    bool const complete = written == m_bufferFill;
    m_bufferFill = 0;
    if (!complete)
        m_writeFailed = true;
    return complete;
}

// After a read of 10 bytes the C library may stand at 65536 while m_position is 10; the seek goes
// back to 10, so the next write lands there. Idle needs no seek, as Open and Reset leave both at
// 0.
void DB_File::SwitchTo(Mode mode)
{
    if (m_mode == mode)
        return;
    if (m_mode == Mode::Writing && !WritePending())
        ThrowWriteError();
    // The C library wants a seek between reading and writing; it also drops the bytes read ahead.
    if (m_mode != Mode::Idle && fseeko(m_file, static_cast<off_t>(m_position), SEEK_SET) != 0) {
        if (mode == Mode::Writing)
            ThrowWriteError();
        ThrowReadError();
    }
    m_bufferFill = 0;
    m_bufferPos = 0;
    m_mode = mode;
}

void DB_File::ThrowReadError() const
{
    bool const atEnd = m_file && std::feof(m_file);
    // A damaged file is named: the message may reach the user far from where the file was chosen.
    if (atEnd)
        throw DB_Exception(
            UT_FormatMessage(UT_LoadString("IDS_DB_READING_PAST_EOF\0DB_Strings"), m_spec.GetDisplayFilePath()));
    throw DB_Exception(UT_LoadString("IDS_DB_ERROR_READING_FROM_FILE\0DB_Strings"));
}

void DB_File::Read(void* destination, std::size_t count)
{
    if (count == 0)
        return;
    if (!m_file)
        ThrowReadError();
    SwitchTo(Mode::Reading);
    auto* out = static_cast<unsigned char*>(destination);
    // With 100 bytes buffered, a request for 1000 copies 100, refills and copies 900 on the next
    // pass. A request for 70000 copies 100 and reads the other 69900 straight into the
    // destination, since that is at least 65536. A refill shorter than needed loops again; only an
    // empty one throws.
    for (;;) {
        std::size_t const take = std::min(count, m_bufferFill - m_bufferPos);
        std::memcpy(out, m_buffer.get() + m_bufferPos, take);
        m_bufferPos += take;
        m_position += take;
        out += take;
        count -= take;
        if (count == 0)
            return;
        if (count >= kBufferSize) {
            std::size_t const got = std::fread(out, 1, count, m_file);
            m_position += got;
            if (got < count)
                ThrowReadError();
            return;
        }
        m_bufferPos = 0;
        m_bufferFill = std::fread(m_buffer.get(), 1, kBufferSize, m_file);
        if (m_bufferFill == 0)
            ThrowReadError();
    }
}

void DB_File::Write(void const* source, std::size_t count)
{
    if (count == 0)
        return;
    if (!m_file)
        ThrowWriteError();
    SwitchTo(Mode::Writing);
    // With 65000 bytes waiting, 536 are free: 1000 more flush the buffer and start it anew, while
    // exactly 536 still fit. Blocks of 65536 or more bypass the buffer, but only after the pending
    // bytes, which keeps the file in order.
    if (count > kBufferSize - m_bufferFill) {
        if (!WritePending())
            ThrowWriteError();
        if (count >= kBufferSize) {
            if (std::fwrite(source, 1, count, m_file) != count) {
                m_writeFailed = true;
                ThrowWriteError();
            }
            m_position += count;
            m_size = std::max(m_size, m_position);
            return;
        }
    }
    std::memcpy(m_buffer.get() + m_bufferFill, source, count);
    m_bufferFill += count;
    m_position += count;
    m_size = std::max(m_size, m_position);
}

UT_String DB_File::GetStreamName() const
{
    return m_spec.GetName(true);
}

void DB_File::Reset()
{
    if (!m_file)
        return;
    if (m_mode == Mode::Writing && !WritePending())
        ThrowWriteError();
    // Pending bytes must be out by now, as the fill count is cleared below. Besides seeking,
    // rewind clears the end-of-file mark left by an earlier read.
    std::rewind(m_file);
    m_bufferFill = 0;
    m_bufferPos = 0;
    m_mode = Mode::Idle;
    m_position = 0;
}

std::uint64_t DB_File::GetBytesLeft() const
{
    if (!m_file)
        return 0;
    if (!m_isSizeKnown)
        return s_unknownLength;
    return m_size > m_position ? m_size - m_position : 0;
}
