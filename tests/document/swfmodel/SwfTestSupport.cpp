/*
 * Builds SWF bytes for the tests and hands finished files to two outside readers for a second
 * opinion. Builders that need the SWF writer go through Written, which runs a callback on a fresh
 * flaDump, while the others assemble their bytes directly, so expected data need not come from the
 * code under test. Tests usually join tags, wrap them with Movie, save them with WriteFile and
 * pass the path to a reader. Both readers share RunReader, and nothing is kept between calls.
 */
#include "SwfTestSupport.h"

#include "document/swfmodel/flaFont.h"
#include "document/swfmodel/flaGlyphGeometry.h"
#include "document/swfmodel/flaStroke.h"
#include "document/swfmodel/flaStyle.h"
#include "document/swfmodel/flaSubGeometry.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace SwfTest {

namespace {

QString ToolsFolder()
{
    return QString::fromUtf8(QD_TEST_DATA_DIR) + "/../tools/swf";
}

// ADD_FAILURE marks the test as failed but lets it run on, so callers must cope with the empty
// object: looking up "tags" in it gives an empty array. The reader has 60 seconds to finish, and
// must both exit with code 0 and print a JSON object; an array at the top level counts as a
// failure.
QJsonObject RunReader(QString const& program, QStringList const& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(60000)) {
        ADD_FAILURE() << "cannot run " << program.toStdString() << " (scripts/setup installs it)";
        return {};
    }
    QByteArray const output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " refused the file: " << process.readAllStandardError().toStdString();
        return {};
    }
    QJsonParseError error;
    QJsonDocument const document = QJsonDocument::fromJson(output, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        ADD_FAILURE() << program.toStdString() << " printed no JSON: " << output.left(200).toStdString();
        return {};
    }
    return document.object();
}

} // namespace

Bytes Written(std::function<void(flaDump&)> const& write, std::int32_t frameWidth)
{
    flaDump writer(frameWidth);
    write(writer);
    writer.PadLastByte();
    return writer.GetBuffer();
}

// Any character other than 0 or 1 is skipped without advancing the bit count, so grouping never
// shifts the bits. "1 10011 0000" has ten digits and gives 0xCC, 0x00.
Bytes FromBits(std::string const& bits)
{
    Bytes bytes;
    int count = 0;
    for (char const bit : bits) {
        if (bit != '0' && bit != '1')
            continue;
        if (count % 8 == 0)
            bytes.push_back(0);
        if (bit == '1')
            bytes.back() = static_cast<std::uint8_t>(bytes.back() | 0x80 >> (count % 8));
        ++count;
    }
    return bytes;
}

// Field(-3, 4) gives "1101". Zero bits give an empty string; more than 64 would shift past the
// value's width.
std::string Field(std::int64_t value, int bits)
{
    std::string text;
    for (int bit = bits - 1; bit >= 0; --bit)
        text.push_back(((static_cast<std::uint64_t>(value) >> bit) & 1u) ? '1' : '0');
    return text;
}

Bytes U32(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes joined;
    for (Bytes const& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

Bytes TagHeader(int code, std::uint32_t length)
{
    return Written([&](flaDump& writer) {
        // A length of exactly 63 must take the long form, because six set bits are the mark that a
        // 32-bit length follows. Code 11 with length 10 gives the bytes CA 02; with length 100 it
        // gives FF 02 and then the length.
        if (length < 63) {
            writer.DataU16(static_cast<std::uint16_t>(code << 6 | length));
        } else {
            writer.DataU16(static_cast<std::uint16_t>(code << 6 | 0x3F));
            writer.DataU32(length);
        }
    });
}

Bytes Movie(Bytes const& tags, std::uint16_t frameCount, std::int32_t widthTwips, std::int32_t heightTwips,
            std::uint8_t version, std::uint8_t frameRate)
{
    return Written([&](flaDump& writer) {
        writer.ChunkDump("FWS", 3);
        writer.DataU8(version);
        // Holds the place of the file length, which is known only once everything after it is
        // written.
        writer.DataU32(0);
        // All four fields share one width, so the larger side decides it; the extra bit is for the
        // sign, as the fields are signed.
        int const bits = flaDump::GetBitNumber(std::max(widthTwips, heightTwips)) + 1;
        writer.Bits(bits, 5);
        writer.Bits(0, bits);
        writer.Bits(widthTwips, bits);
        writer.Bits(0, bits);
        writer.Bits(heightTwips, bits);
        // The rate is 8.8 fixed point with the whole frames in the high byte: 12 is stored as
        // 0x0C00.
        writer.DataU16(static_cast<std::uint16_t>(frameRate << 8));
        writer.DataU16(frameCount);
        writer.ChunkDump(tags.data(), tags.size());
        writer.DataU16(0);
        // Taken after the End tag so that it counts the whole file, then written over the zero at
        // offset 4, behind the signature and version.
        auto const length = static_cast<std::uint32_t>(writer.GetCurrentPosition());
        writer.FixData(4, &length, 32, 32, false);
    });
}

Bytes WithLastTagFirst(Bytes const& movie, int code)
{
    // The frame rectangle: 5 bits give the width n of its four fields.
    std::size_t const rectangle = (5 + 4 * std::size_t(movie.at(8) >> 3) + 7) / 8;
    // Eight bytes of signature, version and length come before the rectangle, four of rate and
    // count after it. With 15-bit fields the rectangle takes 65 bits, so 9 bytes, and the tags
    // start at 21.
    std::size_t const first = 8 + rectangle + 4;
    std::size_t moved = 0;
    std::size_t movedEnd = 0;
    for (std::size_t at = first; at + 2 <= movie.size();) {
        std::uint16_t const header = static_cast<std::uint16_t>(movie[at] | movie[at + 1] << 8);
        std::size_t length = header & 0x3F;
        std::size_t body = at + 2;
        if (length == 0x3F) {
            length = std::size_t{movie.at(at + 2)} | std::size_t{movie.at(at + 3)} << 8 |
                     std::size_t{movie.at(at + 4)} << 16 | std::size_t{movie.at(at + 5)} << 24;
            body = at + 6;
        }
        // Later matches overwrite earlier ones, which leaves the last. A movedEnd of 0 can mean
        // "none found" because a real tag ends beyond the header.
        if (header >> 6 == code) {
            moved = at;
            movedEnd = body + length;
        }
        if (header >> 6 == 0)
            break;
        at = body + length;
    }
    if (movedEnd == 0)
        return movie;
    // The pieces are only reordered, so the file length in the header stays right.
    Bytes result(movie.begin(), movie.begin() + static_cast<std::ptrdiff_t>(first));
    result.insert(result.end(), movie.begin() + static_cast<std::ptrdiff_t>(moved),
                  movie.begin() + static_cast<std::ptrdiff_t>(movedEnd));
    result.insert(result.end(), movie.begin() + static_cast<std::ptrdiff_t>(first),
                  movie.begin() + static_cast<std::ptrdiff_t>(moved));
    result.insert(result.end(), movie.begin() + static_cast<std::ptrdiff_t>(movedEnd), movie.end());
    return result;
}

// Each glyph is one part with one closed stroke. Tests rely on the point order: point 0 is the
// origin and point 1 the corner at (0.05, 0).
void AddTriangleGlyph(flaFont& font, unsigned short code, float advance)
{
    auto* glyph = new flaGlyphGeometry();
    flaSubGeometry* const part = glyph->AddChildGeometry();
    flaColor* const fill = part->CreateSolidColour(flaRGBA(0, 0, 0, 255), 0);
    part->AddStroke(
        std::make_unique<flaStroke>(std::initializer_list<flaPoint>{{0, 0}, {0.05f, 0}, {0.025f, -0.05f}, {0, 0}}),
        std::make_unique<flaStyle>(true, nullptr, fill, nullptr));
    font.addCode(code, glyph, advance);
}

bool WriteFile(QString const& path, Bytes const& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<char const*>(bytes.data()), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
}

QJsonObject ReadWithSwfParser(QString const& file)
{
    return RunReader("node", {ToolsFolder() + "/swf-parser-dump.mjs", file});
}

QJsonObject ReadWithYaswfp(QString const& file)
{
    // Debian's module is installed for the system's Python.
    return RunReader("/usr/bin/python3", {ToolsFolder() + "/yaswfp-dump.py", file});
}

// A tag without the key, or with a value that is not a string, adds an empty string, so positions
// still match the tags.
QStringList TagNames(QJsonArray const& tags, char const* key)
{
    QStringList names;
    for (auto const& tag : tags)
        names << tag.toObject()[key].toString();
    return names;
}

} // namespace SwfTest
