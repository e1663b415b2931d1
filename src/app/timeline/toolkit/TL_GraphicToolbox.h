#pragma once

#include "foundation/strings/UT_String.h"

#include <QImage>
#include <QPalette>
#include <QRgb>

#include <memory>

class QColor;
class QPainter;
class QWidget;
class TL_BasicWindow;
class TL_Bitmap;

// The only drawing interface of timeline controls: bevelled boxes, lines, filled shapes, text, bitmaps and a check
// box over a painter. Colours are 0x00BBGGRR (red in the low byte); every coordinate is clamped into the range Qt's
// drawing accepts. Text style bits: 1 bold, 2 italic.
class TL_GraphicToolbox
{
public:
    enum TextStyle : unsigned long
    {
        kBold = 1,
        kItalic = 2,
    };

    // Draws with the painter of a paint event, which stays the caller's.
    TL_GraphicToolbox(QPainter* painter, QWidget* widget);
    // Opens a painter of its own with the font of the window's widget, to measure text outside painting.
    explicit TL_GraphicToolbox(TL_BasicWindow* window);
    TL_GraphicToolbox(const TL_GraphicToolbox&) = delete;
    TL_GraphicToolbox& operator=(const TL_GraphicToolbox&) = delete;
    ~TL_GraphicToolbox();

    // A box of the face colour; the top and bottom edges always, the side edges when asked. Nothing for a box 2
    // pixels wide or high or less.
    void DrawBox(int x, int y, int width, int height, unsigned long topLeft, unsigned long face,
                 unsigned long bottomRight, bool leftEdge, bool rightEdge);
    void DrawLine(int x1, int y1, int x2, int y2, unsigned long colour, int);
    void DrawSolidRectangle(int x, int y, int width, int height, unsigned long colour);
    void DrawText(int x, int y, int pointSize, const UT_String& text, unsigned long colour, unsigned long style);
    // Italic text is measured with a space after it, so that the slanted last letter fits.
    void ComputeTextDimensions(int pointSize, const UT_String& text, int& width, int& height, unsigned long style);
    // Selects the pen; no arc is drawn.
    void DrawArc(int x, int y, int width, int height, int, int, int, int, unsigned long colour);
    void DrawSolidEllipse(int x, int y, int width, int height, unsigned long colour);
    void DrawBitmap(int x, int y, const TL_Bitmap& bitmap);
    void DrawSolidPolygon(int (*points)[2], int count, unsigned long colour);
    void DrawCheckBox(int x, int y, int width, int height, bool enabled, bool on);
    void SetPixel(int x, int y, unsigned long colour);
    // A black 50 % dot pattern.
    void DrawInvertTracker(int x, int y, int width, int height);

    unsigned long GetFaceColor() const;
    unsigned long GetHilightColor() const;
    unsigned long GetLightColor() const;
    unsigned long GetShadowColor() const;
    unsigned long GetDarkShadowColor() const;
    unsigned long GetSelectionColor() const;
    unsigned long GetSelectedTextColor() const;
    unsigned long GetTextColor() const;
    unsigned long GetBackgroundColor() const;

    // Each channel plus (or minus) 64, kept within 0 to 255.
    static unsigned long CreateLighterColor(unsigned long colour);
    static unsigned long CreateDarkerColor(unsigned long colour);
    // Between Qt's 0xAARRGGBB (alpha dropped) and 0x00BBGGRR.
    static unsigned long FromQRgb(QRgb rgb);
    static QColor ToQColor(unsigned long colour);

    QPainter* GetPainter() const { return m_painter; }

private:
    unsigned long RoleColour(QPalette::ColorRole role) const;
    void SelectPen(unsigned long colour);

    QPainter* m_painter;
    bool m_ownsPainter;
    QWidget* m_widget;
    // What an own painter paints on: Qt lets a widget be painted only during its paint event.
    std::unique_ptr<QImage> m_measureSurface;
};
