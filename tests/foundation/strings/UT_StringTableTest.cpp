/*
 * Exercises the parser of .strings files, which collects texts under their keys. Load reads a file
 * and gives no table if the file is absent, Parse works on bytes already in memory, and Find
 * answers null for an unknown key. A malformed line is reported with its number and left out,
 * while the entries around it stay usable.
 */
#include "foundation/strings/UT_StringTable.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

QString SamplePath()
{
    return QStringLiteral(QD_TEST_DATA_DIR "/strings/Sample.strings");
}

// Gives a missing key a text of its own, so that it cannot pass for an entry with empty text such
// as IDS_EMPTY.
UT_String TextOf(UT_StringTable const& table, char const* key)
{
    UT_String const* text = table.Find(UT_String(key));
    return text ? *text : UT_String("<missing>");
}

TEST(UT_StringTableTest, ReadsEntriesWithEscapesAndSkipsCommentsAndBlankLines)
{
    std::vector<UT_StringTable::ParseError> errors;
    std::optional<UT_StringTable> const table = UT_StringTable::Load(SamplePath(), &errors);
    ASSERT_TRUE(table);
    EXPECT_EQ(TextOf(*table, "IDS_SPACED"), "Spaced out");
    EXPECT_EQ(TextOf(*table, "IDS_ESCAPES"), "Say \"hi\"\\now\nnext");
    EXPECT_EQ(TextOf(*table, "IDS_UTF8"), UT_String(u"caf\u00E9 \u20AC"));
    EXPECT_EQ(TextOf(*table, "IDS_CRLF"), "Windows line");
    EXPECT_EQ(TextOf(*table, "IDS_EMPTY"), "");
    EXPECT_EQ(TextOf(*table, "IDS_LAST"), "no newline at the end");
    // The later of two entries wins.
    EXPECT_EQ(TextOf(*table, "IDS_PLAIN"), "Plain text again");
    // IDS_PLAIN is entered twice but counts once among the seven keys.
    EXPECT_EQ(table->Size(), 7u);
    EXPECT_EQ(table->Find(UT_String("IDS_NOT_THERE")), nullptr);
}

TEST(UT_StringTableTest, ReportsEachMalformedLineWithItsNumber)
{
    std::vector<UT_StringTable::ParseError> errors;
    std::optional<UT_StringTable> const table = UT_StringTable::Load(SamplePath(), &errors);
    ASSERT_TRUE(table);
    std::vector<int> lines;
    for (UT_StringTable::ParseError const& error : errors) {
        lines.push_back(error.line);
        EXPECT_FALSE(error.reason.isEmpty());
    }
    // Six bad lines in a row give one error each, so a fault in one line does not swallow the
    // next.
    EXPECT_EQ(lines, (std::vector<int>{10, 11, 12, 13, 14, 15}));
    for (char const* key : {"IDS_NO_SEMICOLON", "IDS_BAD_ESCAPE", "IDS_OPEN", "IDS_TRAILING"})
        EXPECT_EQ(table->Find(UT_String(key)), nullptr) << key;
}

TEST(UT_StringTableTest, TruncatedOrDamagedInputNeverFails)
{
    QFile file(SamplePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray const whole = file.readAll();
    // Parses every prefix from empty to whole, so that cuts fall at each possible place, then
    // parses each again with a 0xFF in its middle, a byte that valid UTF-8 never contains. Nothing
    // is compared: the loop only has to finish without a crash.
    for (qsizetype length = 0; length <= whole.size(); ++length) {
        QByteArray damaged = whole.left(length);
        UT_StringTable::Parse(damaged);
        // An empty array has no byte that could be overwritten.
        if (!damaged.isEmpty()) {
            damaged[length / 2] = '\xFF';
            UT_StringTable::Parse(damaged);
        }
    }
    // Cut just before the last line's semicolon: everything before it stays.
    UT_StringTable const cut = UT_StringTable::Parse(whole.left(whole.lastIndexOf(';')));
    // Without its semicolon the last entry is dropped, which leaves six of the seven keys.
    EXPECT_EQ(cut.Size(), 6u);
}

TEST(UT_StringTableTest, MissingFileIsNoTable)
{
    EXPECT_FALSE(UT_StringTable::Load(QStringLiteral(QD_TEST_DATA_DIR "/strings/Absent.strings")));
}

} // namespace
