/*
 * Places two buttons side by side at fixed positions, without a layout, and passes their clicks on
 * as its own signals. The button texts are loaded from the string table once, at construction.
 */
#include "uikit/widgets/UI_OKCancelButtons.h"

#include "foundation/strings/UT_LoadString.h"

#include <QPushButton>

namespace {

constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 28;

} // namespace

UI_OKCancelButtons::UI_OKCancelButtons(QWidget* parent, char const* name)
    : QWidget(parent), m_ok(new QPushButton(this)), m_cancel(new QPushButton(this))
{
    setObjectName(QString::fromUtf8(name ? name : ""));
    setFixedSize(2 * kButtonWidth, kButtonHeight);

    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setText(UT_LoadString(u"IDS_BTNCANCEL_TEXT", "UI_Strings").ToQString());
    m_cancel->setGeometry(0, 0, kButtonWidth, kButtonHeight);
    // An auto-default button becomes the default when it gets the focus; switching this off for
    // Cancel leaves that role with OK.
    m_cancel->setAutoDefault(false);

    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setText(UT_LoadString(u"IDS_BTNOK_TEXT", "UI_Strings").ToQString());
    m_ok->setGeometry(kButtonWidth, 0, kButtonWidth, kButtonHeight);
    SetOKDefault(true);

    // OK is created first, so without this call Tab would visit it before Cancel, against the
    // left-to-right order.
    setTabOrder(m_cancel, m_ok);
    connect(m_ok, &QPushButton::clicked, this, &UI_OKCancelButtons::onClickedOK);
    connect(m_cancel, &QPushButton::clicked, this, &UI_OKCancelButtons::onClickedCancel);
}

void UI_OKCancelButtons::SetOKDefault(bool isDefault)
{
    m_ok->setDefault(isDefault);
    m_ok->setAutoDefault(isDefault);
}

void UI_OKCancelButtons::setPaletteBackgroundColor(QColor const& color)
{
    for (QWidget* widget :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(m_ok), static_cast<QWidget*>(m_cancel)}) {
        QPalette palette = widget->palette();
        // Each widget is coloured through its own background role, since a push button's differs
        // from a plain widget's. Working on a copy of its palette keeps its other colours.
        palette.setColor(widget->backgroundRole(), color);
        widget->setPalette(palette);
    }
}

void UI_OKCancelButtons::EnableBtnOK(bool enable)
{
    m_ok->setEnabled(enable);
}

void UI_OKCancelButtons::EnableBtnCancel(bool enable)
{
    m_cancel->setEnabled(enable);
}

void UI_OKCancelButtons::onClickedOK()
{
    emit clickedOK();
}

void UI_OKCancelButtons::onClickedCancel()
{
    emit clickedCancel();
}
