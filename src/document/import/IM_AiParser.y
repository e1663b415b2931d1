/* The grammar of Illustrator and FreeHand bodies. The item list is left-recursive, so the parser's stack stays flat
   however many items a body holds; the first page trailer after an item ends the parse. */
%require "3.2"
%define api.pure full
%define api.prefix {im_ai_}
%define api.token.prefix {IM_AI_TOK_}
%param {yyscan_t scanner}
%parse-param {IM_AiBodyReader& reader}

%code requires {
#include <string>

class IM_AiBodyReader;
#ifndef YY_TYPEDEF_YY_SCANNER_T
#define YY_TYPEDEF_YY_SCANNER_T
typedef void* yyscan_t;
#endif
}

%code {
#include "document/import/IM_AiBody.h"
#include "document/import/IM_ColorPalette.h"
#include "graphics/color/CM_Rgba.h"

int im_ai_lex(IM_AI_STYPE* value, yyscan_t scanner);

namespace {

// A syntax error is the importer's to report.
void im_ai_error(yyscan_t, IM_AiBodyReader&, const char*) {}

IM_CMYK IM_AiCmyk(float c, float m, float y, float k)
{
    return IM_CMYK(IM_AiByte(c), IM_AiByte(m), IM_AiByte(y), IM_AiByte(k));
}

CM_Rgba IM_AiRgb(float r, float g, float b)
{
    return CM_Rgba(IM_AiByte(r), IM_AiByte(g), IM_AiByte(b), 255);
}

void IM_AiSetCmyk(IM_AiBodyReader& reader, IM_AiBodyReader::eColorStyle role, const IM_CMYK& cmyk)
{
    reader.SetColor(role, &cmyk, nullptr);
}

void IM_AiSetTinted(IM_AiBodyReader& reader, IM_AiBodyReader::eColorStyle role, float c, float m, float y, float k,
                    float tint)
{
    float const keep = 1.0f - tint;
    IM_AiSetCmyk(reader, role, IM_AiCmyk(c * keep, m * keep, y * keep, k * keep));
}

void IM_AiSetBoth(IM_AiBodyReader& reader, IM_AiBodyReader::eColorStyle role, const IM_CMYK& cmyk,
                  const CM_Rgba& rgba)
{
    reader.SetColor(role, &cmyk, &rgba);
}

void IM_AiSetRgb(IM_AiBodyReader& reader, IM_AiBodyReader::eColorStyle role, const CM_Rgba& rgba)
{
    reader.SetColor(role, &rgba);
}

} // namespace

#define IM_AI_FILL IM_AiBodyReader::kFill
#define IM_AI_STROKE IM_AiBodyReader::kStroke
}

%union {
    float number;
    std::string* text;
}

%token INTEGER
%token <number> FLOAT
%token <text> PCHAR
%token DOUBLE BEGIN_LAYER_TAG END_LAYER_TAG LB BEGIN_LAYER END_LAYER PAGE_TRAILER GRAY_TINT_STROKE GRAY_TINT_FILL
%token LINE_TO_l LINE_WIDTH FILL_RULE LINE_TO_L NEW_PATH CLOSE_PATH BEGIN_GRAD GRAD_DATA FILL_COLOR CONTOUR_COLOR
%token MOVE_TO CLOSE CURVE_TO_c CURVE_TO_C CURVE_TO_v CURVE_TO_y FILL_COLOR_RGB CONTOUR_COLOR_RGB CLOSE_S GROUP
%token UNGROUP

%destructor { delete $$; } <text>

%start layerStart

%%

layerStart:
    %empty
  | items PAGE_TRAILER          { YYACCEPT; }
  ;

items:
    layerInfo
  | items layerInfo
  ;

layerInfo:
    colorInfo
  | bezierInfo
  | NEW_PATH
  | fillRule
  | setLineWidth
  | CLOSE_PATH
  | group
  | junkText
  | layerEnd
  | layerBegin
  ;

layerBegin: BEGIN_LAYER_TAG BEGIN_LAYER ;

layerEnd: END_LAYER END_LAYER_TAG ;

colorInfo:
    FLOAT FLOAT FLOAT FLOAT CONTOUR_COLOR
        { IM_AiSetCmyk(reader, IM_AI_STROKE, IM_AiCmyk($1, $2, $3, $4)); }
  | FLOAT FLOAT FLOAT FLOAT PCHAR FLOAT CONTOUR_COLOR
        { delete $5; IM_AiSetTinted(reader, IM_AI_STROKE, $1, $2, $3, $4, $6); }
  | FLOAT FLOAT FLOAT FLOAT FILL_COLOR
        { IM_AiSetCmyk(reader, IM_AI_FILL, IM_AiCmyk($1, $2, $3, $4)); }
  | FLOAT FLOAT FLOAT FLOAT PCHAR FLOAT FILL_COLOR
        { delete $5; IM_AiSetTinted(reader, IM_AI_FILL, $1, $2, $3, $4, $6); }
  | FLOAT FLOAT FLOAT FLOAT FLOAT FLOAT FLOAT FILL_COLOR_RGB
        { IM_AiSetBoth(reader, IM_AI_FILL, IM_AiCmyk($1, $2, $3, $4), IM_AiRgb($5, $6, $7)); }
  | FLOAT FLOAT FLOAT FILL_COLOR_RGB
        { IM_AiSetRgb(reader, IM_AI_FILL, IM_AiRgb($1, $2, $3)); }
  | FLOAT FLOAT FLOAT FLOAT FLOAT FLOAT FLOAT CONTOUR_COLOR_RGB
        { IM_AiSetBoth(reader, IM_AI_STROKE, IM_AiCmyk($1, $2, $3, $4), IM_AiRgb($5, $6, $7)); }
  | FLOAT FLOAT FLOAT CONTOUR_COLOR_RGB
        { IM_AiSetRgb(reader, IM_AI_STROKE, IM_AiRgb($1, $2, $3)); }
  | FLOAT GRAY_TINT_FILL
        { IM_AiSetCmyk(reader, IM_AI_FILL, IM_AiCmyk(0.0f, 0.0f, 0.0f, 1.0f - $1)); }
  | FLOAT GRAY_TINT_STROKE
        { IM_AiSetCmyk(reader, IM_AI_STROKE, IM_AiCmyk(0.0f, 0.0f, 0.0f, 1.0f - $1)); }
  | FLOAT FLOAT FLOAT FLOAT PCHAR FLOAT FLOAT FILL_COLOR
        { delete $5; IM_AiSetCmyk(reader, IM_AI_FILL, IM_AiCmyk($1, $2, $3, $4)); }
  | FLOAT FLOAT FLOAT FLOAT PCHAR FLOAT FLOAT CONTOUR_COLOR
        { delete $5; IM_AiSetCmyk(reader, IM_AI_STROKE, IM_AiCmyk($1, $2, $3, $4)); }
  ;

bezierInfo:
    FLOAT FLOAT MOVE_TO { reader.BeginPath($1, $2); } points gradient close ;

gradient:
    %empty
  | BEGIN_GRAD gradientdata
  ;

gradientdata:
    FLOAT PCHAR FLOAT FLOAT FLOAT FLOAT FLOAT FLOAT FLOAT FLOAT FLOAT FLOAT GRAD_DATA
        {
            std::string const name = *$2;
            delete $2;
            reader.ProcessGradient(name, $3, $4, $5, $6, GR_Vector2d($7, $8), GR_Vector2d($9, $10),
                                   GR_Point2d($11, $12));
        }
  ;

close:
    CLOSE           { reader.SetLineType(4); reader.AddCurveToList(true); }
  | CLOSE_S         { reader.SetLineType(4); reader.AddCurveToList(false); }
  | NEW_PATH
  | CLOSE_PATH      { reader.SetLineType(0); reader.AddCurveToList(true); }
  ;

points:
    %empty
  | points bezierPoint
  | points rectPoint
  ;

bezierPoint:
    FLOAT FLOAT FLOAT FLOAT FLOAT FLOAT CURVE_TO_c
        {
            reader.InsertPointIntoPath($1, $2, false);
            reader.InsertPointIntoPath($3, $4, false);
            reader.InsertPointIntoPath($5, $6, true);
        }
  | FLOAT FLOAT LINE_TO_l
        { reader.InsertPointIntoPath($1, $2, true); }
  | FLOAT FLOAT FLOAT FLOAT CURVE_TO_v
        {
            reader.RepeatPointOnPath(false);
            reader.InsertPointIntoPath($1, $2, false);
            reader.InsertPointIntoPath($3, $4, true);
        }
  | FLOAT FLOAT FLOAT FLOAT CURVE_TO_y
        {
            reader.InsertPointIntoPath($1, $2, false);
            reader.InsertPointIntoPath($3, $4, false);
            reader.InsertPointIntoPath($3, $4, true);
        }
  ;

rectPoint:
    FLOAT FLOAT LINE_TO_L
        { reader.InsertPointIntoPath($1, $2, true); }
  | FLOAT FLOAT FLOAT FLOAT FLOAT FLOAT CURVE_TO_C
        {
            reader.InsertPointIntoPath($1, $2, false);
            reader.InsertPointIntoPath($3, $4, false);
            reader.InsertPointIntoPath($5, $6, true);
        }
  ;

setLineWidth: FLOAT LINE_WIDTH { reader.SetLineWidth($1 * 4.5f); } ;

fillRule: FLOAT FILL_RULE ;

group:
    GROUP       { reader.SetGroupFlag(1); }
  | UNGROUP     { reader.SetGroupFlag(0); }
  ;

junkText: PCHAR { delete $1; } ;

%%
