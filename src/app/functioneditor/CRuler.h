#pragma once

#include "foundation/strings/UT_String.h"
#include "graphics/vector/VS_Matrix.h"

#include <QFont>
#include <QRect>
#include <QWidget>

class QPainter;

// A ruler of the function editor: frames above the curve view (horizontal) or values to its left (vertical). It
// shares the view's grid column or row, so the view's matrices apply to it along its axis; the view hands them over
// with the step it chose for its grid.
class CRuler : public QWidget
{
    Q_OBJECT

public:
    CRuler(bool vertical, QWidget* parent, const char* name = nullptr);

    // The tick area: the ruler inset by the curve view's 10-pixel margin along its axis.
    virtual void InitArea();
    void SetMatrices(const VS_Matrix& deviceToWorld, const VS_Matrix& worldToDevice);
    void SetStep(double step) { m_step = step; }
    void SetPegOffset(double offset) { m_pegOffset = offset; }
    void SetText(const UT_String& text) { m_text = text; }
    void SetNegPosLabel(bool on, const UT_String& neg, const UT_String& pos);

    VS_Vector WtoD(double x, double y) const;
    VS_Vector DtoW(double x, double y) const;

    bool IsVertical() const { return m_bVertical; }
    double GetStep() const { return m_step; }
    double GetPegOffset() const { return m_pegOffset; }
    const QRect& GetArea() const { return m_area; }
    // The text of a major tick's label at world value v (frames from 1 on a horizontal ruler).
    QString LabelText(double v) const;

protected:
    void paintEvent(QPaintEvent* event) override;

    void DrawHorizontalTicks(QPainter& p, const QRect& rect);
    void DrawHorizontalTitle(QPainter& p, const QRect& rect);
    void DrawVerticalTicks(QPainter& p, const QRect& rect);
    void DrawVerticalTitle(QPainter& p, const QRect& rect);

private:
    bool m_bVertical;
    bool m_bNegPosLabel = false;
    double m_step = 0.0;
    double m_pegOffset = 0.0;
    QRect m_area;
    UT_String m_text;
    UT_String m_negLabel;
    UT_String m_posLabel;
    VS_Matrix m_deviceToWorld;
    VS_Matrix m_worldToDevice;
    QFont m_font;
    QFont m_smallFont;
};
