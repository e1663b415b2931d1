/*
 * Mirrors a button's settings in members and in a QPushButton once there is one. Setters store
 * first, so CreateQTVisualControl can apply everything set earlier, and clicks go to the listeners
 * of the visual control.
 */
#include "app/timeline/toolkit/TL_ButtonQT.h"

#include "app/timeline/toolkit/TL_VisualControl.h"

#include <QPushButton>

void TL_ButtonQT::SetSize(int width, int height)
{
    // The extra pixel is part of the stored size: a request for 20 by 10 gives 21 by 11, and
    // CreateQTVisualControl must not add it again.
    m_width = width + 1;
    m_height = height + 1;
    if (m_button)
        m_button->resize(m_width, m_height);
}

void TL_ButtonQT::SetPosition(int x, int y)
{
    m_x = x;
    m_y = y;
    if (m_button)
        m_button->move(x, y);
}

void TL_ButtonQT::SetName(const UT_String& name)
{
    m_name = name.ToQString();
    if (m_button)
        m_button->setText(m_name);
}

bool TL_ButtonQT::IsPushed() const
{
    return m_button && m_button->isDown();
}

void TL_ButtonQT::Activate(bool enabled)
{
    m_enabled = enabled;
    if (m_button)
        m_button->setEnabled(enabled);
}

void TL_ButtonQT::CreateQTVisualControl(QWidget* parent, int)
{
    m_button = new QPushButton(parent);
    m_button->setObjectName(m_name);
    m_button->move(m_x, m_y);
    m_button->resize(m_width, m_height);
    m_button->setText(m_name);
    m_button->setFlat(true);
    Activate(m_enabled);
    connect(m_button.data(), &QPushButton::clicked, this, &TL_ButtonQT::onClicked);
}

void TL_ButtonQT::onClicked()
{
    // A click is dropped when no visual control is attached.
    if (TL_VisualControl* button = GetVisualControl())
        button->NotifyListeners(TL_Notifier::kChanged);
}
