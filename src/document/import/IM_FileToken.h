#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Reads an Illustrator or FreeHand file line by line beside its parse: the header, where the body begins, gradient
// definitions. A line is at most 511 bytes (a longer one is read in pieces); lines end in a line feed, a carriage
// return or both. Positions are byte offsets in the file.
class IM_FileToken
{
public:
    // The stream is not owned. Finds the file's line ending: carriage return when the file holds no line feed.
    explicit IM_FileToken(std::FILE* stream);
    IM_FileToken(const IM_FileToken&) = delete;
    IM_FileToken& operator=(const IM_FileToken&) = delete;

    // The line from the position, its ending included, and where the next one starts; at the end of the file the
    // line is empty and the next position is the given one.
    void GetLine(const long long* position, std::string& line, long long* next);
    // The position of the token's first character at or after the start position; a token is found only within one
    // line read.
    bool GetTokenPosition(const std::string& token, long long* found, const long long* from);
    // Reads count numbers from the text, skipping what lies between the open and close characters; true when all
    // were read. Numbers are read in the C locale, whatever the process's.
    static bool GetFloatFromString(const std::string& text, unsigned count, float* values, char open, char close);

    char GetLineEnding() const { return m_lineEnding; }

    static constexpr std::size_t kBufferLength = 512;

private:
    std::FILE* m_stream;
    std::vector<char> m_buffer;
    char m_lineEnding = '\n';
};
