/*
 * Turns the timeline's packed colours and plain coordinates into QPainter calls, on a painter that
 * is either borrowed from a paint event or opened on a private image for measuring. Shapes and
 * text select their pen, brush or font first, then draw; the pen and font stay set in the painter
 * afterwards, while the brush is put back to none. Text is measured and drawn with a font built by
 * one helper, so both agree. The system colours come from the widget's palette, converted to the
 * packed form.
 */
#include "app/timeline/toolkit/TL_GraphicToolbox.h"

#include "app/timeline/toolkit/QSafeRect.h"
#include "app/timeline/toolkit/TL_BasicWindow.h"
#include "app/timeline/toolkit/TL_Bitmap.h"
#include "app/timeline/toolkit/TL_BitmapQT.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>

namespace {
constexpr int kGraphicToolboxColourStep = 64;

// The shift picks the channel: 0 for red, 8 for green, 16 for blue.
int GraphicToolboxChannel(unsigned long colour, int shift)
{
    return static_cast<int>((colour >> shift) & 0xFF);
}

// Expects channels already within 0 to 255; a larger or negative value would spill into its
// neighbours.
unsigned long GraphicToolboxPack(int red, int green, int blue)
{
    return static_cast<unsigned long>(red) | (static_cast<unsigned long>(green) << 8) |
           (static_cast<unsigned long>(blue) << 16);
}

// Clamps before packing. With step 64, 0x00F01080 becomes 0x00FF50C0: red 128 goes to 192, green
// 16 to 80, and blue 240 stops at 255. Because of the clamp, a step up and a step down need not
// give the first colour back.
unsigned long GraphicToolboxShift(unsigned long colour, int step)
{
    return GraphicToolboxPack(std::clamp(GraphicToolboxChannel(colour, 0) + step, 0, 255),
                              std::clamp(GraphicToolboxChannel(colour, 8) + step, 0, 255),
                              std::clamp(GraphicToolboxChannel(colour, 16) + step, 0, 255));
}

// Derives from the painter's current font, so the family carries over; a point size of 0 or less
// keeps the current size too.
QFont GraphicToolboxFont(const QFont& base, int pointSize, unsigned long style)
{
    QFont font(base);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    // Weight and slant are set both ways, since the base font may still be bold or italic from an
    // earlier DrawText.
    font.setWeight((style & TL_GraphicToolbox::kBold) ? QFont::Bold : QFont::Normal);
    font.setItalic((style & TL_GraphicToolbox::kItalic) != 0);
    return font;
}
} // namespace

TL_GraphicToolbox::TL_GraphicToolbox(QPainter* painter, QWidget* widget)
    : m_painter(painter), m_ownsPainter(false), m_widget(widget)
{
}

// The native window must be a QWidget or null; with null the measuring font is the painter's
// default. One pixel of image is enough, as only font metrics are wanted.
TL_GraphicToolbox::TL_GraphicToolbox(TL_BasicWindow* window)
    : m_painter(new QPainter()), m_ownsPainter(true),
      m_widget(static_cast<QWidget*>(window->GetImplementation()->GetNativeWindow())),
      m_measureSurface(std::make_unique<QImage>(1, 1, QImage::Format_ARGB32_Premultiplied))
{
    m_painter->begin(m_measureSurface.get());
    if (m_widget)
        m_painter->setFont(m_widget->font());
}

TL_GraphicToolbox::~TL_GraphicToolbox()
{
    // An own painter is ended and deleted here, before the members are destroyed, because it must
    // not outlive the image it paints on. A borrowed painter is left active for its owner.
    if (m_ownsPainter) {
        if (m_painter->isActive())
            m_painter->end();
        delete m_painter;
    }
}

void TL_GraphicToolbox::DrawBox(int x, int y, int width, int height, unsigned long topLeft, unsigned long face,
                                unsigned long bottomRight, bool leftEdge, bool rightEdge)
{
    const QSafeRect box(x, y, width, height);
    if (box.width() <= 2 || box.height() <= 2)
        return;
    // The face fills the whole box first and the edges go over it. The top and bottom lines come
    // last and so own the corners: the bottom left pixel has the bottomRight colour, the top right
    // one the topLeft colour.
    m_painter->fillRect(box, ToQColor(face));
    if (leftEdge)
        DrawLine(box.left(), box.top(), box.left(), box.bottom(), topLeft, 0);
    if (rightEdge)
        DrawLine(box.right(), box.top(), box.right(), box.bottom(), bottomRight, 0);
    DrawLine(box.left(), box.top(), box.right(), box.top(), topLeft, 0);
    DrawLine(box.left(), box.bottom(), box.right(), box.bottom(), bottomRight, 0);
}

void TL_GraphicToolbox::DrawLine(int x1, int y1, int x2, int y2, unsigned long colour, int)
{
    SelectPen(colour);
    m_painter->drawLine(QSafeRect::ClipCoordinate(x1), QSafeRect::ClipCoordinate(y1), QSafeRect::ClipCoordinate(x2),
                        QSafeRect::ClipCoordinate(y2));
}

void TL_GraphicToolbox::DrawSolidRectangle(int x, int y, int width, int height, unsigned long colour)
{
    m_painter->fillRect(QSafeRect(x, y, width, height), ToQColor(colour));
}

void TL_GraphicToolbox::ComputeTextDimensions(int pointSize, const UT_String& text, int& width, int& height,
                                              unsigned long style)
{
    // Works on a copy of the font, so measuring leaves the painter unchanged.
    const QFont font = GraphicToolboxFont(m_painter->font(), pointSize, style);
    const QFontMetrics metrics(font);
    QString measured = text.ToQString();
    QRect bounds;
    if (style & kItalic) {
        // The space lets the slanted last letter fit. Its ink is empty, so the box reaches at least as far as the
        // advance of the text with the space, whatever the font draws past it.
        measured += QLatin1Char(' ');
        // The box is widened to cover the pen's start and the full advance. With ink from 2 to 46
        // and an advance of 50, it runs from 0 to 49, a width of 50; ink that reaches 52 keeps its
        // own right end.
        bounds = metrics.boundingRect(measured);
        bounds.setLeft(std::min(bounds.left(), 0));
        bounds.setRight(std::max(bounds.right(), metrics.horizontalAdvance(measured) - 1));
    } else {
        bounds = metrics.boundingRect(measured);
    }
    // QRect's right and bottom are the last pixels inside, hence the added 1: from -1 to 40 is 42
    // pixels.
    width = bounds.right() - bounds.left() + 1;
    height = bounds.bottom() - bounds.top() + 1;
}

void TL_GraphicToolbox::DrawText(int x, int y, int pointSize, const UT_String& text, unsigned long colour,
                                 unsigned long style)
{
    const int left = QSafeRect::ClipCoordinate(x);
    const int top = QSafeRect::ClipCoordinate(y);
    int width = 0;
    int height = 0;
    // Must use the same size and style as the drawing below, because drawText clips to this
    // rectangle.
    ComputeTextDimensions(pointSize, text, width, height, style);
    // The font stays selected, so a later call with a point size of 0 or less inherits this size.
    m_painter->setFont(GraphicToolboxFont(m_painter->font(), pointSize, style));
    SelectPen(colour);
    m_painter->drawText(QRect(left, top, width, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                        text.ToQString());
}

void TL_GraphicToolbox::DrawArc(int, int, int, int, int, int, int, int, unsigned long colour)
{
    SelectPen(colour);
}

void TL_GraphicToolbox::DrawSolidEllipse(int x, int y, int width, int height, unsigned long colour)
{
    SelectPen(colour);
    // The outline pen has the same colour as the fill. The brush is cleared afterwards so that
    // later outlines on this painter are not filled.
    m_painter->setBrush(ToQColor(colour));
    m_painter->drawEllipse(QSafeRect(x, y, width, height));
    m_painter->setBrush(Qt::NoBrush);
}

void TL_GraphicToolbox::DrawBitmap(int x, int y, const TL_Bitmap& bitmap)
{
    // The cast gives null for a missing implementation as well as for one of another kind; either
    // way nothing is drawn.
    const auto* picture = dynamic_cast<const TL_BitmapQT*>(bitmap.GetImplementation());
    if (!picture)
        return;
    m_painter->drawPixmap(QSafeRect::ClipCoordinate(x), QSafeRect::ClipCoordinate(y), picture->GetPixmap());
}

void TL_GraphicToolbox::DrawSolidPolygon(int (*points)[2], int count, unsigned long colour)
{
    QPolygon polygon;
    for (int i = 0; i < count; ++i)
        polygon << QPoint(QSafeRect::ClipCoordinate(points[i][0]), QSafeRect::ClipCoordinate(points[i][1]));
    // The polygon closes itself from the last point to the first. Under the odd-even rule, areas
    // that the outline encloses twice stay unfilled.
    SelectPen(colour);
    m_painter->setBrush(ToQColor(colour));
    m_painter->drawPolygon(polygon, Qt::OddEvenFill);
    m_painter->setBrush(Qt::NoBrush);
}

void TL_GraphicToolbox::DrawCheckBox(int x, int y, int width, int height, bool enabled, bool on)
{
    QStyleOptionButton option;
    option.rect = QSafeRect(x, y, width, height);
    option.state = (enabled ? QStyle::State_Enabled : QStyle::State_None) | (on ? QStyle::State_On : QStyle::State_Off);
    if (m_widget)
        option.palette = m_widget->palette();
    // The check box is drawn by the widget's style, so without a widget nothing appears.
    QStyle* style = m_widget ? m_widget->style() : nullptr;
    if (style)
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, m_painter, m_widget);
}

void TL_GraphicToolbox::SetPixel(int x, int y, unsigned long colour)
{
    SelectPen(colour);
    m_painter->drawPoint(QSafeRect::ClipCoordinate(x), QSafeRect::ClipCoordinate(y));
}

void TL_GraphicToolbox::DrawInvertTracker(int x, int y, int width, int height)
{
    m_painter->fillRect(QSafeRect(x, y, width, height), QBrush(Qt::black, Qt::Dense4Pattern));
}

unsigned long TL_GraphicToolbox::GetFaceColor() const
{
    return RoleColour(QPalette::Button);
}

unsigned long TL_GraphicToolbox::GetHilightColor() const
{
    return RoleColour(QPalette::Light);
}

unsigned long TL_GraphicToolbox::GetLightColor() const
{
    return RoleColour(QPalette::Light);
}

unsigned long TL_GraphicToolbox::GetShadowColor() const
{
    return RoleColour(QPalette::Dark);
}

unsigned long TL_GraphicToolbox::GetDarkShadowColor() const
{
    return RoleColour(QPalette::Shadow);
}

unsigned long TL_GraphicToolbox::GetSelectionColor() const
{
    return RoleColour(QPalette::Highlight);
}

unsigned long TL_GraphicToolbox::GetSelectedTextColor() const
{
    return RoleColour(QPalette::HighlightedText);
}

unsigned long TL_GraphicToolbox::GetTextColor() const
{
    return RoleColour(QPalette::Text);
}

unsigned long TL_GraphicToolbox::GetBackgroundColor() const
{
    return RoleColour(QPalette::Window);
}

unsigned long TL_GraphicToolbox::CreateLighterColor(unsigned long colour)
{
    return GraphicToolboxShift(colour, kGraphicToolboxColourStep);
}

unsigned long TL_GraphicToolbox::CreateDarkerColor(unsigned long colour)
{
    return GraphicToolboxShift(colour, -kGraphicToolboxColourStep);
}

unsigned long TL_GraphicToolbox::FromQRgb(QRgb rgb)
{
    return GraphicToolboxPack(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

QColor TL_GraphicToolbox::ToQColor(unsigned long colour)
{
    return QColor(GraphicToolboxChannel(colour, 0), GraphicToolboxChannel(colour, 8),
                  GraphicToolboxChannel(colour, 16));
}

unsigned long TL_GraphicToolbox::RoleColour(QPalette::ColorRole role) const
{
    // Without a widget the application's default palette answers, so the colour getters work in
    // both cases.
    const QPalette palette = m_widget ? m_widget->palette() : QPalette();
    return FromQRgb(palette.color(role).rgb());
}

void TL_GraphicToolbox::SelectPen(unsigned long colour)
{
    // Replaces the whole pen, so width and line style left by other users of the painter do not
    // leak in.
    m_painter->setPen(QPen(ToQColor(colour), 1, Qt::SolidLine));
}
