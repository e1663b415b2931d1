#pragma once

#include "foundation/shared/SmPtr.h"
#include "graphics/canvas/VS_Shader.h"
#include "graphics/context/GR_TextLayerInterface.h"
#include "graphics/text/GR_TextBlockFormat.h"
#include "graphics/text/GR_TextSelection.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CGraphicOps;
class CPersistentStore;
class GR_Box2d;
class GR_Layer;
class GR_TextGlyphLayout;
class GR_TextNode;
class GR_VectorDrawingObj;

// A block of rich text in a vector drawing: the record stream with its selection and cursor, the paragraph
// settings (fixed or free width, width, alignment, margins, indent, line spacing) and the matrix that places the
// block in the drawing. Layout works in the layer's own units, before the matrix.
//
// Every edit of the text or of a setting marks the layer dirty, which drops the recordings of the glyph drawing kept
// per scale and has the glyph drawing kept for drawing and storing brought up to date on its next use: from its
// kept layout, only the lines the edit moved are laid out and drawn again.
class GR_TextLayer : public GR_TextLayerInterface
{
public:
    using CharFormatToken_ = GR_TextRecords::CharFormatToken_;
    using BlockFormatStyle_ = GR_TextBlockFormat;
    using TextCursor = GR_TextCursor;
    using TextSelection = GR_TextSelection;

    static constexpr unsigned short usEol = GR_TextCursor::usEol;
    static constexpr unsigned short usTab = GR_TextCursor::usTab;
    static constexpr unsigned short ucLineFeed = GR_TextCursor::ucLineFeed;
    static constexpr unsigned short ucCarriageReturn = GR_TextCursor::ucCarriageReturn;
    static constexpr unsigned uiSpaceCntPerTab = GR_TextCursor::uiSpaceCntPerTab;
    static constexpr int iCharSize = GR_TextRecords::iCharSize;
    static constexpr unsigned uiDefaultFontID = GR_TextCursorState::uiDefaultFontID;
    static constexpr double kDefaultWidth = 100.0;
    // The widest text block, in the layer's own units: far beyond any drawing, and a whole number layout can hold.
    static constexpr double kMaxWidth = 1.0e9;
    // Whether layout can use the width: finite, not negative and at most kMaxWidth.
    static bool IsUsableWidth(double width) { return width >= 0.0 && width <= kMaxWidth; }

    GR_TextLayer();
    // A copy of the text, selection, settings and matrix; no text node, no cached drawing (the line recordings,
    // checked against the copy's own layout before use, are shared).
    GR_TextLayer(const GR_TextLayer& other);
    GR_TextLayer& operator=(const GR_TextLayer& other);
    ~GR_TextLayer() override;

    static bool validTag(CharFormatToken_ tag) { return GR_TextRecords::validTag(tag); }
    std::unique_ptr<GR_TextLayerInterface> Clone() const override { return std::make_unique<GR_TextLayer>(*this); }

    // --- Stored form and fonts --------------------------------------------------------------------------------
    // A byte count that is negative or runs past the stored bytes throws DB_Exception; a stream damaged inside
    // keeps the text before the damage.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;
    bool cleanUp() override { return m_selection.cleanUp(); }
    void getUsedFonts(std::set<unsigned>& fonts) const { m_selection.getCursor().getUsedFonts(fonts); }
    int swapFonts(const std::map<unsigned, unsigned>& conversion, std::map<unsigned, unsigned>* missing);

    void SetTextNode(GR_TextNode* node) override { m_textNode = node; }
    GR_TextNode* GetTextNode() const override { return m_textNode; }
    const GR_TextCursor::Stream& getRecords() const { return m_records; }

    // --- Editing (marks the layer dirty)
    // -------------------------------------------------------------------------------
    int insertCharacter(unsigned short character);
    int insertCharacter(char character);
    int insertCString(const char* text);
    int insertString(const UT_String& text);
    int setBold(bool on);
    int setItalic(bool on);
    int setSize(unsigned size);
    int setSubscript(bool on);
    int setSuperscript(bool on);
    int setKerning(bool on);
    int setKerning(int value);
    int setFillColor(long long colorId);
    int setFont(unsigned font);
    int deleteChar();
    int backSpace();

    // --- Caret and selection --------------------------------------------------------------------------------------
    // Puts the caret before the character at position, without a selection.
    int setCursor(int position) { return m_selection.setCursor(position, true); }
    int goToNextChar() { return m_selection.goToNextChar(); }
    int goToPrevChar() { return m_selection.goToPrevChar(); }
    int goToFirstChar() { return m_selection.goToFirstChar(); }
    int goToLastChar() { return m_selection.goToLastChar(); }
    void setSelection(int origin, int count) { m_selection.setSelection(origin, count); }
    void incrementSelection() { m_selection.incrementSelection(); }
    void decrementSelection() { m_selection.decrementSelection(); }
    void selectToFirstChar() { m_selection.selectToFirstChar(); }
    void selectToLastChar() { m_selection.selectToLastChar(); }
    void selectAll() { m_selection.selectAll(); }
    int getSelectionCnt() const { return m_selection.getSelectionCnt(); }
    int getSelCharId() const { return m_selection.getSelCharId(); }
    UT_String getSelectedText() const { return m_selection.getSelectedText(); }
    const GR_TextCursorState& getState() const { return m_selection.getCursor().getState(); }
    const GR_TextSelection& getSelection() const { return m_selection; }
    // A copy of the cursor placed on the first character, for walking the text.
    GR_TextCursor getTraversalCursor() const;
    void dump() const {}

    // --- Layout ------------------------------------------------------------------------------------------------
    GR_TextFrameSettings getFrameSettings() const;
    // The caret's bottom and top, in drawing coordinates.
    bool compCursor(GR_Point2d* caret) const;
    // The characters' origins, in layer units.
    bool compCharPos(std::vector<GR_Point2d>* points) const;
    int setCursorUnderMouse(const GR_Point2d& point, bool click);
    // The glyphs as the strokes of one layer of a new drawing (the caller owns it); with a context, the drawing's
    // colours are made coherent.
    GR_VectorDrawingObj* createDrawing(CGraphicOps* context) const;
    // The glyph drawing, built once and brought up to date after the layer is marked dirty: the strokes are those
    // createDrawing would make, in its order.
    GR_VectorDrawingObj* getDrawing(CGraphicOps* context) override;
    // The selected glyphs and the selection boxes (one per line); null when no glyph is selected.
    GR_VectorDrawingObj* createSelectionDrawing(std::vector<GR_Box2d>* boxes, CGraphicOps* context) const;
    void SetDirty();

    // --- Drawing -----------------------------------------------------------------------------------------------
    // Through a recording of the glyph drawing per discretisation scale, replayed in the context's colours or in
    // picking colours.
    void Draw(CGraphicOps& context) const override;
    // The glyph drawing itself, for renderers that keep no recordings.
    void DrawImage(CGraphicOps& context) const override;
    // The selected glyphs white on black boxes one device pixel larger than the selected lines.
    void DrawSelection(CGraphicOps& context) const;
    // How many scales the layer keeps recordings at (one per scale drawn at since the last edit).
    std::size_t GetRecordingCount() const;

    // --- Geometry ----------------------------------------------------------------------------------------------
    // In layer units; (0, 0)-(0, 100) when the text has no extent.
    GR_Box2d getPlainBox() const;
    // The plain box's corners (min, min), (max, min), (max, max), (min, max) through the matrix.
    void getTransfoBox(GR_Point2d* corners) const override;
    GR_Point2d getLocation() const;
    const GR_Matrix2x3& getTransform() const override { return m_matrix; }
    void setTransform(const GR_Matrix2x3& matrix) { m_matrix = matrix; }
    void translate(const GR_Vector2d& offset);
    void applyTransform(const GR_Matrix2x3& matrix);

    // --- Paragraph settings ---------------------------------------------------------------------------------------
    bool isFixedWidth() const { return m_fixedWidth; }
    double getTextWidth() const { return m_width; }
    BlockFormatStyle_ getAlignment() const { return m_alignment; }
    int getLeftMargin() const { return m_leftMargin; }
    int getRightMargin() const { return m_rightMargin; }
    int getIndent() const { return m_indent; }
    int getLineSpacing() const { return m_lineSpacing; }
    // A width in drawing units, turned into layer units through the matrix.
    void setTextWidth(double width);
    void setLeftMargin(int margin);
    void setRightMargin(int margin);
    void setIndent(int indent);
    void setLineSpacing(int spacing);
    // Both move the block so that the text keeps its place on the drawing.
    void setFixedWidth(bool fixed);
    void setAlignment(BlockFormatStyle_ alignment);

    // The next run of equal format on one line, for export: its text, format and first position.
    int getData(GR_TextCursor& cursor, UT_String& text, GR_TextCursorState& state, unsigned& position) const;

private:
    // The longest line in the settings given; 0 when layout fails.
    double MaxLineWidth(const GR_TextFrameSettings& settings) const;
    GR_VectorDrawingObj* GlyphDrawing(CGraphicOps* context) const;
    GR_VectorDrawingObj* MakeDrawing(CGraphicOps* context, bool selectionOnly, std::vector<GR_Box2d>* boxes) const;
    // A drawing of one general layer filled by `fill`; null when `fill` answers false.
    static GR_VectorDrawingObj* BuildDrawing(CGraphicOps* context, const std::function<bool(GR_Layer&)>& fill);
    // With a context, merges a drawing whose colours are not coherent; true when it did.
    static bool MakeColorsCoherent(GR_VectorDrawingObj& drawing, CGraphicOps* context);
    // The kept glyph drawing brought up to date through its layout; false when it has to be built anew.
    bool UpdateGlyphDrawing() const;

    // The glyphs of a line (of all lines, where lines overlap), their drawing and its recordings per scale. What a
    // piece holds follows from its glyphs alone, so copies of the layer share pieces and a key rebuilds only the
    // lines whose glyphs it changed.
    struct LinePiece;
    using LinePieces = std::vector<std::shared_ptr<LinePiece>>;
    const LinePieces& DrawnLines(CGraphicOps* context) const;

    GR_TextCursor::Stream m_records;
    GR_TextSelection m_selection;
    bool m_fixedWidth = false;
    double m_width = kDefaultWidth;
    BlockFormatStyle_ m_alignment = bfsLeft;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    int m_indent = 0;
    int m_lineSpacing = 0;
    GR_Matrix2x3 m_matrix;
    GR_TextNode* m_textNode = nullptr;
    // Built on first use by const drawing calls too: a cache of what the text and settings define.
    mutable std::unique_ptr<GR_VectorDrawingObj> m_drawing;
    // The layout m_drawing was drawn by; null when the drawing's strokes are not the layout's (merged, or layout
    // failed).
    mutable std::unique_ptr<GR_TextGlyphLayout> m_glyphLayout;
    mutable bool m_drawingCurrent = false;
    mutable LinePieces m_lines;
    mutable bool m_linesCurrent = false;
};
