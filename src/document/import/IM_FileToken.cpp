/*
 * Finds lines and tokens in an open stream by byte offset and pulls numbers out of text. Token
 * search is built on the line reader: it walks from one line's end to the next until a line holds
 * the token or no more bytes come. The line reader seeks before it reads, so calls may come in any
 * order, but they move the stream's own position, which a parser sharing the stream must allow
 * for. Number reading is static and touches neither stream nor buffer.
 */
#include "document/import/IM_FileToken.h"

#include <charconv>
#include <cstring>

IM_FileToken::IM_FileToken(std::FILE* stream) : m_stream(stream), m_buffer(kBufferLength, '\0')
{
    // One line feed anywhere selects the line feed, even if carriage returns occur too. The search
    // runs through the whole file when there is none, hence the rewind afterwards.
    long long const start = 0;
    long long found = 0;
    if (!GetTokenPosition("\n", &found, &start))
        m_lineEnding = '\r';
    std::fseek(m_stream, 0, SEEK_SET);
}

void IM_FileToken::GetLine(const long long* position, std::string& line, long long* next)
{
    // The first pass only measures the line and the second reads it. A line of 600 bytes measures
    // 512 and is cut to 511, so the next call starts at offset 511 and returns the other 89.
    line.clear();
    *next = *position;
    if (fseeko(m_stream, off_t(*position), SEEK_SET) != 0)
        return;
    // Nothing past the buffer's length is kept, so the reading stops there.
    std::size_t read = 0;
    for (int c; read < kBufferLength && (c = std::getc(m_stream)) != EOF;) {
        ++read;
        if (c == '\n')
            break;
        if (c == '\r') {
            // A carriage return needs a look at the byte after it: a line feed belongs to the same
            // ending, while anything else starts the next line.
            int const following = std::getc(m_stream);
            if (following == '\n')
                ++read;
            else if (following != EOF)
                std::ungetc(following, m_stream);
            break;
        }
    }
    std::size_t const length = std::min(read, kBufferLength - 1);
    std::memset(m_buffer.data(), 0, m_buffer.size());
    if (fseeko(m_stream, off_t(*position), SEEK_SET) != 0)
        return;
    std::size_t const got = std::fread(m_buffer.data(), 1, length, m_stream);
    line.assign(m_buffer.data(), strnlen(m_buffer.data(), got));
    *next = *position + static_cast<long long>(got);
}

bool IM_FileToken::GetTokenPosition(const std::string& token, long long* found, const long long* from)
{
    long long position = *from;
    std::string line;
    for (;;) {
        long long next = position;
        GetLine(&position, line, &next);
        // An unmoved position, not an empty line, marks the end of the file or a failed seek.
        if (next == position)
            return false;
        std::size_t const index = line.find(token);
        if (index != std::string::npos) {
            *found = next - static_cast<long long>(line.size()) + static_cast<long long>(index);
            return true;
        }
        position = next;
    }
}

bool IM_FileToken::GetFloatFromString(const std::string& text, unsigned count, float* values, char open, char close)
{
    // With brackets as open and close, "(Red) 0.5 -1" and a count of 2 give 0.5 and -1: the
    // bracketed part is jumped over, and the search stops at the digit 1, whose minus sign is then
    // taken in from the character before.
    static constexpr const char* kNumberCharacters = "0123456789.eE+-";
    unsigned read = 0;
    std::size_t at = 0;
    while (read < count) {
        std::size_t const start = text.find_first_of(std::string("0123456789") + open, at);
        if (start == std::string::npos)
            break;
        if (text[start] == open) {
            std::size_t const end = text.find(close, start + 1);
            // An open character without its close ends the reading, so the result is false unless
            // the count was already reached.
            if (end == std::string::npos)
                break;
            at = end + 1;
            continue;
        }
        std::size_t end = text.find_first_not_of(kNumberCharacters, start);
        if (end == std::string::npos)
            end = text.size();
        std::size_t const first = start > 0 && text[start - 1] == '-' ? start - 1 : start;
        std::size_t last = end;
        while (last > first && (text[last - 1] == '+' || text[last - 1] == '-'))
            --last;
        float value = 0.0f;
        // A number too large for a float stops the reading as well. Values stored before that stay
        // in the caller's array although the result is false.
        if (std::from_chars(text.data() + first, text.data() + last, value).ec != std::errc())
            break;
        values[read++] = value;
        at = end;
    }
    return read == count;
}
