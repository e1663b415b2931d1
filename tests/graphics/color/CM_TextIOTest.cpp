#include "graphics/color/CM_TextIO.h"

#include "PaletteDocumentDouble.h"
#include "foundation/support/ScopedNumericLocale.h"
#include "graphics/color/CM_Palette.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

std::string ReadAll(std::string const& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

std::string DataFile(char const* name)
{
    return ReadAll(std::string(QD_TEST_DATA_DIR) + "/color/" + name);
}

std::unique_ptr<CM_Color> Gradient(char const* name, CM_Color::enColorType type, long long id,
                                   std::initializer_list<CM_GradientData> markers)
{
    auto color = std::make_unique<CM_Color>(UT_String(name), type, id, true);
    for (CM_GradientData const& marker : markers)
        color->AddColorMarker(marker);
    return color;
}

class CM_TextIOTest : public ::testing::Test
{
protected:
    PL_FileSpec File(char const* name) const { return PL_FileSpec(UT_String(m_folder.filePath(name))); }
    std::string Written(char const* name) const { return ReadAll(m_folder.filePath(name).toStdString()); }

    QTemporaryDir m_folder;
};

// Every kind of entry, the gradients with marker positions that need their decimal.
void FillExportPalette(CM_Palette& palette)
{
    palette.AddColor(MakeSolid("Red \"Dark\"", CM_Rgba(178, 24, 17, 255), 0x0123456789abcdefLL));
    palette.AddColor(
        Gradient("Sky", CM_Color::kLinearGradient, 5,
                 {CM_GradientData(0.0, CM_Rgba(0, 0, 255, 255)), CM_GradientData(1.0, CM_Rgba(255, 255, 255, 128))}));
    palette.AddColor(
        Gradient("Sun", CM_Color::kRadialGradient, -2,
                 {CM_GradientData(0.0, CM_Rgba(255, 255, 0, 255)), CM_GradientData(0.125, CM_Rgba(255, 128, 0, 255)),
                  CM_GradientData(1.0, CM_Rgba(64, 0, 0, 0))}));
    palette.AddColor(MakeTexture("Cloth", {1, 2, 3, 255}, 7, true));
    palette.AddColor(MakeTexture("Wall", {1, 2, 3, 255}, 8, false));
    palette.AddColor(MakeSolid("Grün", CM_Rgba(0, 128, 0, 255), 9));
}

TEST_F(CM_TextIOTest, PaletteFileListsEveryColourInPaletteOrder)
{
    CM_Palette palette(UT_String("Export"), UT_String("s"), nullptr);
    FillExportPalette(palette);
    ASSERT_TRUE(CM_TextIO::WritePaletteFile(palette, File("export.txt")));
    EXPECT_EQ(Written("export.txt"), DataFile("palette_export.txt"));
}

TEST_F(CM_TextIOTest, PaletteFileIsTheSameUnderALocaleWithADecimalComma)
{
    ScopedNumericLocale const german(ScopedNumericLocale::kDecimalComma);
    if (!german.IsSet())
        GTEST_SKIP() << ScopedNumericLocale::kDecimalComma << " is not installed (scripts/setup makes it)";
    ASSERT_EQ(ScopedNumericLocale::PrintfOf(0.5), "0,5000") << "the locale does not write a decimal comma";

    CM_Palette palette(UT_String("Export"), UT_String("s"), nullptr);
    FillExportPalette(palette);
    ASSERT_TRUE(CM_TextIO::WritePaletteFile(palette, File("export.txt")));
    EXPECT_EQ(Written("export.txt"), DataFile("palette_export.txt"));
}

TEST_F(CM_TextIOTest, EmptyPaletteWritesTheTwoHeaderLines)
{
    CM_Palette palette(UT_String("Empty"), UT_String("s"), nullptr);
    ASSERT_TRUE(CM_TextIO::WritePaletteFile(palette, File("empty.txt")));
    EXPECT_EQ(Written("empty.txt"), "QuenDalaAnimationInc PaletteFile 1\n\"\"\n");
}

TEST_F(CM_TextIOTest, ColourOfAnUnknownTypeLeavesAnEmptyFile)
{
    CM_Palette palette(UT_String("Odd"), UT_String("s"), nullptr);
    palette.AddColor(MakeSolid("fine", CM_Rgba(1, 2, 3, 255), 5));
    auto* odd = static_cast<CM_Color*>(palette.AddColor(MakeSolid("odd", CM_Rgba(1, 2, 3, 255), 6)));
    odd->ChangeColorType(static_cast<CM_Color::enColorType>(7));
    ASSERT_FALSE(CM_TextIO::WritePaletteFile(palette, File("odd.txt")));
    EXPECT_TRUE(QFile::exists(m_folder.filePath("odd.txt")));
    EXPECT_EQ(Written("odd.txt"), "");
}

TEST_F(CM_TextIOTest, FileThatCannotBeMadeIsReported)
{
    CM_Palette palette(UT_String("P"), UT_String("s"), nullptr);
    EXPECT_FALSE(CM_TextIO::WritePaletteFile(palette, File("missing/folder.txt")));
}

TEST_F(CM_TextIOTest, PaletteListNamesEachFileOfTheFolderInOrder)
{
    std::set<UT_String> const names{UT_String("Skin"), UT_String("Characters"), UT_String("Props \"old\"")};
    std::ostringstream stream;
    EXPECT_TRUE(CM_TextIO::WritePaletteListFile(names, UT_RelPath(UT_String("palettes")), stream));
    EXPECT_EQ(stream.str(), DataFile("palette_list.txt") + std::string(1, '\0'));
}

TEST_F(CM_TextIOTest, PaletteListFileIsNamedInItsFolder)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("pal"));
    QString const previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
    PL_FileSpec const spec = CM_TextIO::GetPaletteListFileSpec(UT_RelPath(UT_String("pal")));
    PL_FileSpec const missing = CM_TextIO::GetPaletteListFileSpec(UT_RelPath(UT_String("absent")));
    QDir::setCurrent(previous);
    EXPECT_EQ(spec.GetName(), UT_String("PALETTE_LIST"));
    EXPECT_EQ(spec.GetFilePath(), UT_String(QDir(m_folder.path()).canonicalPath() + "/pal/PALETTE_LIST"));
    EXPECT_FALSE(missing.IsValid());
}

TEST(CM_TextIO, QuotesAreEscapedAndUnescaped)
{
    EXPECT_EQ(CM_TextIO::EscapeQuotes(UT_String("a \"b\" c")), UT_String("a \\\"b\\\" c"));
    EXPECT_EQ(CM_TextIO::FormatString(UT_String("\"")), UT_String("\"\\\"\""));
    EXPECT_EQ(CM_TextIO::UnEscapeQuotes("a \\\"b\\\" c\\d\\"), "a \"b\" c\\d\\");
    EXPECT_EQ(CM_TextIO::UnEscapeQuotes(CM_TextIO::UTF16ToUTF8(CM_TextIO::EscapeQuotes(UT_String("x\"y")))), "x\"y");
}

// Names that the plain quote escaping wrote so that they could not be read back: a backslash before the closing
// quote, a line feed splitting the entry, lone surrogates making the UTF-8 invalid.
TEST_F(CM_TextIOTest, EveryNameReadsBackFromItsEntry)
{
    std::u16string const names[] = {u"ends in \\",
                                    u"two\nlines",
                                    u"\\\"",
                                    u"lone \xD800 high",
                                    u"lone low \xDC00",
                                    u"ends high \xD83D",
                                    u"reversed \xDE00\xD83D pair",
                                    u"pair \U0001F600 kept",
                                    u"looks escaped \\u0041 \\n",
                                    u"a \"q\" \\ and \\\\"};
    CM_Palette palette(UT_String("Hostile"), UT_String("s"), nullptr);
    long long id = 1;
    for (std::u16string const& name : names)
        palette.AddColor(MakeSolid("x", CM_Rgba(1, 2, 3, 255), id++))->SetName(UT_String(name));
    ASSERT_TRUE(CM_TextIO::WritePaletteFile(palette, File("hostile.txt")));
    std::string const written = Written("hostile.txt");
    EXPECT_TRUE(QString::fromUtf8(written.data(), static_cast<qsizetype>(written.size())).toUtf8().toStdString() ==
                written)
        << "the file is valid UTF-8";

    std::istringstream lines(written);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    for (std::u16string const& name : names) {
        ASSERT_TRUE(std::getline(lines, line)) << "an entry per line";
        ASSERT_EQ(line.rfind("Solid \"", 0), 0u) << line;
        // The closing quote is the first one that no backslash escapes.
        std::size_t end = 7;
        while (end < line.size() && line[end] != '"')
            end += line[end] == '\\' ? 2 : 1;
        ASSERT_LT(end, line.size()) << line;
        EXPECT_EQ(line.substr(end, 4), "\" 0x") << line;
        std::string const inner = line.substr(7, end - 7);
        EXPECT_EQ(UT_String::FromUTF8(CM_TextIO::UnEscapeQuotes(inner)), UT_String(name)) << line;
    }
    EXPECT_FALSE(std::getline(lines, line));
}

TEST(CM_TextIO, PiecesFollowTheFileForm)
{
    EXPECT_EQ(CM_TextIO::FormatColorID(CM_ColorId_t(1), true), UT_String("0x0100000000000000"));
    EXPECT_EQ(CM_TextIO::FormatColorID(CM_ColorId_t(1), false), UT_String("0100000000000000"));
    EXPECT_EQ(CM_TextIO::FormatRGBA(CM_Rgba(0, 10, 171, 255)), UT_String("0x00 0x0a 0xab 0xff"));
    CM_GradientData marker(0.5, CM_Rgba(1, 2, 3, 4));
    EXPECT_EQ(CM_TextIO::FormatGradientRGBA(marker), UT_String(" 50.0 0x01 0x02 0x03 0x04"));
    EXPECT_EQ(CM_TextIO::FormatPalettePath(UT_RelPath(UT_String("a/b")), UT_String("c")), UT_String("a/b/c"));
    EXPECT_EQ(CM_TextIO::UTF16ToUTF8(UT_String(u"\u00e9\U0001F600")), std::string("\xc3\xa9\xf0\x9f\x98\x80"));
}

} // namespace
