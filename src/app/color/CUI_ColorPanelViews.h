#pragma once

#include "graphics/color/CM_GradientData.h"

#include <QRect>
#include <QWidget>

class CUI_ColorPanelController;

// The preview of the working gradient: radial gradients are shown radially.
class CUI_ColorRectView : public QWidget
{
    Q_OBJECT

public:
    CUI_ColorRectView(CUI_ColorPanelController* parentController, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CUI_ColorPanelController* m_parent;
};

// The gradient bar with its markers: the bar fills the upper two thirds (always left to right), the markers stand in
// the strip below, pointing up at the bar. A click on the strip selects a marker or adds one (at most 8); dragging
// moves the selected marker, and dragging it above the strip holds it out of the gradient (never below 2 markers)
// until it comes back or the button is released.
class CUI_GradientView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxMarkers = 8;
    static constexpr int kMinMarkers = 2;

    CUI_GradientView(CUI_ColorPanelController* parentController, QWidget* parent);

    QRect GradRectEditor() const { return m_gradRectEditor; }
    QRect GradRectMarker() const { return m_gradRectMarker; }
    // The x of a position along the bar, and back; positions stay within 0..1.
    int GetXPos(double position) const;
    double GetPercent(int x) const;
    bool IsRemoving() const { return m_removing; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void RecalcRects();
    void DrawOneMarker(QPainter& painter, int x, QColor const& color, bool selected) const;
    void Changed();

    CUI_ColorPanelController* m_parent;
    QRect m_gradRectEditor;
    QRect m_gradRectMarker;
    int m_offset = 6;
    bool m_removing = false;
    CM_GradientData m_tempData;
};
