#pragma once

#include "foundation/files/PL_SavableID.h"

#include <string>

// What our savable file references hold: the absolute path of the file and,
// when the reference was made for a referring file, the path from that file's
// folder to it, so that a project moved as a whole still finds its files.
//
// Byte layout (all numbers big-endian):
//   4 bytes   signature "QDAR"
//   2 bytes   format version, 1
//   4 bytes   byte count of the absolute path, then its UTF-8 bytes
//   4 bytes   byte count of the relative path, then its UTF-8 bytes (0: none)
// Nothing follows. The absolute path begins with "/"; the relative one does
// not, uses "/" separators and may climb with "..".
class PL_AliasRecord
{
public:
    static constexpr std::uint16_t s_version = 1;

    PL_AliasRecord() = default;
    PL_AliasRecord(std::string absolutePath, std::string relativePath);

    std::string const& GetAbsolutePath() const { return m_absolutePath; }
    std::string const& GetRelativePath() const { return m_relativePath; }

    // The record's bytes.
    std::vector<unsigned char> ToBytes() const;
    void ToSavableID(PL_SavableID& block) const;

    // Decodes a record. Returns 0, or -1 when the bytes are not a record of this
    // kind (wrong signature or version, a count beyond the end, bytes left over,
    // a NUL inside a path, an absolute path that doesn't begin with "/", a
    // relative one that does); the record is unchanged then.
    int FromBytes(unsigned char const* bytes, std::size_t size);
    int FromSavableID(PL_SavableID const& block);

    bool operator==(PL_AliasRecord const& other) const = default;

private:
    std::string m_absolutePath;
    std::string m_relativePath;
};
