// The size report of an exported movie: bits charged up the item tree, items put in tree order, and the layout of
// the report's lines.
#include "document/flash/FL_SizeReporter.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaMovie.h"
#include "foundation/strings/UT_LoadString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds small item trees in a size reporter, charges bits to their codes and checks the counts,
// the tree order and the text of the report. A code comes from AddItem and serves both as the
// parent for deeper items and as the address for ReportBits; item 0 is there from the start. The
// helpers split a report into lines and rebuild the expected ones, so that layout is compared
// character by character. The last test leaves the charging to a movie writer instead of calling
// ReportBits itself.
UT_String NoHeaderText()
{
    return UT_LoadString("IDS_FL_NO_HEADER\0FL_Strings");
}

UT_String ReportTitle()
{
    return UT_LoadString("IDS_QDS_FLASH_REPORT_HEADER\0Localizable");
}

// The report without its header and title, one string per item line.
std::vector<std::string> SizeReportLines(FL_SizeReporter const& reporter)
{
    std::string const report = reporter.BuildReport().utf8();
    // The lead is built from the reporter's own header and the loaded title, so the item lines are
    // found whatever those texts say.
    std::string const lead = (reporter.GetHeader() + ReportTitle()).utf8();
    EXPECT_EQ(report.substr(0, lead.size()), lead);
    std::vector<std::string> lines;
    std::size_t start = lead.size();
    for (std::size_t end = report.find('\n', start); end != std::string::npos; end = report.find('\n', start)) {
        // The line feed stays part of the string. Text after the last line feed would leave start
        // short of the report's end, which the check after the loop catches.
        lines.push_back(report.substr(start, end + 1 - start));
        start = end + 1;
    }
    EXPECT_EQ(start, report.size()) << "every item line ends with a line feed";
    return lines;
}

// What one item line holds: the indentation and the name, cut when long, a tab, two spaces for each of the
// (10 − length) places the byte count and its line feed leave free, the count.
std::string SizeReportLine(std::string const& nameColumn, std::string const& bytes)
{
    std::string const number = bytes + "\n";
    // The sizes are unsigned, so a number longer than 10 has to be caught before the subtraction.
    // "102" with its line feed is 4 characters, giving 6 pads and so 12 spaces.
    std::size_t const pads = number.size() < 10 ? 10 - number.size() : 0;
    return nameColumn + "\t" + std::string(2 * pads, ' ') + number;
}

} // namespace

TEST(FL_SizeReporter, WithoutItemsTheReportIsItemZeroWithEveryBit)
{
    FL_SizeReporter reporter(nullptr);
    reporter.ReportBits(0, 800);
    reporter.ReportBits(0, 16);
    EXPECT_EQ(reporter.GetTotalSize(), 816u);
    // 800 + 16 bits are 816, and 816 / 8 is the 102 bytes shown.
    EXPECT_EQ(reporter.BuildReport(),
              NoHeaderText() + ReportTitle() + UT_String(SizeReportLine("Other data", "102").c_str()));
    EXPECT_EQ(reporter.GetItemLevel(reporter.BeginItems()), 1);
}

TEST(FL_SizeReporter, HeaderLinesEndInCarriageReturnAndLineFeed)
{
    FL_SizeReporter reporter(nullptr);
    EXPECT_EQ(reporter.GetHeader(), NoHeaderText());
    reporter.AddHeader("movie.swf: 12 bytes");
    reporter.AddHeader("550 x 400");
    EXPECT_EQ(reporter.GetHeader(), "movie.swf: 12 bytes\r\n550 x 400\r\n");
    EXPECT_EQ(reporter.BuildReport().substr(0, reporter.GetHeader().size() + ReportTitle().size()),
              reporter.GetHeader() + ReportTitle());
}

TEST(FL_SizeReporter, BitsGoToTheItemAndEveryAncestorButNotToItemZero)
{
    FL_SizeReporter reporter(nullptr);
    std::uint32_t const scene = reporter.AddItem("Scene", 0);
    std::uint32_t const level = reporter.AddItem("Level", scene);
    std::uint32_t const drawing = reporter.AddItem("Drawing", level);
    std::uint32_t const otherScene = reporter.AddItem("Other", 0);
    reporter.ReportBits(drawing, 40);
    reporter.ReportBits(level, 8);
    reporter.ReportBits(otherScene, 3);

    EXPECT_EQ(reporter.GetItem(0)->GetBitCount(), 0u);
    // The drawing's 40 bits and the level's own 8 both climb to the scene, which makes 48. The
    // total counts a report once, however many ancestors it passes: 48 + 3 = 51.
    EXPECT_EQ(reporter.GetItem(scene)->GetBitCount(), 48u);
    EXPECT_EQ(reporter.GetItem(level)->GetBitCount(), 48u);
    EXPECT_EQ(reporter.GetItem(drawing)->GetBitCount(), 40u);
    EXPECT_EQ(reporter.GetItem(otherScene)->GetBitCount(), 3u);
    EXPECT_EQ(reporter.GetTotalSize(), 51u);
    EXPECT_EQ(reporter.GetItem(99), nullptr);
}

TEST(FL_SizeReporter, ACodeWithoutItemIsChargedToItemZero)
{
    FL_SizeReporter reporter(nullptr);
    reporter.AddItem("Scene", 0);
    // The codes in use are 0 and 1, so 7 names nothing; its bits still count toward the total.
    reporter.ReportBits(7, 24);
    EXPECT_EQ(reporter.GetItem(0)->GetBitCount(), 24u);
    EXPECT_EQ(reporter.GetTotalSize(), 24u);
}

TEST(FL_SizeReporter, TheOverrideIsHandedOutInsteadOfNewItems)
{
    FL_SizeReporter reporter(nullptr);
    std::uint32_t const level = reporter.AddItem("Level", 0);
    std::uint32_t const sprite = reporter.AddItem("Media", level);
    reporter.SetCostCodeOverride(sprite);
    // While the override is set, the requested parent has no effect: 0 and the sprite's own code
    // both yield the sprite. The count stays at three (item 0, Level, Media), and once the
    // override is cleared numbering goes on at 3.
    EXPECT_EQ(reporter.AddItem("Inner level", 0), sprite);
    EXPECT_EQ(reporter.AddItem("Inner drawing", sprite), sprite);
    EXPECT_EQ(reporter.GetItemCount(), 3u);
    reporter.ClearCostCodeOverride();
    EXPECT_EQ(reporter.AddItem("Next", 0), 3u);
}

TEST(FL_SizeReporter, SortingGivesTheTreeInPreOrderWithSiblingsInCreationOrder)
{
    FL_SizeReporter reporter(nullptr);
    std::uint32_t const sceneA = reporter.AddItem("A", 0);
    std::uint32_t const sceneB = reporter.AddItem("B", 0);
    std::uint32_t const levelA1 = reporter.AddItem("A1", sceneA);
    std::uint32_t const levelB1 = reporter.AddItem("B1", sceneB);
    reporter.AddItem("A2", sceneA);
    reporter.AddItem("A1x", levelA1);
    reporter.AddItem("B1x", levelB1);
    reporter.ReportBits(levelA1, 80);

    // A code is a position in the item list, so sorting makes codes handed out earlier stale:
    // levelA1 is 3, but position 3 holds A1x afterwards. The checks below therefore use the new
    // positions.
    reporter.SortItems();
    std::vector<std::string> names;
    std::vector<std::uint32_t> parents;
    std::vector<int> levels;
    for (auto item = reporter.BeginItems(); item != reporter.EndItems(); ++item) {
        names.push_back(item->GetName().utf8());
        parents.push_back(item->GetParent());
        levels.push_back(reporter.GetItemLevel(item));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Other data", "A", "A1", "A1x", "A2", "B", "B1", "B1x"}));
    // Parents are renumbered along with the items. A1x was created under code 3 and now names 2,
    // where A1 has moved; B1 names 5, the new place of B.
    EXPECT_EQ(parents, (std::vector<std::uint32_t>{0, 0, 1, 2, 1, 0, 5, 6}));
    // Item 0 and its direct children share level 1, although the children name 0 as their parent.
    EXPECT_EQ(levels, (std::vector<int>{1, 1, 2, 3, 2, 1, 2, 3}));
    EXPECT_EQ(reporter.GetItem(1)->GetBitCount(), 80u);
    EXPECT_EQ(reporter.GetItem(2)->GetBitCount(), 80u);
}

TEST(FL_SizeReporter, ItemLinesAreIndentedCutAndRightAligned)
{
    std::string const forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    FL_SizeReporter reporter(nullptr);
    std::uint32_t const scene = reporter.AddItem("Scene", 0);
    std::uint32_t const background = reporter.AddItem("Bg", scene);
    std::uint32_t const deep = reporter.AddItem(forty.c_str(), background);
    std::uint32_t const longTop = reporter.AddItem(forty.c_str(), 0);
    // The background ends up with its own 800 bits and the 7 of its child. 807 bits show as 100
    // bytes and the child's 7 as 0: the remainder is dropped, not rounded.
    reporter.ReportBits(background, 800);
    reporter.ReportBits(deep, 7);
    reporter.ReportBits(longTop, 80000000);

    // Indentation is four spaces for each level below the first, and it counts against the 32
    // characters kept before the dots. At level 3, 8 spaces leave 24 characters of the name; a top
    // item keeps 32.
    EXPECT_EQ(SizeReportLines(reporter), (std::vector<std::string>{
                                             SizeReportLine("Other data", "0"),
                                             SizeReportLine("Scene", "100"),
                                             SizeReportLine("    Bg", "100"),
                                             SizeReportLine("        " + forty.substr(0, 24) + "...", "0"),
                                             SizeReportLine(forty.substr(0, 32) + "...", "10000000"),
                                         }));
    // The report is built from a sorted copy: the codes handed out still name their items.
    EXPECT_EQ(reporter.GetItem(deep)->GetName(), UT_String(forty.c_str()));
}

TEST(FL_SizeReporter, NumbersWiderThanTheColumnGetNoPadding)
{
    FL_SizeReporter reporter(nullptr);
    // Four times 4294967295 bits is 17179869180, or 2147483647 whole bytes.
    for (int index = 0; index < 4; ++index)
        reporter.ReportBits(0, 0xFFFFFFFFu);
    // Over 2 GB: 10 digits and the line feed fill more than the column.
    EXPECT_EQ(SizeReportLines(reporter), (std::vector<std::string>{"Other data\t2147483647\n"}));
}

// More than 512 MiB of bits no longer fits 32 bits; the counts keep going.
TEST(FL_SizeReporter, CountsPastFourGigabitsDoNotWrap)
{
    FL_SizeReporter reporter(nullptr);
    std::uint32_t const scene = reporter.AddItem("Scene", 0);
    std::uint32_t const level = reporter.AddItem("Level", scene);
    for (int index = 0; index < 5; ++index)
        reporter.ReportBits(level, 0xFFFFFFFFu);
    // The product is 21474836475 and needs 64 bits; a 32-bit count would have wrapped to
    // 4294967291.
    std::uint64_t const expected = 5ull * 0xFFFFFFFFull;
    EXPECT_EQ(reporter.GetTotalSize(), expected);
    EXPECT_EQ(reporter.GetItem(scene)->GetBitCount(), expected);
    // Index 0 is the line of item 0, so the scene's line is the second.
    EXPECT_EQ(SizeReportLines(reporter)[1], SizeReportLine("Scene", std::to_string(expected / 8)));
}

// The writer charges every byte of a written movie: the header to item 0, a shape to its item and the frame to its
// own, so that the items add up to the file.
TEST(FL_SizeReporter, AWrittenMovieIsChargedWhole)
{
    FL_SizeReporter reporter(nullptr);
    std::uint32_t const scene = reporter.AddItem("Scene", 0);
    std::uint32_t const frameItem = reporter.AddItem("Frame 1", scene);
    std::uint32_t const level = reporter.AddItem("Level", scene);
    std::uint32_t const drawing = reporter.AddItem("Drawing", level);

    flaMovie movie;
    movie.SetFrameSize(550, 400);
    movie.CreateFrames(1);
    auto shape = std::make_unique<flaGeometry>(movie.GetNewCharacterId());
    flaSubGeometry* const part = shape->AddChildGeometry();
    flaColor* const fill = part->CreateSolidColour(flaRGBA(200, 10, 10, 255), 0);
    auto stroke = std::make_unique<flaStroke>();
    // The last point repeats the first, so the stroke closes into a triangle.
    for (flaPoint const& point :
         {flaPoint(0.1f, 0.1f), flaPoint(0.5f, 0.1f), flaPoint(0.3f, 0.4f), flaPoint(0.1f, 0.1f)})
        stroke->push_back(point);
    part->AddStroke(std::move(stroke), std::make_unique<flaStyle>(true, fill, nullptr, nullptr));
    shape->SetSizeReportItem(static_cast<std::int32_t>(drawing));
    // The raw pointer has to be taken before the move into the movie, which leaves shape null; the
    // placement in the frame still needs it.
    flaGeometry* const placed = shape.get();
    movie.AddNewCharacter(std::move(shape));
    movie.GetFrame(0)->SetSizeReportItem(static_cast<std::int32_t>(frameItem));
    movie.GetFrame(0)->PlaceNewCharacterInFrame(flaCharacterInfo(placed, 1));

    flaDump writer(550, &reporter);
    movie.DumpMovieToBuffer(writer);

    EXPECT_EQ(reporter.GetTotalSize(), 8u * writer.GetSize());
    EXPECT_GT(reporter.GetItem(0)->GetBitCount(), 0u);
    EXPECT_GT(reporter.GetItem(drawing)->GetBitCount(), 0u);
    EXPECT_GT(reporter.GetItem(frameItem)->GetBitCount(), 0u);
    // Nothing is charged to the level directly, so its count is just what climbed from the
    // drawing.
    EXPECT_EQ(reporter.GetItem(level)->GetBitCount(), reporter.GetItem(drawing)->GetBitCount());
    // The scene's count already holds the frame's and the drawing's bits, and item 0 receives
    // nothing from its descendants, so these two cover the file without counting a bit twice.
    EXPECT_EQ(reporter.GetItem(0)->GetBitCount() + reporter.GetItem(scene)->GetBitCount(), reporter.GetTotalSize());
}
