#include "uikit/widgets/UI_QtKeyboardStateProvider.h"

#include "foundation/input/PL_Keyboard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

namespace {

// Follows the space bar through every key event the application delivers.
class SpaceBarTracker : public QObject
{
public:
    SpaceBarTracker(UI_QtKeyboardStateProvider& provider, QObject* parent) : QObject(parent), m_provider(provider) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        m_provider.FollowEvent(*event);
        return QObject::eventFilter(watched, event);
    }

private:
    UI_QtKeyboardStateProvider& m_provider;
};

} // namespace

UI_QtKeyboardStateProvider& UI_QtKeyboardStateProvider::GetInstance()
{
    static UI_QtKeyboardStateProvider s_provider;
    return s_provider;
}

UI_QtKeyboardStateProvider::~UI_QtKeyboardStateProvider()
{
    delete m_tracker.data();
}

Qt::KeyboardModifiers UI_QtKeyboardStateProvider::GetHeldModifiers() const
{
    return QGuiApplication::instance() ? QGuiApplication::queryKeyboardModifiers() : Qt::NoModifier;
}

bool UI_QtKeyboardStateProvider::IsKeyHeld(uint16_t virtualKeyCode) const
{
    return virtualKeyCode == PL_Keyboard::s_spaceBarKeyCode && m_spaceHeld;
}

void UI_QtKeyboardStateProvider::FollowEvent(QEvent const& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto const& key = static_cast<QKeyEvent const&>(event);
        if (key.key() == Qt::Key_Space && !key.isAutoRepeat())
            m_spaceHeld = event.type() == QEvent::KeyPress;
        break;
    }
    // A release can be lost while another application has the keyboard: leaving the application lets go.
    case QEvent::ApplicationDeactivate:
        m_spaceHeld = false;
        break;
    default:
        break;
    }
}

void UI_QtKeyboardStateProvider::TrackKeys(QCoreApplication& application)
{
    if (m_tracker)
        return;
    // The application owns the tracker, so it goes with it if it goes first.
    m_tracker = new SpaceBarTracker(*this, &application);
    application.installEventFilter(m_tracker);
}
