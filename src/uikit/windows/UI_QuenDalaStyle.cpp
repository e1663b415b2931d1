#include "uikit/windows/UI_QuenDalaStyle.h"

#include <QCheckBox>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionToolButton>

QSize UI_QuenDalaStyle::s_checkBoxSizeHint(0, 0);

UI_QuenDalaStyle::UI_QuenDalaStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void UI_QuenDalaStyle::drawControl(ControlElement element, QStyleOption const* option, QPainter* painter,
                                   QWidget const* widget) const
{
    if (element == CE_ToolButtonLabel) {
        DrawToolButtonLabel(option, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void UI_QuenDalaStyle::drawComplexControl(ComplexControl control, QStyleOptionComplex const* option, QPainter* painter,
                                          QWidget const* widget) const
{
    if (control != CC_ToolButton) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // No bevel, frame or menu arrow: the label alone, where the base style would have put it.
    auto const* toolButton = qstyleoption_cast<QStyleOptionToolButton const*>(option);
    if (!toolButton)
        return;
    QStyleOptionToolButton label = *toolButton;
    int const frameWidth = proxy()->pixelMetric(PM_DefaultFrameWidth, option, widget);
    label.rect = proxy()
                     ->subControlRect(CC_ToolButton, toolButton, SC_ToolButton, widget)
                     .adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
    proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);
}

void UI_QuenDalaStyle::DrawToolButtonLabel(QStyleOption const* option, QPainter* painter, QWidget const* widget) const
{
    auto const* button = qstyleoption_cast<QStyleOptionToolButton const*>(option);
    if (!button) {
        QProxyStyle::drawControl(CE_ToolButtonLabel, option, painter, widget);
        return;
    }
    QRect rect = button->rect;
    bool const down = button->state & State_Sunken;
    bool const on = button->state & State_On;
    bool const enabled = button->state & State_Enabled;
    if (down || on) {
        rect.translate(proxy()->pixelMetric(PM_ButtonShiftHorizontal, option, widget),
                       proxy()->pixelMetric(PM_ButtonShiftVertical, option, widget));
    }

    if (button->features & QStyleOptionToolButton::Arrow) {
        QStyleOptionToolButton arrow = *button;
        arrow.rect = rect;
        PrimitiveElement element = PE_IndicatorArrowDown;
        switch (button->arrowType) {
        case Qt::UpArrow:
            element = PE_IndicatorArrowUp;
            break;
        case Qt::LeftArrow:
            element = PE_IndicatorArrowLeft;
            break;
        case Qt::RightArrow:
            element = PE_IndicatorArrowRight;
            break;
        default:
            break;
        }
        proxy()->drawPrimitive(element, &arrow, painter, widget);
        return;
    }

    // The text takes the button's foreground colour, from the disabled group when the button is off.
    QPalette palette = button->palette;
    QPalette::ColorRole const foreground = widget ? widget->foregroundRole() : QPalette::ButtonText;
    palette.setColor(QPalette::WindowText, palette.color(enabled ? QPalette::Active : QPalette::Disabled, foreground));
    int const mnemonic = Qt::TextShowMnemonic;

    bool const usesTextLabel = button->toolButtonStyle == Qt::ToolButtonTextUnderIcon ||
                               button->toolButtonStyle == Qt::ToolButtonTextBesideIcon;
    if ((button->icon.isNull() || button->toolButtonStyle == Qt::ToolButtonTextOnly) && !button->text.isEmpty() &&
        !usesTextLabel) {
        proxy()->drawItemText(painter, rect, Qt::AlignCenter | mnemonic, palette, enabled, button->text,
                              QPalette::WindowText);
        return;
    }

    QIcon::Mode mode = QIcon::Normal;
    if (!enabled || (widget && !widget->isEnabled()))
        mode = QIcon::Disabled;
    else if (down)
        mode = QIcon::Active;
    QPixmap const pixmap =
        button->icon.pixmap(button->iconSize, painter->device() ? painter->device()->devicePixelRatioF() : 1.0, mode,
                            on ? QIcon::On : QIcon::Off);

    if (!usesTextLabel) {
        proxy()->drawItemPixmap(painter, rect, Qt::AlignCenter, pixmap);
        return;
    }
    painter->setFont(button->font);
    QRect iconRect = rect;
    QRect textRect = rect;
    if (button->toolButtonStyle == Qt::ToolButtonTextUnderIcon) {
        int const fontHeight = painter->fontMetrics().height();
        iconRect.adjust(0, 1, 0, -fontHeight - 3);
        textRect.adjust(0, iconRect.bottom(), 0, -3);
        proxy()->drawItemPixmap(painter, iconRect, Qt::AlignCenter, pixmap);
        proxy()->drawItemText(painter, textRect, Qt::AlignCenter | mnemonic, palette, enabled, button->text,
                              QPalette::WindowText);
    } else {
        iconRect.setWidth(qRound(pixmap.deviceIndependentSize().width()) + 8);
        textRect.adjust(iconRect.right(), 0, 0, 0);
        proxy()->drawItemPixmap(painter, iconRect, Qt::AlignCenter, pixmap);
        proxy()->drawItemText(painter, textRect, Qt::AlignLeft | Qt::AlignVCenter | mnemonic, palette, enabled,
                              button->text, QPalette::WindowText);
    }
}

QSize UI_QuenDalaStyle::CheckBoxSizeHint()
{
    if (s_checkBoxSizeHint == QSize(0, 0)) {
        QCheckBox const checkBox;
        s_checkBoxSizeHint = checkBox.sizeHint();
    }
    return s_checkBoxSizeHint;
}
