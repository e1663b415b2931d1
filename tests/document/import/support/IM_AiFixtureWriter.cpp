#include "IM_AiFixtureWriter.h"

#include <cstdio>

namespace IM_AiFixtureWriter_Local {

// The body's operators in PostScript: colours are kept until a path is painted with them.
const char* const kPrologue = R"(%%BeginProlog
/QdFill [0 0 0 1] def /QdStroke [0 0 0 1] def
/k {4 array astore /QdFill exch def} def /K {4 array astore /QdStroke exch def} def
/Xk /k load def /XK /K load def
/x {pop pop k} def /X {pop pop K} def
/g {1 exch sub 0 0 0 4 -1 roll k} def /G {1 exch sub 0 0 0 4 -1 roll K} def
/m /moveto load def /l /lineto load def /L /lineto load def /c /curveto load def /C /curveto load def
/v {currentpoint 6 2 roll curveto} def /y {2 copy curveto} def /V /v load def /Y /y load def
/QdPaint {gsave QdFill aload pop setcmykcolor fill grestore} def
/QdDraw {QdStroke aload pop setcmykcolor stroke} def
/f {closepath QdPaint newpath} def /F {QdPaint newpath} def /h /f load def /H /F load def
/b {closepath QdPaint QdDraw} def /B {QdPaint QdDraw} def /s {closepath QdDraw} def /S /QdDraw load def
/N /newpath load def /n /newpath load def /w /setlinewidth load def
/Lb {10 {pop} repeat} def /Ln {pop} def /LB {} def
/*u {} def /*U {} def /XR {pop} def /A {pop} def /O {pop} def /R {pop} def /D {pop} def /i {pop} def
/J {pop} def /j {pop} def /M {pop} def /d {pop pop} def /Bb {} def /Bg {12 {pop} repeat} def
)";

std::string IM_AiNumberText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

} // namespace IM_AiFixtureWriter_Local

using namespace IM_AiFixtureWriter_Local;

IM_AiFixtureWriter::IM_AiFixtureWriter(std::string creator, Kind kind) : m_creator(std::move(creator)), m_kind(kind) {}

IM_AiFixtureWriter& IM_AiFixtureWriter::Body(const std::string& lines)
{
    m_body += lines + "\n";
    return *this;
}

IM_AiFixtureWriter& IM_AiFixtureWriter::Gradient(const std::string& name, int type,
                                                 const std::vector<std::string>& stops)
{
    // Comments to PostScript, as the prologue's other data.
    m_gradients += "%AI5_BeginGradient: " + name + "\n%_" + name + " " + std::to_string(type) + " " +
                   std::to_string(stops.size()) + " Bd\n%_[\n";
    for (const std::string& stop : stops)
        m_gradients += "%_" + stop + "\n";
    m_gradients += "%_BD\n%AI5_EndGradient\n";
    return *this;
}

IM_AiFixtureWriter& IM_AiFixtureWriter::Square(double x, double y, double size, double c, double m, double ye, double k,
                                               const char* close)
{
    std::string const n = " ";
    m_body += IM_AiNumberText(c) + n + IM_AiNumberText(m) + n + IM_AiNumberText(ye) + n + IM_AiNumberText(k) + " k\n";
    m_body += IM_AiNumberText(x) + n + IM_AiNumberText(y) + " m\n";
    m_body += IM_AiNumberText(x + size) + n + IM_AiNumberText(y) + " l\n";
    m_body += IM_AiNumberText(x + size) + n + IM_AiNumberText(y + size) + " l\n";
    m_body += IM_AiNumberText(x) + n + IM_AiNumberText(y + size) + " l\n";
    m_body += std::string(close) + "\n";
    return *this;
}

std::string IM_AiFixtureWriter::Text(bool trailer) const
{
    std::string text =
        "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: " + m_creator + "\n%%BoundingBox: 0 0 617 789\n%%EndComments\n";
    text += kPrologue;
    text += m_gradients;
    text += "%%EndProlog\n%%BeginSetup\n%%EndSetup\n";
    if (m_kind == kIllustrator)
        text += "%AI5_BeginLayer\n1 1 1 1 0 0 0 79 128 255 Lb\n(Layer 1) Ln\n0 A\n";
    text += m_body;
    if (m_kind == kIllustrator)
        text += "LB\n%AI5_EndLayer--\n";
    if (trailer)
        text += "%%PageTrailer\nshowpage\n%%Trailer\n%%EOF\n";
    return text;
}

std::string IM_AiFixtureWriter::ManyPaths(int count)
{
    IM_AiFixtureWriter writer;
    for (int i = 0; i < count; ++i) {
        double const x = 20 + (i % 80) * 7, y = 20 + (i / 80 % 100) * 7;
        writer.Square(x, y, 5, (i % 3) * 0.5, (i % 5) * 0.25, 0, 0);
    }
    return writer.Text();
}

std::string IM_AiFixtureWriter::LongPath(int points)
{
    std::string body = "0 1 1 0 k\n";
    body.reserve(static_cast<std::size_t>(points) * 12u);
    char line[32];
    // Whole points, about ten bytes each, as a hand writes them: from a start at (0, 460), teeth one point apart rising
    // to 340 at odd x and falling to 100 at even x, the last point a foot. The closing edge runs straight from there
    // back to the start and crosses the teeth of the right two thirds, as it does when the path is cut at the most
    // points a path holds; the page's middle lies in the solid part between the teeth and that edge.
    body += "0 460 m\n";
    for (int i = 1; i < points; ++i) {
        std::snprintf(line, sizeof line, "%d %d l\n", i, i % 2 == 1 && i != points - 1 ? 340 : 100);
        body += line;
    }
    body += "f";
    IM_AiFixtureWriter writer;
    writer.Body(body);
    return writer.Text();
}
