#include "uikit/widgets/UI_QtKeyboardStateProvider.h"

#include "foundation/input/PL_Keyboard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

namespace {

// Follows the space bar through every key event the application delivers. A release can be lost while another
// application has the keyboard, so leaving the application counts as letting go.
class SpaceBarTracker : public QObject
{
public:
    SpaceBarTracker(UI_QtKeyboardStateProvider& provider, QObject* parent) : QObject(parent), m_provider(provider) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto const* key = static_cast<QKeyEvent const*>(event);
            if (key->key() == Qt::Key_Space && !key->isAutoRepeat())
                m_provider.SetSpaceHeld(event->type() == QEvent::KeyPress);
            break;
        }
        case QEvent::ApplicationDeactivate:
            m_provider.SetSpaceHeld(false);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    UI_QtKeyboardStateProvider& m_provider;
};

} // namespace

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

void UI_QtKeyboardStateProvider::TrackKeys(QCoreApplication& application)
{
    if (m_tracker)
        return;
    // The application owns the tracker, so it goes with it if it goes first.
    m_tracker = new SpaceBarTracker(*this, &application);
    application.installEventFilter(m_tracker);
}
