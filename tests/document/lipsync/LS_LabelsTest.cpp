/*
 * Tests the table of interned names and the reading, writing and searching of label files.
 * GetLabId gives one NameCell per name and labels point at these cells, so equal names can be
 * compared by pointer. The fixture writes files into a temporary folder, LOpen parses them in the
 * format last chosen with SetLFormat, and Describe flattens the result into text for comparison.
 * Tests that make names or lists hold a LipSyncRun while they use them.
 */
#include "LipSyncTestSupport.h"

#include "document/lipsync/LS_Labels.h"
#include "document/lipsync/LS_SpeechIO.h"
#include "document/lipsync/NameCell.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

namespace LS_LabelsTest {

// Repeats the name table's hash: multiply by 31, add the character, wrap at 32 bits. Bytes from
// 0x80 up count as negative, so 0xE9 adds -23 and not 233; with unsigned bytes the search could
// pick names that do not collide in the library.
unsigned int Bucket(std::string const& name)
{
    std::uint32_t h = 0;
    for (char c : name)
        h = h * 31u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    return h % LS::kHashSize;
}

TEST(LipSyncNames, LookupInternsOnceAndOnlyWhenAsked)
{
    LipSyncRun run;
    LS::NameCell* const a = LS::GetLabId("MouthA", true);
    EXPECT_EQ(LS::GetLabId("MouthA", true), a);
    EXPECT_EQ(LS::GetLabId("MouthA", false), a);
    EXPECT_STREQ(a->name, "MouthA");
    EXPECT_EQ(a->aux, 0);
    EXPECT_EQ(LS::GetLabId("Absent", false), nullptr);
    EXPECT_EQ(LS::GetLabId("Absent", false), nullptr) << "a failed lookup creates nothing";
    LS::InitLabel();
    EXPECT_EQ(LS::GetLabId("MouthA", false), nullptr);
}

TEST(LipSyncNames, CollidingNamesShareABucketNewestFirst)
{
    // Two names of one bucket, found by search; the hash takes characters as signed bytes.
    std::map<unsigned int, std::string> seen;
    std::string first;
    std::string second;
    // seen keeps the first name of each bucket. A failed emplace hands that name back, which
    // completes the pair and ends the search.
    for (int i = 0; i < 100000 && first.empty(); ++i) {
        std::string const name = "n" + std::to_string(i) + "\xE9";
        auto const [at, fresh] = seen.emplace(Bucket(name), name);
        if (!fresh) {
            first = at->second;
            second = name;
        }
    }
    ASSERT_FALSE(first.empty());
    LipSyncRun run;
    LS::NameCell* const older = LS::GetLabId(first.c_str(), true);
    LS::NameCell* const newer = LS::GetLabId(second.c_str(), true);
    EXPECT_EQ(newer->next, older);
    EXPECT_EQ(LS::GetLabId(first.c_str(), false), older);
    EXPECT_EQ(LS::GetLabId(second.c_str(), false), newer);
}

TEST(LipSyncNames, TriStripLeavesTheBaseName)
{
    struct Case
    {
        char const* name;
        char const* base;
    };
    // The cuts fall after the first '-' and before the last '+', so x-y-b+c+d keeps y-b+c.
    // TriStrip works in place, hence the writable buffer.
    Case const cases[] = {{"a-b+c", "b"}, {"a-b", "b"}, {"b+c", "b"}, {"b", "b"}, {"x-y-b+c+d", "y-b+c"}, {"-b+", "b"}};
    for (Case const& c : cases) {
        char buffer[32];
        std::strcpy(buffer, c.name);
        LS::TriStrip(buffer);
        EXPECT_STREQ(buffer, c.base) << c.name;
    }
}

TEST(LipSyncNames, ReadLabelTakesOneNameAndLeavesTheLineEnd)
{
    std::istringstream in("  A1\tphys\nB\n\n");
    char buffer[100];
    EXPECT_TRUE(LS::ReadLabel(in, buffer));
    EXPECT_STREQ(buffer, "A1");
    EXPECT_TRUE(LS::ReadLabel(in, buffer));
    EXPECT_STREQ(buffer, "phys");
    // The newline stays in the stream, and the caller has to take it before asking for a name on
    // the next line. ReadLabel returns false when it meets a line end first, as the last call
    // shows.
    EXPECT_EQ(in.peek(), '\n');
    in.get();
    EXPECT_TRUE(LS::ReadLabel(in, buffer));
    EXPECT_STREQ(buffer, "B");
    in.get();
    EXPECT_FALSE(LS::ReadLabel(in, buffer));
}

class LipSyncLabelFiles : public ::testing::Test
{
protected:
    std::string Write(char const* name, std::string const& bytes)
    {
        std::string const path = m_folder.filePath(name).toStdString();
        // Opened without text mode, so carriage returns and zero bytes are stored unchanged. The
        // file closes on return, before a caller reads the path.
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
        return path;
    }

    static std::string Describe(LS::LabList const* transcription)
    {
        std::string text;
        for (LS::LabList const* level = transcription; level; level = level->next) {
            if (level != transcription)
                text += "/";
            // Labels sit at 1 to numLabs, not from 0. std::to_string prints six decimals, so a
            // score of -3.5 reads -3.500000.
            for (int i = 1; i <= level->numLabs; ++i) {
                LS::Label const& label = level->labs[i];
                text += std::to_string(label.start) + " " + std::to_string(label.end) + " " + label.labid->name + " " +
                        std::to_string(label.score) + ";";
            }
        }
        return text;
    }

    QTemporaryDir m_folder;
    LipSyncRun m_run;
};

TEST_F(LipSyncLabelFiles, HmmFormatRoundTrips)
{
    // The input mixes what the reader must take: a comment after ';', a carriage return, missing
    // scores, which read as 0, and '/' between levels.
    std::string const path = Write("in.lab", "0 100000 sil ; silence\n100000 250000 A -3.5\r\n250000 300000 B\n"
                                             "/\n0 300000 word\n");
    LS::LabList* const labels = LS::LOpen(path.c_str());
    EXPECT_EQ(LS::NumLevels(labels), 2);
    std::string const expected = "0 100000 sil 0.000000;100000 250000 A -3.500000;250000 300000 B 0.000000;/"
                                 "0 300000 word 0.000000;";
    EXPECT_EQ(Describe(labels), expected);
    EXPECT_EQ(LS::NumCases(LS::GetLabId("A", false), labels, 1), 1);
    EXPECT_EQ(LS::GetCase(LS::GetLabId("word", false), 1, labels, 2)->end, 300000);
    ExpectRecogniserError([&] { LS::GetCase(LS::GetLabId("A", false), 2, labels, 1); }, 999,
                          "GetCase: Cannot find 2'th occurrence of A");
    ExpectRecogniserError([&] { LS::GetLevel(labels, 3); }, 999, "GetLevel: Cant get transcription level 3");

    std::string const saved = m_folder.filePath("out.lab").toStdString();
    LS::LSave(saved.c_str(), labels);
    EXPECT_EQ(Describe(LS::LOpen(saved.c_str())), expected);
    EXPECT_EQ(Describe(LS::LClone(labels)), expected);

    // Columns no label uses are left out.
    LS::LabList* const names = LS::CreateLabList();
    LS::Label label;
    label.labid = LS::GetLabId("only", true);
    LS::AddLabel(names, label);
    LS::LSave(saved.c_str(), names);
    QFile file(QString::fromStdString(saved));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), "only \n");
}

TEST_F(LipSyncLabelFiles, ListsGrowPastAHundredAndShrink)
{
    LS::LabList* const list = LS::CreateLabList();
    for (int i = 0; i < 250; ++i) {
        LS::Label label;
        label.labid = LS::GetLabId(("l" + std::to_string(i)).c_str(), true);
        label.start = i;
        LS::AddLabel(list, label);
    }
    LS::ShrinkLabList(list);
    EXPECT_EQ(list->numLabs, 250);
    EXPECT_EQ(list->labs[250].start, 249);
    EXPECT_STREQ(list->labs[1].labid->name, "l0");
    LS::LClose(list);
}

TEST_F(LipSyncLabelFiles, OtherFormatsRead)
{
    // TIMIT times count samples at 16000 Hz, 625 units of 100 ns each, so 1600 becomes 1000000.
    // The format stays set until the next SetLFormat.
    LS::SetLFormat(LS::TIMIT);
    EXPECT_EQ(Describe(LS::LOpen(Write("t.phn", "0 1600 h#\n1600 3200 iy\n").c_str())),
              "0 1000000 h# 0.000000;1000000 2000000 iy 0.000000;");

    LS::SetLFormat(LS::SPED);
    // One 16-byte record: the length of the name, its characters, then two big-endian times, which
    // come out ten times as large.
    std::string sped(16, '\0');
    sped[0] = 2;
    sped[1] = 'a';
    sped[2] = 'h';
    sped[11] = 5;  // start 5, big-endian
    sped[15] = 20; // end 20
    EXPECT_EQ(Describe(LS::LOpen(Write("s.sped", sped).c_str())), "50 200 ah 0.000000;");

    LS::SetLFormat(LS::SCRIBE);
    // Times are multiplied by 500, so 10 and 20 become 5000 and 10000. The middle time of the LBB
    // line is dropped, the blank inside its label becomes '_', and the lines with other openings
    // are skipped.
    std::string const scribe = "header words\nLBB: 10, 15, 20, some label\njunk\nUTS: 30, 40, end\n";
    EXPECT_EQ(Describe(LS::LOpen(Write("c.sbl", scribe).c_str())),
              "5000 10000 some_label 0.000000;15000 20000 end 0.000000;");
}

TEST_F(LipSyncLabelFiles, DamagedFilesAreRefused)
{
    struct Case
    {
        short format;
        std::string bytes;
        int status;
        char const* message;
    };
    // Several cases sit just past a limit. A TIMIT time of 5000000 would become 3125000000, more
    // than a signed 32-bit integer holds; a SPED name of 9 characters would run into the times;
    // and 15 bytes are one short of a record.
    Case const cases[] = {
        {LS::HMM, "0 100 \n", 7, "LoadHMMLabels: Label Name Expected"},
        {LS::HMM, "0 100 A B\n", 7, "LoadHMMLabels: End of Line Expected"},
        {LS::HMM, "A\n, B\n", 7, "LoadHMMLabels: Junk at end of HMM transcription"},
        {LS::HMM, std::string(300, 'x'), 7, "GetTrSym: Label name longer than 255"},
        {LS::HMM, "99999999999 100 A\n", 7, "GetTrSym: Number 99999999999 out of range"},
        {LS::TIMIT, "0 A\n", 7, "LoadTIMITLabels: End Time expected in TIMIT Label File"},
        {LS::TIMIT, "0 5000000 A\n", 7, "LoadTIMITLabels: Time 5000000 out of range"},
        {LS::SPED, std::string("\x09xxxxxxxxxxxxxxx", 16), 7, "LoadSPEDLabels: Bad Label in SPED file"},
        {LS::SPED, std::string(15, '\0'), 7, "LoadSPEDLabels: Bad Label in SPED file"},
        {LS::SCRIBE, "nothing here\n", 7, "LoadSCRIBELabels: Unexpected EOF"},
        {LS::SCRIBE, "UTS: 30 40 end\n", 7, "LoadSCRIBELabels: Comma expected [1]"},
        {LS::SCRIBE, "UTS: 30, 40,\n", 7, "LoadSCRIBELabels: Label expected [1]"},
        {LS::NIST, "x", 1, "LOpen: Illegal label file format [4]"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.message);
        LS::SetLFormat(c.format);
        std::string const path = Write("bad.lab", c.bytes);
        ExpectRecogniserError([&] { LS::LOpen(path.c_str()); }, c.status, c.message);
    }
    // The format is still the refused NIST, yet the error is about opening, so LOpen opens the
    // file before it looks at the format.
    ExpectRecogniserError([&] { LS::LOpen(m_folder.filePath("missing").toStdString().c_str()); }, 3,
                          "LOpen: Unable to open label file");
}

} // namespace LS_LabelsTest
