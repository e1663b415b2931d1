#pragma once

#include "app/timeline/toolkit/TL_ScrollBarImplementation.h"

#include <QObject>
#include <QPointer>
#include <QScrollBar>

class QWidget;

// A scroll bar of a drawing window. Until the window's widget is made it stores what it can; the page step (bar
// size) exists only on the Qt bar.
class TL_ScrollBarQT : public QObject, public TL_ScrollBarImplementation
{
    Q_OBJECT

public:
    TL_ScrollBarQT() = default;

    void SetSize(int width, int height) override;
    void SetPosition(int x, int y) override;
    // Applied when the bar is made.
    void SetOrientation(Orientation orientation) override;
    void SetRange(int range) override;
    int GetScrollPosition() override;
    void SetBarSize(int size) override;
    void SetScrollPosition(int position) override;
    void SetScrollIncrement(int increment) override;
    int GetOrientedWidth() override;
    // Makes the Qt bar as a child of the drawing widget and applies what was stored; the index plays no part.
    virtual void CreateQTVisualControl(QWidget* parent, int index);

    int GetRange() const { return m_range; }
    // 1 before the Qt bar exists.
    int GetBarSize() const;
    int GetScrollIncrement() const { return m_increment; }
    int GetOrientation() const { return m_orientation; }
    // Lines (byLine) or pages; forward for steps above 0, backward below.
    void scrollWidget(int steps, bool byLine);
    QScrollBar* GetQScrollBar() const { return m_bar; }

public slots:
    void onValueChanged(int value);

private:
    void ApplyMaximum();

    QPointer<QScrollBar> m_bar;
    int m_orientation = 0;
    int m_range = 0;
    int m_increment = 1;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
};
