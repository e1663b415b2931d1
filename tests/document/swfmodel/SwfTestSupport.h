#pragma once

#include "document/swfmodel/flaDump.h"

class flaFont;

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Builders and independent checks shared by the SWF object model's tests.
namespace SwfTest {

using Bytes = std::vector<std::uint8_t>;

// What a write leaves in a fresh writer of that frame width.
Bytes Written(std::function<void(flaDump&)> const& write, std::int32_t frameWidth = 550);

// Bytes from a bit string such as "1 10011 0000"; spaces are ignored and the last byte is padded with zeros.
Bytes FromBits(std::string const& bits);
// A 32-bit value, little-endian.
Bytes U32(std::uint32_t value);
// The bytes one after the other.
Bytes Join(std::initializer_list<Bytes> parts);

// The low `bits` bits of a value as a bit string, most significant first (two's complement for a negative value).
std::string Field(std::int64_t value, int bits);

// A little-endian tag header: the short form below 63 bytes, the long form otherwise.
Bytes TagHeader(int code, std::uint32_t length);

// A complete movie around the tags: "FWS", the version, the file length, a frame rectangle of the size in twips,
// the frame rate and count, the tags, then End.
Bytes Movie(Bytes const& tags, std::uint16_t frameCount = 1, std::int32_t widthTwips = 11000,
            std::int32_t heightTwips = 8000, std::uint8_t version = 6, std::uint8_t frameRate = 12);

// The uncompressed movie with the last tag of the code moved to the front of its tags: a definition made to stand
// before the definitions of what it names. The movie itself when it has no such tag.
Bytes WithLastTagFirst(Bytes const& movie, int code);

// A glyph of the code in the font: a black triangle, 0.05 units wide, with the advance.
void AddTriangleGlyph(flaFont& font, unsigned short code, float advance);

// Writes the bytes to a file; false when that fails.
bool WriteFile(QString const& path, Bytes const& bytes);

// What an independent reader makes of a file, as JSON: swf-parser on Node.js, or yaswfp's swfparser. An empty
// object (and a test failure naming the cause) when the reader is missing or refuses the file.
QJsonObject ReadWithSwfParser(QString const& file);
QJsonObject ReadWithYaswfp(QString const& file);
// The value under `key` of every tag an independent reader listed.
QStringList TagNames(QJsonArray const& tags, char const* key);

} // namespace SwfTest
