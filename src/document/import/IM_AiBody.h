#pragma once

#include "foundation/strings/UT_String.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Vector2d.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class IM_CMYK;
struct CM_Rgba;

// What the body of an Illustrator or FreeHand file asks of its reader: colours, paths, gradients and the names of
// what could not be read. The importer is one; tests record the calls.
class IM_AiBodyReader
{
public:
    enum eColorStyle
    {
        kStroke = 1,
        kFill = 2
    };

    virtual ~IM_AiBodyReader() = default;

    // By CMYK components (with the RGBA to show them in, or null to convert them), or by RGBA alone.
    virtual void SetColor(eColorStyle role, const IM_CMYK* cmyk, const CM_Rgba* rgba) = 0;
    virtual void SetColor(eColorStyle role, const CM_Rgba* rgba) = 0;
    // A new path: what was read of the previous one goes, the point starts it.
    virtual void BeginPath(double x, double y) = 0;
    virtual void InsertPointIntoPath(double x, double y, bool boundary) = 0;
    virtual void RepeatPointOnPath(bool boundary) = 0;
    // Line type and width of the paths finished from now on.
    virtual void SetLineType(int lineType) = 0;
    virtual void SetLineWidth(float width) = 0;
    virtual void AddCurveToList(bool fill) = 0;
    // The operands of a gradient fill, its parenthesised name as written.
    virtual void ProcessGradient(const std::string& name, float xOrigin, float yOrigin, float angle, float length,
                                 const GR_Vector2d& ab, const GR_Vector2d& cd, const GR_Point2d& translation) = 0;
    // 1 inside a compound path, 0 outside.
    virtual void SetGroupFlag(int group) = 0;
    // A construct that was skipped; each name is reported once.
    virtual void AddErrorMsg(const UT_String& name) = 0;
};

// Told the stream's position before each read of the body; false stops the parse there.
using IM_AiReadProgress = std::function<bool(long position)>;
constexpr int kIM_AiBodyCancelled = 2;

// Parses a body from the stream's position to its first page trailer. lineEnding is the file's: with a carriage
// return every carriage return reads as a line feed. 0 when the body was read (or held nothing), 1 on a syntax
// error or when the reader ran out of memory, kIM_AiBodyCancelled when the progress stopped it. The parse reads in
// time linear in the body, however long its tokens.
int IM_ParseIllustratorBody(std::FILE* stream, IM_AiBodyReader& reader, char lineEnding,
                            const IM_AiReadProgress& progress = {});

// One token of the body, for the scanner's own tests.
struct IM_AiToken
{
    std::string m_name;
    float m_number = 0.0f;
    std::string m_text;
};
std::vector<IM_AiToken> IM_ScanIllustratorBody(std::FILE* stream, IM_AiBodyReader& reader, char lineEnding);

// The number of a token's text as the scanner reads it, whatever the C library's locale: 0 when it is none.
float IM_AiNumber(const char* text, std::size_t length);
// A component from 0 to 1 as a byte: times 255, truncated, kept within 0..255 (NaN gives 0).
unsigned char IM_AiByte(float component);
