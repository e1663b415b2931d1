#pragma once

// Brush strokes as a user lays them down by the thousand, each a gesture of its own through the drawing view's window
// (so each is a layer of its own): rows of strokes 10 to 40 points long, each over a little more than two cells of its
// row, going down and up in turn, so that each crosses the strokes that start in the next two cells.
//
// The gestures go to the window as the platform delivers mouse events (as QTest does, on its clock of event times)
// without handling the events posted meanwhile: the caller handles those every so often, as a busy event loop does,
// so that the repaints the view asks for while the drawing grows coalesce. A repaint for every move would make a
// drawing of thousands of strokes take many minutes to draw.
#include <QCoreApplication>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <numbers>
#include <vector>

class BrushStrokeGrid
{
public:
    // `strokes` strokes, `perRow` a row, over the view from the fraction `from` to `to` of its width and height.
    BrushStrokeGrid(QWidget* canvas, int strokes, int perRow, double from, double to)
        : m_canvas(canvas), m_strokes(strokes), m_perRow(perRow), m_rows((strokes + perRow - 1) / perRow), m_from(from),
          m_to(to)
    {
    }

    int Strokes() const { return m_strokes; }
    int PerRow() const { return m_perRow; }
    int Rows() const { return m_rows; }

    // Where the grid's column and row fractions fall, in the canvas's pixels.
    QPoint At(double column, double row) const
    {
        double const x = m_from + (m_to - m_from) * column;
        double const y = m_from + (m_to - m_from) * row;
        return QPoint(static_cast<int>(m_canvas->width() * x), static_cast<int>(m_canvas->height() * y));
    }
    // The same in cells.
    QPoint AtCell(double column, double row) const { return At(column / m_perRow, row / m_rows); }

    std::vector<QPoint> Points(int index) const
    {
        int const column = index % m_perRow;
        int const row = index / m_perRow;
        int const count = 10 + (index * 7) % 31;
        bool const down = index % 2 == 0;
        std::vector<QPoint> points;
        for (int k = 0; k < count; ++k) {
            double const t = double(k) / (count - 1);
            double const wave = 0.08 * std::sin(3 * std::numbers::pi * t + index);
            points.push_back(AtCell(column + 0.1 + 2.2 * t, row + (down ? 0.2 + 0.6 * t : 0.8 - 0.6 * t) + wave));
        }
        return points;
    }

    // Every stroke, the posted events handled after every few.
    void DrawAll() const
    {
        for (int i = 0; i < m_strokes; ++i) {
            Send(Points(i));
            if (i % 64 == 63)
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }

    // One gesture: a press, the moves, the release.
    void Send(std::vector<QPoint> const& points) const
    {
        QWindow* window = m_canvas->window()->windowHandle();
        if (!window || points.empty())
            return;
        auto const send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QPoint const local = window->mapFromGlobal(m_canvas->mapToGlobal(at));
            QTest::lastMouseTimestamp += 1;
            QTestPrivate::qtestMouseButtons = buttons;
            qt_handleMouseEvent(window, local, window->mapToGlobal(local), buttons, button, type, {},
                                QTest::lastMouseTimestamp);
        };
        send(QEvent::MouseMove, points.front(), Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, points.front(), Qt::LeftButton, Qt::LeftButton);
        for (std::size_t i = 1; i < points.size(); ++i)
            send(QEvent::MouseMove, points[i], Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, points.back(), Qt::LeftButton, Qt::NoButton);
        // No double click with the next press.
        QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
    }

private:
    QWidget* m_canvas;
    int m_strokes;
    int m_perRow;
    int m_rows;
    double m_from;
    double m_to;
};
