/*
 * Turns a double click into the doubleclicked signal without passing the event on to QLabel.
 */
#include "uikit/widgets/UI_InteractiveLabel.h"

UI_InteractiveLabel::UI_InteractiveLabel(QWidget* parent, char const* name, Qt::WindowFlags flags)
    : QLabel(parent, flags)
{
    setObjectName(QString::fromUtf8(name ? name : ""));
}

void UI_InteractiveLabel::mouseDoubleClickEvent(QMouseEvent*)
{
    emit doubleclicked();
}
