/*
 * Holds the text layer's copying, storing, editing and layout calls, and builds new drawings from
 * its glyphs. Edits go through m_selection, which works on the layer's records, and each marks the
 * layer dirty so that cached drawings are brought up to date later. Layout calls gather the
 * paragraph settings into one GR_TextFrameSettings and hand them to the cursor or selection. New
 * drawings are made by one shared path that creates a drawing with a single layer, has a callback
 * fill it and then makes its colours coherent.
 */
#include "graphics/text/GR_TextLayer.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/text/GR_TextGlyphLayout.h"

// Members are initialised in declaration order, so m_records already exists when the selection
// receives it.
GR_TextLayer::GR_TextLayer() : m_selection(m_records) {}

// The selection is first given this layer's own records, not those of the other layer; the
// assignment then brings over the content.
GR_TextLayer::GR_TextLayer(const GR_TextLayer& other) : m_selection(m_records)
{
    *this = other;
}

GR_TextLayer& GR_TextLayer::operator=(const GR_TextLayer& other)
{
    if (this == &other)
        return *this;
    m_selection = other.m_selection;
    m_fixedWidth = other.m_fixedWidth;
    m_width = other.m_width;
    m_alignment = other.m_alignment;
    m_leftMargin = other.m_leftMargin;
    m_rightMargin = other.m_rightMargin;
    m_indent = other.m_indent;
    m_lineSpacing = other.m_lineSpacing;
    m_matrix = other.m_matrix;
    // Copies shared pointers, so both layers refer to the same line pieces. The text node, the
    // glyph drawing and its layout are not copied.
    m_lines = other.m_lines;
    SetDirty();
    return *this;
}

// Defined here because the unique_ptr members need the complete types of the drawing and the glyph
// layout to delete them.
GR_TextLayer::~GR_TextLayer() = default;

// --- Stored form -----------------------------------------------------------------------------------------------------

void GR_TextLayer::Store(CPersistentStore& store) const
{
    // Load reads in exactly this order, so a change here needs the same change there. The casts
    // fix the stored size of the enum and the integers at 32 bits.
    m_selection.Store(store);
    store << m_fixedWidth << m_width << static_cast<int32_t>(m_alignment) << static_cast<int32_t>(m_leftMargin)
          << static_cast<int32_t>(m_rightMargin) << static_cast<int32_t>(m_indent)
          << static_cast<int32_t>(m_lineSpacing);
    store << m_matrix.m00 << m_matrix.m01 << m_matrix.m10 << m_matrix.m11 << m_matrix.m20 << m_matrix.m21;
}

void GR_TextLayer::Load(CPersistentStore& store)
{
    m_selection.Load(store);
    int32_t alignment = 0;
    int32_t leftMargin = 0;
    int32_t rightMargin = 0;
    int32_t indent = 0;
    int32_t lineSpacing = 0;
    // Read into a local first, so that a damaged width is rejected before it can reach m_width. A
    // NaN fails too, since its comparisons are false.
    double width = kDefaultWidth;
    store >> m_fixedWidth >> width >> alignment >> leftMargin >> rightMargin >> indent >> lineSpacing;
    // Layout takes the width as a whole number: a width it cannot hold (NaN, infinite, negative or beyond any
    // drawing) is damage, not a setting.
    if (!IsUsableWidth(width))
        throw DB_Exception(store.UnexpectedDataMessage());
    m_width = width;
    store >> m_matrix.m00 >> m_matrix.m01 >> m_matrix.m10 >> m_matrix.m11 >> m_matrix.m20 >> m_matrix.m21;
    m_alignment = static_cast<BlockFormatStyle_>(alignment);
    m_leftMargin = leftMargin;
    m_rightMargin = rightMargin;
    m_indent = indent;
    m_lineSpacing = lineSpacing;
    SetDirty();
}

int GR_TextLayer::swapFonts(const std::map<unsigned, unsigned>& conversion, std::map<unsigned, unsigned>* missing)
{
    SetDirty();
    return m_selection.getCursor().swapFonts(conversion, missing);
}

// --- Editing ---------------------------------------------------------------------------------------------------------

int GR_TextLayer::insertCharacter(unsigned short character)
{
    // The layer is marked whatever the edit answers, here and in the other edits. An edit that
    // changes nothing costs little, as the glyph layout compares the texts and leaves the strokes
    // alone when they are equal.
    SetDirty();
    return m_selection.insertCharacter(character);
}

int GR_TextLayer::insertCharacter(char character)
{
    SetDirty();
    return m_selection.insertCharacter(character);
}

int GR_TextLayer::insertCString(const char* text)
{
    SetDirty();
    return m_selection.insertCString(text);
}

int GR_TextLayer::insertString(const UT_String& text)
{
    SetDirty();
    return m_selection.insertString(text);
}

int GR_TextLayer::setBold(bool on)
{
    SetDirty();
    return m_selection.setBold(on);
}

int GR_TextLayer::setItalic(bool on)
{
    SetDirty();
    return m_selection.setItalic(on);
}

int GR_TextLayer::setSize(unsigned size)
{
    SetDirty();
    return m_selection.setSize(size);
}

int GR_TextLayer::setSubscript(bool on)
{
    SetDirty();
    return m_selection.setSubscript(on);
}

int GR_TextLayer::setSuperscript(bool on)
{
    SetDirty();
    return m_selection.setSuperscript(on);
}

int GR_TextLayer::setKerning(bool on)
{
    SetDirty();
    return m_selection.setKerning(on);
}

int GR_TextLayer::setKerning(int value)
{
    SetDirty();
    return m_selection.setKerning(value);
}

int GR_TextLayer::setFillColor(long long colorId)
{
    SetDirty();
    return m_selection.setFillColor(colorId);
}

int GR_TextLayer::setFont(unsigned font)
{
    SetDirty();
    return m_selection.setFont(font);
}

int GR_TextLayer::deleteChar()
{
    SetDirty();
    return m_selection.deleteChar();
}

int GR_TextLayer::backSpace()
{
    SetDirty();
    return m_selection.backSpace();
}

GR_TextCursor GR_TextLayer::getTraversalCursor() const
{
    GR_TextCursor cursor = m_selection.getCursor();
    cursor.goToFirstChar();
    return cursor;
}

// --- Layout and glyph drawing ----------------------------------------------------------------------------------------

GR_TextFrameSettings GR_TextLayer::getFrameSettings() const
{
    GR_TextFrameSettings settings;
    // A width of -1 stands for free width. A fixed width loses its fraction, so 99.7 is laid out
    // as 99, and kMaxWidth still fits a 32-bit int.
    settings.m_width = m_fixedWidth ? static_cast<int>(m_width) : -1;
    settings.m_alignment = m_alignment;
    settings.m_leftMargin = m_leftMargin;
    settings.m_rightMargin = m_rightMargin;
    settings.m_indent = m_indent;
    settings.m_lineSpacing = m_lineSpacing;
    return settings;
}

bool GR_TextLayer::compCursor(GR_Point2d* caret) const
{
    return m_selection.getCursor().compCursor(caret, &m_matrix, getFrameSettings());
}

bool GR_TextLayer::compCharPos(std::vector<GR_Point2d>* points) const
{
    // No matrix is passed, unlike in compCursor, so the points stay in layer units.
    return m_selection.getCursor().compCharPos(points, nullptr, getFrameSettings());
}

int GR_TextLayer::setCursorUnderMouse(const GR_Point2d& point, bool click)
{
    // The call needs somewhere to put this value, but callers get only the returned code.
    unsigned found = 0;
    return m_selection.setCursorUnderMouse(found, &m_matrix, getFrameSettings(), point, click);
}

bool GR_TextLayer::MakeColorsCoherent(GR_VectorDrawingObj& drawing, CGraphicOps* context)
{
    // Without a context nothing can be merged, and coherent colours need no merging; in both cases
    // the strokes stay as they were drawn.
    if (!context || drawing.IsColorCoherent())
        return false;
    // The mark is set before the drawing becomes current, and the drawing is released from the
    // merger before the merger goes out of scope.
    drawing.SetSelfMergeMark(1);
    GR_DrawingAccess merger(context);
    merger.SetCurrentDrawing(&drawing);
    merger.SetCurrentDrawing(nullptr);
    return true;
}

GR_VectorDrawingObj* GR_TextLayer::BuildDrawing(CGraphicOps* context, const std::function<bool(GR_Layer&)>& fill)
{
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    // Declared after the drawing and therefore destroyed before it, so on a failed insertion the
    // node goes while the drawing its layer points to still exists.
    auto node = std::make_unique<GR_LayerNode>(new GR_Layer(drawing.get(), GR_Layer::GeneralLayer));
    GR_Layer* layer = node->GetLayer();
    UT_NodePosition top;
    top.Append(0u);
    top.Append(static_cast<unsigned>(drawing->GetLayerCount()));
    if (!drawing->InsertNodeAt(top, *node))
        return nullptr;
    // From here the drawing's tree owns the node, and freeing it here as well would delete it
    // twice. The layer pointer stays usable for the filling.
    node.release();
    // A false answer discards the whole drawing, including anything already put into the layer.
    if (!fill(*layer))
        return nullptr;
    // Runs after the filling, because the strokes bring the colours that have to be made coherent.
    MakeColorsCoherent(*drawing, context);
    return drawing.release();
}

GR_VectorDrawingObj* GR_TextLayer::MakeDrawing(CGraphicOps* context, bool selectionOnly,
                                               std::vector<GR_Box2d>* boxes) const
{
    return BuildDrawing(context, [&](GR_Layer& layer) {
        if (selectionOnly)
            m_selection.buildSelectionLayer(&layer, nullptr, boxes, getFrameSettings());
        else
            m_selection.getCursor().buildLayer(&layer, nullptr, getFrameSettings());
        // A selection without strokes gives no drawing, whereas a whole text without strokes still
        // gives one with an empty layer.
        return !(selectionOnly && layer.GetStrokeCount() == 0);
    });
}

GR_VectorDrawingObj* GR_TextLayer::createDrawing(CGraphicOps* context) const
{
    return MakeDrawing(context, false, nullptr);
}

GR_VectorDrawingObj* GR_TextLayer::createSelectionDrawing(std::vector<GR_Box2d>* boxes, CGraphicOps* context) const
{
    return MakeDrawing(context, true, boxes);
}
