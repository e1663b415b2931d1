/*
 * Exercises the reading of Illustrator bodies: the scanner that cuts text into tokens, the parser
 * that turns tokens into drawing calls, the line and number reader, the CMYK conversion and the
 * palette builder. Test bodies are strings copied into temporary streams. A recording reader takes
 * the parser's calls and writes them as text, so a whole parse is compared as one string. Most
 * tests run a table of inputs with expected text or values, and the scanner and parser tables use
 * a fresh recorder per row so that one row cannot colour the next.
 */
#include "document/import/IM_AiBody.h"
#include "document/import/IM_ColorPalette.h"
#include "document/import/IM_FileToken.h"
#include "document/import/support/IM_AiFixtureWriter.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_Rgba.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <sstream>

namespace IM_AiBodyTest {

// Used as a unique_ptr deleter, so a stream is closed on every way out of a test, failed
// assertions included. Closing a tmpfile also deletes it.
struct Closer
{
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using Stream = std::unique_ptr<std::FILE, Closer>;

// The text goes in byte for byte, because tmpfile opens in binary update mode: a "\r\n" in a test
// body is still two bytes when read back.
Stream MakeStream(const std::string& text)
{
    Stream stream(std::tmpfile());
    std::fwrite(text.data(), 1, text.size(), stream.get());
    // After writing, the position is at the end; without the rewind a reader would find no text. C
    // also demands a repositioning between writing and reading one stream.
    std::rewind(stream.get());
    return stream;
}

// Writes down every call of the grammar, one line each.
class Recorder : public IM_AiBodyReader
{
public:
    // Needs a CMYK value, while the RGB one may be null. "0 1 1 0 1 0 0 Xa" brings both and is
    // written as "cmyk 0 255 255 0 rgb 255 0 0"; the k operator brings CMYK alone. The casts make
    // the channels print as numbers, since a byte-sized type would stream as a character.
    void SetColor(eColorStyle role, const IM_CMYK* cmyk, const CM_Rgba* rgba) override
    {
        std::ostringstream line;
        line << "color " << int(role) << " cmyk " << int(cmyk->m_c) << ' ' << int(cmyk->m_m) << ' ' << int(cmyk->m_y)
             << ' ' << int(cmyk->m_k);
        if (rgba)
            line << " rgb " << int(rgba->r) << ' ' << int(rgba->g) << ' ' << int(rgba->b);
        m_calls.push_back(line.str());
    }
    // Reached by colours that have no CMYK part, such as "0 0 1 XA", written as "color 1 rgb 0 0
    // 255".
    void SetColor(eColorStyle role, const CM_Rgba* rgba) override
    {
        std::ostringstream line;
        line << "color " << int(role) << " rgb " << int(rgba->r) << ' ' << int(rgba->g) << ' ' << int(rgba->b);
        m_calls.push_back(line.str());
    }
    void BeginPath(double x, double y) override { Add("begin", x, y); }
    void InsertPointIntoPath(double x, double y, bool boundary) override { Add(boundary ? "knot" : "ctrl", x, y); }
    void RepeatPointOnPath(bool boundary) override { m_calls.push_back(boundary ? "repeat knot" : "repeat ctrl"); }
    void SetLineType(int type) override { m_calls.push_back("type " + std::to_string(type)); }
    // Shares the two-number form of the points, so a width line ends in a fixed 0, as in "width 9
    // 0".
    void SetLineWidth(float width) override { Add("width", width, 0); }
    void AddCurveToList(bool fill) override { m_calls.push_back(fill ? "finish fill" : "finish"); }
    void ProcessGradient(const std::string& name, float xo, float yo, float angle, float length, const GR_Vector2d& ab,
                         const GR_Vector2d& cd, const GR_Point2d& t) override
    {
        std::ostringstream line;
        line << "gradient " << name << ' ' << xo << ' ' << yo << ' ' << angle << ' ' << length << ' ' << ab.x << ' '
             << ab.y << ' ' << cd.x << ' ' << cd.y << ' ' << t.x << ' ' << t.y;
        m_calls.push_back(line.str());
    }
    void SetGroupFlag(int group) override { m_calls.push_back("group " + std::to_string(group)); }
    // Every report as it comes: the importer keeps each name once.
    void AddErrorMsg(const UT_String& name) override { m_reports.push_back(name); }

    // Joins the calls with "; " in the order they came, so a comparison with the table checks
    // order and number of calls as well as their content.
    std::string Calls() const
    {
        std::string all;
        for (const std::string& call : m_calls)
            all += (all.empty() ? "" : "; ") + call;
        return all;
    }

    std::vector<std::string> m_calls;
    std::vector<UT_String> m_reports;

private:
    // Default stream formatting drops trailing zeros, so 1.0 is written "1" and the tables can say
    // "begin 1 2".
    void Add(const char* what, double x, double y)
    {
        std::ostringstream line;
        line << what << ' ' << x << ' ' << y;
        m_calls.push_back(line.str());
    }
};

// Scans the body without parsing it and spells the tokens in one line, parted by spaces. A number
// carries its value, as in FLOAT(0.5). A string token appends its text as it stands, and the
// brackets in PCHAR(Hello) belong to that text. Reports made during the scan end up in the
// recorder.
std::string Tokens(const std::string& body, Recorder& recorder, char lineEnding = '\n')
{
    Stream const stream = MakeStream(body);
    std::string all;
    for (const IM_AiToken& token : IM_ScanIllustratorBody(stream.get(), recorder, lineEnding)) {
        all += (all.empty() ? "" : " ") + token.m_name;
        if (token.m_name == "FLOAT") {
            std::ostringstream number;
            number << token.m_number;
            all += "(" + number.str() + ")";
        }
        if (token.m_name == "PCHAR")
            all += token.m_text;
    }
    return all;
}

// Hands back the parser's own result, which the tables expect to be 0 or 1. Calls made before a
// failing end stay in the recorder, so a row can check both.
int Parse(const std::string& body, Recorder& recorder, char lineEnding = '\n')
{
    Stream const stream = MakeStream(body);
    return IM_ParseIllustratorBody(stream.get(), recorder, lineEnding);
}

// Runs with the numeric locale of the process set to one that writes a decimal comma.
class CommaLocale
{
public:
    // A null locale name asks for the present setting without changing it. The answer is copied
    // into a string because a later setlocale may overwrite the storage it points to.
    CommaLocale() : m_old(std::setlocale(LC_NUMERIC, nullptr))
    {
        // Null means the system lacks this locale; the old one then stays in force, and IsSet
        // tells a test that it would prove nothing.
        m_set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    // The locale belongs to the whole process, so leaving it changed would alter the tests that
    // run afterwards.
    ~CommaLocale() { std::setlocale(LC_NUMERIC, m_old.c_str()); }
    bool IsSet() const { return m_set; }

private:
    std::string m_old;
    bool m_set = false;
};

} // namespace IM_AiBodyTest

using namespace IM_AiBodyTest;

TEST(IM_AiScanner, CutsBodiesIntoTokens)
{
    struct Case
    {
        const char* body;
        const char* tokens;
        // Report names in the order they came, joined by commas and with repeats kept.
        const char* reports;
    };
    // Operators need no blank between them: in "moveto" the m and the v become tokens and the
    // other letters vanish. Operators the importer ignores take their operands with them, so "0 A
    // 0 O 1 XR" leaves FLOAT(1) FILL_RULE. A malformed number still yields a token, "--7" giving
    // FLOAT(0), which keeps the operand count. The trailer must match to the end of its line:
    // "%%PageTrailer " with a trailing blank is a mere comment. Raster blocks vanish whole and are
    // reported, one report for each block.
    const Case cases[] = {
        {"moveto", "MOVE_TO CURVE_TO_v", ""},
        {"%%PageTrailer\n", "PAGE_TRAILER", ""},
        {"%%PageTrailer \n", "", ""},
        {"%%Trailer\n", "PAGE_TRAILER", ""},
        {"%AI5_BeginLayer\n1 1 1 1 0 0 0 79 128 255 Lb\n(Layer 1) Ln\n", "BEGIN_LAYER_TAG BEGIN_LAYER PCHAR(Layer 1)",
         ""},
        {"LB\n%AI5_EndLayer--\n", "END_LAYER END_LAYER_TAG", ""},
        {"0 A 0 O 1 XR 4 M [] 0 d []0 0 J 0 j\n", "FLOAT(1) FILL_RULE", ""},
        {"-12.5 3 l --7 L", "FLOAT(-12.5) FLOAT(3) LINE_TO_l FLOAT(0) LINE_TO_L", ""},
        {"*u\n*U\n", "GROUP UNGROUP", ""},
        {"* 1 2 m\n 7 l *3 l", "FLOAT(3) LINE_TO_l", ""},
        {"0 To\n1 0 0 1 10 20 Tp\n(Hello) Tx\n0 Tr\nTO\n12 Tc\n", "PCHAR(Hello)", "Text,Text,Text,Text,Text"},
        {"(Pattern) 0 0 0 1 1 0 0 0 0 0 [1 0 0 1 0 0] p\n1 l", "FLOAT(1) LINE_TO_l", "Swatch"},
        {"%AI5_BeginRaster\n1 2 m\n%AI5_EndRaster\n3 4 l\n%AI5_BeginRaster\n5 6 m\n%AI5_EndRaster\n",
         "FLOAT(3) FLOAT(4) LINE_TO_l", "Raster Objects,Raster Objects"},
        {"0.5 g 1 G", "FLOAT(0.5) GRAY_TINT_FILL FLOAT(1) GRAY_TINT_STROKE", ""},
        {"k K x X Xk XK Xa XA w",
         "FILL_COLOR CONTOUR_COLOR FILL_COLOR CONTOUR_COLOR FILL_COLOR CONTOUR_COLOR "
         "FILL_COLOR_RGB CONTOUR_COLOR_RGB LINE_WIDTH",
         ""},
        {"c C v V y Y b B s S f F h H N n",
         "CURVE_TO_c CURVE_TO_C CURVE_TO_v CURVE_TO_v CURVE_TO_y CURVE_TO_y CLOSE "
         "CLOSE CLOSE_S CLOSE_S CLOSE_PATH CLOSE_PATH CLOSE_PATH CLOSE_PATH "
         "NEW_PATH NEW_PATH",
         ""},
        {"Bb 0 (Grad) 1 2 3 4 Bg", "BEGIN_GRAD FLOAT(0) PCHAR(Grad) FLOAT(1) FLOAT(2) FLOAT(3) FLOAT(4) GRAD_DATA", ""},
        {"1 0 0 1 2 3 Bm Te Tj TM TP TX XB XH XT Xt Ln", "", ""},
        {"/_AI3_Anything 1 2 3\n/Name (x) 0 XT\n%AI3_Note: m\n%_1 2 m\n%%FH3_Note: m\n", "", ""},
        {"@#$ ~ 5", "FLOAT(5)", ""},
        {"(a) (b)\n", "PCHAR(a) (b)", ""},
        // Numbers as PostScript writes them, wherever the grammar takes one.
        {"+1.5 .5 -.25 1e2 2.5E-1 3. l", "FLOAT(1.5) FLOAT(0.5) FLOAT(-0.25) FLOAT(100) FLOAT(0.25) FLOAT(3) LINE_TO_l",
         ""},
        {"0.0000 1.0000 1.0000 0.0000 k 10.43 M 4.0000 w",
         "FLOAT(0) FLOAT(1) FLOAT(1) FLOAT(0) FILL_COLOR FLOAT(4) "
         "LINE_WIDTH",
         ""},
        // Dash patterns, empty or not, with a phase of any number: pstoedit writes decimals.
        {"[] 0.0000 d\n[6.0000 3.0000] 1.5000 d\n[3 2] 0 d [ 1 ]  .5 d 1 l", "FLOAT(1) LINE_TO_l", ""},
        // ... and with the phase against the bracket.
        {"[]0.0000 d\n[3 2]0.5 d []-0.0 d [ 1 ].5 d\t[]0 d 1 l", "FLOAT(1) LINE_TO_l", ""},
        // Attributes with decimal operands, as Ghostscript's ps2ai writes them.
        {" 1.0 i 0 J 0 j 1.0 w 10.0 M [] 0 d", "FLOAT(1) LINE_WIDTH", ""},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        EXPECT_EQ(Tokens(c.body, recorder), c.tokens) << c.body;
        std::string reports;
        // Report names are UTF-16 and the table is plain char text, so they go through QString to
        // UTF-8 before the comparison.
        for (const UT_String& name : recorder.m_reports)
            reports += (reports.empty() ? "" : ",") + QString::fromStdU16String(name).toStdString();
        EXPECT_EQ(reports, c.reports) << c.body;
    }
}

TEST(IM_AiScanner, LineEndingsFollowTheFile)
{
    Recorder recorder;
    // A file of carriage returns: each ends a comment as a line feed would.
    EXPECT_EQ(Tokens("%comment\r1 2 m\r%%PageTrailer\r", recorder, '\r'), "FLOAT(1) FLOAT(2) MOVE_TO PAGE_TRAILER");
    // With pairs of return and line feed the ending is '\n', and the return left in front of it
    // must not spoil the trailer match, though a trailing blank does.
    EXPECT_EQ(Tokens("%comment\r\n1 2 m\r\n%%PageTrailer\r\n", recorder, '\n'),
              "FLOAT(1) FLOAT(2) MOVE_TO PAGE_TRAILER");
}

// Under a decimal comma the C library's number functions would stop at the point and read "0.5" as
// 0. Both the scan and the parse must give the half.
TEST(IM_AiScanner, ReadsNumbersWhateverTheLocale)
{
    CommaLocale const locale;
    // Skipping leaves the test at once, and the locale object still restores the old setting on
    // the way out.
    if (!locale.IsSet())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/setup makes it)";
    Recorder recorder;
    EXPECT_EQ(Tokens("0.5 -2.25", recorder), "FLOAT(0.5) FLOAT(-2.25)");
    EXPECT_EQ(Parse("0.5 g\n%%PageTrailer\n", recorder), 0);
    // Grey counts light and the black channel counts ink: 0.5 g gives (1 - 0.5) * 255 = 127.5, cut
    // down to 127. The scan above adds no call to the shared recorder, so this is the parse's
    // alone.
    EXPECT_EQ(recorder.Calls(), "color 2 cmyk 0 0 0 127");
}

TEST(IM_AiParser, ActionsOfTheGrammar)
{
    struct Case
    {
        const char* body;
        // 0 for a body that is accepted, 1 for one that is not.
        int result;
        const char* calls;
    };
    // Paths without a page trailer give 1, yet their calls have been made by then and are not
    // taken back. An empty body or a lone comment gives 0. What follows the trailer of an accepted
    // body makes no calls. In the curve row, v repeats the current point as first control point,
    // and "3 3 4 4 y" uses 4 4 twice, as control point and as knot. Line widths arrive scaled, "2
    // w" as 9. A spot colour followed by 0.5 alone halves full channels to 127, whereas "0.5 1 X"
    // keeps them at 255.
    const Case cases[] = {
        {"1 2 m 3 4 l 5 6 L f\n%%PageTrailer\n", 0, "begin 1 2; knot 3 4; knot 5 6; type 0; finish fill"},
        {"1 2 m 3 4 l 5 6 L f\n", 1, "begin 1 2; knot 3 4; knot 5 6; type 0; finish fill"},
        {"%%PageTrailer\n1 2 m f\n", 1, ""},
        {"", 0, ""},
        {"% only a comment\n", 0, ""},
        {"0.5 g\n%%PageTrailer\n", 0, "color 2 cmyk 0 0 0 127"},
        {"1 g 0 G\n%%PageTrailer\n", 0, "color 2 cmyk 0 0 0 0; color 1 cmyk 0 0 0 255"},
        {"1 0.5 0 0 k 0 0 1 0 K\n%%PageTrailer\n", 0, "color 2 cmyk 255 127 0 0; color 1 cmyk 0 0 255 0"},
        // Out of range components are clamped, never wrapped.
        {"2 -1 0 1.5 k\n%%PageTrailer\n", 0, "color 2 cmyk 255 0 0 255"},
        {"1 1 0 0 (Spot) 0.5 x\n%%PageTrailer\n", 0, "color 2 cmyk 127 127 0 0"},
        {"1 1 0 0 (Spot) 0.5 1 X\n%%PageTrailer\n", 0, "color 1 cmyk 255 255 0 0"},
        {"0 1 1 0 1 0 0 Xa 0 0 1 XA\n%%PageTrailer\n", 0, "color 2 cmyk 0 255 255 0 rgb 255 0 0; color 1 rgb 0 0 255"},
        {"0 0 m 1 1 2 2 v 3 3 4 4 y 5 5 6 6 7 7 c 8 8 9 9 1 1 C S\n%%PageTrailer\n", 0,
         "begin 0 0; repeat ctrl; ctrl 1 1; knot 2 2; ctrl 3 3; ctrl 4 4; knot 4 4; ctrl 5 5; ctrl 6 6; knot 7 7; "
         "ctrl 8 8; ctrl 9 9; knot 1 1; type 4; finish"},
        {"0 0 m 1 1 l b 0 0 m n 2 w 1 XR\n%%PageTrailer\n", 0,
         "begin 0 0; knot 1 1; type 4; finish fill; begin 0 0; width 9 0"},
        {"*u 0 0 m 1 1 l F *U\n%%PageTrailer\n", 0, "group 1; begin 0 0; knot 1 1; type 0; finish fill; group 0"},
        {"0 0 m 1 1 l Bb 0 (Grad) 1 2 3 4 5 6 7 8 9 10 Bg f\n%%PageTrailer\n", 0,
         "begin 0 0; knot 1 1; gradient (Grad) 1 2 3 4 5 6 7 8 9 10; type 0; finish fill"},
        {"(Layer) (more) 0 0 m\n", 1, "begin 0 0"},
        {"%AI5_BeginLayer\n1 1 1 1 0 0 0 79 128 255 Lb\n(Layer 1) Ln\nLB\n%AI5_EndLayer--\n%%PageTrailer\n", 0, ""},
        {"0 0 m 1 1 l f\n%%PageTrailer\n2 2 m 3 3 l f\n", 0, "begin 0 0; knot 1 1; type 0; finish fill"},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        EXPECT_EQ(Parse(c.body, recorder), c.result) << c.body;
        EXPECT_EQ(recorder.Calls(), c.calls) << c.body;
    }
}

// A parser that held on to finished paths would need room for all 6000 at once. The result 0 and
// the count of finished fills together show that the body was read to its end.
TEST(IM_AiParser, ManyPathsKeepTheStackFlat)
{
    Recorder recorder;
    std::string const file = IM_AiFixtureWriter::ManyPaths(6000);
    // The body starts at the first layer tag, so the fixture's header is cut off. Should the tag
    // be absent, substr throws and the test fails.
    EXPECT_EQ(Parse(file.substr(file.find("%AI5_BeginLayer")), recorder), 0);
    int finished = 0;
    for (const std::string& call : recorder.m_calls)
        finished += call == "finish fill";
    EXPECT_EQ(finished, 6000);
}

TEST(IM_FileToken, ReadsLinesOfAnyEnding)
{
    Stream const stream = MakeStream("one\rtwo\r\nthree\nfour");
    IM_FileToken reader(stream.get());
    // The first line ends in a lone return, yet the answer is '\n'. The text at the end of this
    // test, with returns and no line feed, gives '\r'.
    EXPECT_EQ(reader.GetLineEnding(), '\n');
    std::vector<std::string> lines;
    long long position = 0;
    for (;;) {
        std::string line;
        long long next = 0;
        reader.GetLine(&position, line, &next);
        // GetLine shows the end of the file by not moving on. The positions run 0, 4, 9, 15, 19,
        // and the read at 19 returns 19 again.
        if (next == position)
            break;
        lines.push_back(line);
        position = next;
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"one\r", "two\r\n", "three\n", "four"}));

    Stream const returns = MakeStream("%!PS\r%%Creator: x\r");
    EXPECT_EQ(IM_FileToken(returns.get()).GetLineEnding(), '\r');
}

TEST(IM_FileToken, LongLinesAreReadIn511BytePieces)
{
    std::string const text = std::string(600, 'a') + "TOKEN\n";
    Stream const stream = MakeStream(text);
    IM_FileToken reader(stream.get());
    long long const start = 0;
    long long next = 0;
    std::string line;
    reader.GetLine(&start, line, &next);
    // Each line counts with its ending, but a piece is cut at 511 bytes, so this one holds nothing
    // but the letter a and the next piece starts at byte 511.
    EXPECT_EQ(line.size(), 511u);
    EXPECT_EQ(next, 511);
    long long found = 0;
    ASSERT_TRUE(reader.GetTokenPosition("TOKEN", &found, &start));
    // The second piece holds 89 more letters before the token, and 511 + 89 = 600: the position is
    // counted from the start of the file, not of the piece.
    EXPECT_EQ(found, 600);
    // A token across the cut between two pieces is not found.
    Stream const across = MakeStream(std::string(509, 'a') + "TOKEN\n");
    IM_FileToken acrossReader(across.get());
    // Here the token starts at byte 509, so the first piece ends in "TO" and the second begins
    // with "KEN".
    EXPECT_FALSE(acrossReader.GetTokenPosition("TOKEN", &found, &start));
}

TEST(IM_FileToken, ReadsNumbersFromText)
{
    struct Case
    {
        const char* text;
        unsigned count;
        bool result;
        // The numbers that must have been stored even when the call fails: "only 3" with two
        // wanted returns false but leaves 3 in the first place.
        std::vector<float> values;
    };
    // Text between the two given brackets is passed over, so the 7 in "(R 7) 5.5" is not taken for
    // the version. An unclosed bracket hides the rest of the text, and "(unclosed 4" yields
    // nothing. A sign behind a number is ignored: "7- 8+" reads as 7 and 8.
    const Case cases[] = {
        {"%%Creator: Illustrator(TM) 8.0", 1, true, {8.0f}},
        {"%%Creator: Illustrator(R 7) 5.5", 1, true, {5.5f}},
        {"x -2.5e+1 y", 1, true, {-25.0f}},
        {"only 3", 2, false, {3.0f}},
        {"(unclosed 4", 1, false, {}},
        {"(Grad) 1 5 Bd", 2, true, {1.0f, 5.0f}},
        {"7- 8+", 2, true, {7.0f, 8.0f}},
    };
    for (const Case& c : cases) {
        // Room for four values, where the table asks for two at most.
        float values[4] = {};
        EXPECT_EQ(IM_FileToken::GetFloatFromString(c.text, c.count, values, '(', ')'), c.result) << c.text;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_FLOAT_EQ(values[i], c.values[i]) << c.text;
    }
    // Not skipped when the locale is missing: the check below then runs under the old locale,
    // where it must hold too.
    CommaLocale const locale;
    float value = 0.0f;
    EXPECT_TRUE(IM_FileToken::GetFloatFromString("0.5", 1, &value, '(', ')'));
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST(IM_CMYK, ConvertsAsBlackTakesFromEveryChannel)
{
    struct Case
    {
        IM_CMYK cmyk;
        CM_Rgba rgba;
    };
    // Each channel is 255 minus its ink minus black, held at 0. With cyan 200 and black 100, red
    // would be 255 - 300 and becomes 0, while green and blue are 255 - 100 = 155. Alpha is full in
    // each row.
    const Case cases[] = {
        {IM_CMYK(0, 0, 0, 0), CM_Rgba(255, 255, 255, 255)},   {IM_CMYK(0, 0, 0, 255), CM_Rgba(0, 0, 0, 255)},
        {IM_CMYK(200, 0, 0, 100), CM_Rgba(0, 155, 155, 255)}, {IM_CMYK(100, 50, 0, 100), CM_Rgba(55, 105, 155, 255)},
        {IM_CMYK(0, 255, 255, 0), CM_Rgba(255, 0, 0, 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cmyk.CmykToRgba(), c.rgba);
}

namespace IM_AiBodyTest {

// Keeps the kinds in order of arrival, so a test can check which notices came, how often and in
// what sequence.
struct PaletteNotices : CM_PaletteListObserverInterface
{
    void OnUpdatePaletteList(CM_PaletteListData const& data) override { kinds.push_back(int(data.m_kind)); }
    std::vector<int> kinds;
};

} // namespace IM_AiBodyTest

// Follows one builder from its empty palette to the announcement, then a second one that stays
// empty. The palette joins the list when the builder is made, but observers hear of it when
// UpdatePaletteList first finds colours in it.
TEST(IM_ColorPalette, NamesColoursAndGradientsByOneCounterAndAnnouncesOnce)
{
    CM_PaletteList list(false);
    PaletteNotices notices;
    list.AttachObserver(&notices);
    std::size_t const before = list.GetPaletteCount();
    {
        IM_ColorPalette builder(UT_String(u"Imported"), &list, nullptr, nullptr);
        ASSERT_EQ(list.GetPaletteCount(), before + 1);
        EXPECT_FALSE(builder.UpdatePaletteList()); // nothing to announce yet
        IM_CMYK const cyan(255, 0, 0, 0);
        CM_Rgba const grey(128, 128, 128, 255);
        EXPECT_TRUE(builder.InsertIntoMapAndPalette(UT_String(), &cyan, nullptr));
        EXPECT_TRUE(builder.InsertIntoMapAndPalette(UT_String(), nullptr, &grey));
        EXPECT_FALSE(builder.InsertIntoMapAndPalette(UT_String(), nullptr, nullptr));
        EXPECT_NE(builder.InsertIntoPalette(&grey), nullptr);
        IM_GradientContainer gradient;
        // Ten stops are more than the container may keep; the map cuts them to kMaxStops.
        for (int i = 0; i < 10; ++i)
            gradient.m_stops.emplace_back(i / 10.0, grey);
        builder.InsertIntoGradMap(UT_String(u"(G)"), gradient);
        EXPECT_EQ(builder.GetContainerFromMap(UT_String(u"(G)"))->m_stops.size(), IM_ColorPalette::kMaxStops);
        builder.InsertIntoGradMap(UT_String(u"(G)"), gradient); // the one it replaces is freed
        UT_SharedPtr<GR_Color> placed;
        EXPECT_TRUE(builder.InsertGradientIntoPalette(GR_Matrix2x3(), UT_String(u"(G)"), placed));
        EXPECT_FALSE(builder.InsertGradientIntoPalette(GR_Matrix2x3(), UT_String(u"(None)"), placed));
        // Checked after the failed call for "(None)", so it also shows that a failure leaves the
        // colour placed before in the pointer.
        EXPECT_EQ(placed->GetColorID(), builder.GetLastColorId());
        std::vector<UT_String> names;
        for (std::size_t i = 0; i < builder.GetPalette()->GetColorCount(); ++i)
            names.push_back(builder.GetPalette()->GetColor(i)->GetName());
        // Cyan is 1, the mapped grey 2, the grey put straight into the palette 3 and the gradient
        // 4. The failed insertions used up no number.
        EXPECT_EQ(names, (std::vector<UT_String>{u"1", u"2", u"3", u"4"}));
        EXPECT_EQ(builder.GetSmartPtrFromMap(&cyan)->GetColorID(), builder.GetPalette()->GetColor(0)->GetColorID());
        CM_Rgba const cyanRgba = cyan.CmykToRgba();
        // A colour entered as CMYK is found by its converted RGB as well, here (0, 255, 255).
        EXPECT_TRUE(builder.IsInMap(&cyanRgba));
        EXPECT_TRUE(builder.UpdatePaletteList());
        EXPECT_FALSE(builder.UpdatePaletteList());
        EXPECT_EQ(notices.kinds, (std::vector<int>{CM_PaletteListData::kPaletteAdded}));
    }
    // A palette with colours stays with its builder gone.
    EXPECT_EQ(list.GetPaletteCount(), before + 1);

    notices.kinds.clear();
    {
        IM_ColorPalette const empty(UT_String(u"Imported"), &list, nullptr, nullptr);
        // The first palette still holds the name, so the second one gets a number.
        EXPECT_EQ(QString::fromStdU16String(empty.GetPalette()->GetName()), QString("Imported 2"));
    }
    // An empty palette goes with its builder, heard as going though it was never announced.
    EXPECT_EQ(list.GetPaletteCount(), before + 1);
    EXPECT_EQ(notices.kinds,
              (std::vector<int>{CM_PaletteListData::kPaletteRemoving, CM_PaletteListData::kPaletteRemoved}));
    // The observer is declared after the list and so destroyed before it; detaching keeps the list
    // from holding a pointer to a dead object.
    list.DetachObserver(&notices);
}
