#pragma once

#include "app/timeline/toolkit/TL_GraphicToolbox.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <memory>

// Paints timeline controls through the real toolbox into an image of one colour (white unless told), with DejaVu
// Sans, then reads its pixels (0xRRGGBB).
class TimelineCanvas
{
public:
    TimelineCanvas(int width, int height, QColor background = Qt::white) : m_image(width, height, QImage::Format_RGB32)
    {
        m_image.fill(background);
        m_painter.begin(&m_image);
        m_painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        m_toolbox = std::make_unique<TL_GraphicToolbox>(&m_painter, &m_widget);
    }
    TL_GraphicToolbox& Toolbox() { return *m_toolbox; }
    // Ends the painting: draw first, then read.
    const QImage& Image()
    {
        m_toolbox.reset();
        if (m_painter.isActive())
            m_painter.end();
        return m_image;
    }
    QRgb Pixel(int x, int y) { return Image().pixel(x, y) & 0xFFFFFF; }
    // The leftmost column from `from` on with a pixel of that colour between the rows top and bottom (excluded);
    // −1 when none.
    int FirstColumnOf(QRgb colour, int from, int top, int bottom)
    {
        const QImage& image = Image();
        for (int x = from; x < image.width(); ++x) {
            for (int y = top; y < bottom; ++y) {
                if ((image.pixel(x, y) & 0xFFFFFF) == colour)
                    return x;
            }
        }
        return -1;
    }

    QWidget m_widget;

private:
    QImage m_image;
    QPainter m_painter;
    std::unique_ptr<TL_GraphicToolbox> m_toolbox;
};
