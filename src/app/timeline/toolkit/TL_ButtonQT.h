#pragma once

#include "app/timeline/toolkit/TL_ButtonImplementation.h"

#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>

class QWidget;

// A push button of a drawing window. Until the window's widget is made it only stores what it is told.
class TL_ButtonQT : public QObject, public TL_ButtonImplementation
{
    Q_OBJECT

public:
    TL_ButtonQT() = default;

    // The push button is one pixel wider and higher than asked.
    void SetSize(int width, int height) override;
    void SetPosition(int x, int y) override;
    void SetName(const UT_String& name) override;
    bool IsPushed() const override;
    void Activate(bool enabled) override;
    // Makes the push button as a child of the drawing widget and applies what was stored; the index plays no part.
    virtual void CreateQTVisualControl(QWidget* parent, int index);

    QPushButton* GetPushButton() const { return m_button; }

protected slots:
    void onClicked();

private:
    QPointer<QPushButton> m_button;
    QString m_name;
    bool m_enabled = true;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
};
