/*
 * Answers for a widget by forwarding to the installed access, which is looked up anew on each
 * call, so handles made before the installation work after it.
 */
#include "graphics/platform/PL_Window.h"

#include "graphics/platform/PL_WidgetAccess.h"

#include <QCursor>
#include <QPoint>
#include <QSize>

namespace {

PL_WidgetAccess* AccessFor(QWidget const* widget)
{
    return widget ? PL_WidgetAccess::GetInstance() : nullptr;
}

} // namespace

void PL_Window::GetClientRect(UT_Rect& rect) const
{
    if (PL_WidgetAccess const* access = AccessFor(m_widget)) {
        QSize const size = access->GetSize(m_widget);
        // Corners are inclusive: a 100 by 50 widget gives (0, 0) - (99, 49).
        rect = UT_Rect(0, 0, size.width() - 1, size.height() - 1);
    }
}

void PL_Window::Invalidate() const
{
    if (PL_WidgetAccess* access = AccessFor(m_widget))
        access->Update(m_widget);
}

UT_Point PL_Window::GetMouseLocation() const
{
    PL_WidgetAccess const* access = AccessFor(m_widget);
    if (!access)
        return UT_Point(0, 0);
    QPoint const local = access->MapFromGlobal(m_widget, QCursor::pos());
    return UT_Point(local.x(), local.y());
}
