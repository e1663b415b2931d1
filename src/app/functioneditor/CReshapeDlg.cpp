/*
 * Couples a tool button with a menu of ease presets; m_current holds the preset that a plain click
 * reports. A menu choice stores its preset and then reports it. Both routes end in ReshapeClicked,
 * with the Shift state read at that moment. Disabling the current preset can move the selection
 * without any signal.
 */
#include "app/functioneditor/CReshapeDlg.h"

#include "foundation/input/PL_Keyboard.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/resources/RM_GetResource.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace CReshapeDlg_Impl {
constexpr int kButtonSize = 25;
constexpr int kTriangle = 4;

struct Preset
{
    // Stored as the action's data. Ids do not follow menu order (eLinear is 3 but comes second),
    // so entries are looked up by id and not by position.
    int id;
    const char* icon;
    const char* label;
};
// In menu order.
constexpr Preset kPresets[] = {
    {CReshapeDlg::eConstant, "icons/SceneUILib/ease_constant_on.png", "IDS_SUI_CONSTANT"},
    {CReshapeDlg::eLinear, "icons/SceneUILib/ease_linear_on.png", "IDS_SUI_LINEAR"},
    {CReshapeDlg::eEaseInOut, "icons/SceneUILib/ease_on.png", "IDS_SUI_EASE_IN_OUT"},
    {CReshapeDlg::eFastInOut, "icons/SceneUILib/v_ease_on.png", "IDS_SUI_FAST_IN_OUT"},
    {CReshapeDlg::eExtremeEaseInOut, "icons/SceneUILib/x_ease_on.png", "IDS_SUI_EXTREME_EASE_IN_OUT"},
    {CReshapeDlg::eExtremeFastInOut, "icons/SceneUILib/vx_ease_on.png", "IDS_SUI_EXTREME_FAST_IN_OUT"},
    {CReshapeDlg::eSlowAcceleration, "icons/SceneUILib/slow_growth_on.png", "IDS_SUI_SLOW_ACCELERATION"},
    {CReshapeDlg::eSlowDeceleration, "icons/SceneUILib/fast_growth_on.png", "IDS_SUI_SLOW_DECELERATION"},
};

bool ShiftHeld()
{
    return PL_Keyboard::Flags(true).IsShiftPressed();
}
} // namespace CReshapeDlg_Impl

CReshapeDlg::CReshapeDlg(QWidget* editor) : QToolButton(editor), m_menu(new QMenu(this))
{
    using namespace CReshapeDlg_Impl;
    setObjectName(QStringLiteral("reshape"));
    setFixedSize(kButtonSize, kButtonSize);
    setAutoRaise(true);
    const unsigned int colour = QApplication::palette().color(QPalette::Active, QPalette::Button).rgba();
    for (const Preset& preset : kPresets) {
        QAction* action = m_menu->addAction(RM_LoadFadeWhiteIconSet(UT_String(preset.icon), colour),
                                            UT_LoadString(UT_String(preset.label), "SceneUI_Strings").ToQString());
        action->setData(preset.id);
        connect(action, &QAction::triggered, this, [this, id = preset.id] { OnShapeActivated(id); });
    }
    setMenu(m_menu);
    // With DelayedPopup a short click emits clicked, and holding the button down opens the menu.
    setPopupMode(QToolButton::DelayedPopup);
    connect(this, &QToolButton::clicked, this, &CReshapeDlg::OnShapeClicked);
    m_enabled.set();
    // Must follow the loop, since the button's icon is taken from the matching menu action.
    SetReshapeForm(eConstant);
}

QAction* CReshapeDlg::ActionOf(int preset) const
{
    for (QAction* action : m_menu->actions())
        if (action->data().toInt() == preset)
            return action;
    return nullptr;
}

void CReshapeDlg::SetReshapeForm(int preset)
{
    // Stored before the lookup: an id without an action, or one whose icon is null, still becomes
    // current while the button keeps its previous icon.
    m_current = preset;
    if (QAction* action = ActionOf(preset); action != nullptr && !action->icon().isNull())
        setIcon(action->icon());
}

void CReshapeDlg::OnShapeActivated(int preset)
{
    // Set first, so a slot that calls GetReshapeForm during the signal already gets the new
    // preset.
    SetReshapeForm(preset);
    emit ReshapeClicked(preset, CReshapeDlg_Impl::ShiftHeld());
}

void CReshapeDlg::OnShapeClicked()
{
    emit ReshapeClicked(m_current, CReshapeDlg_Impl::ShiftHeld());
}

void CReshapeDlg::EnableReshape(enReshape_t preset, bool enabled)
{
    // The bitset throws for positions outside 0 to 7, so such ids stop here.
    if (preset < 0 || preset >= kPresetCount)
        return;
    m_enabled.set(static_cast<std::size_t>(preset), enabled);
    if (QAction* action = ActionOf(preset))
        action->setEnabled(enabled);
    if (enabled || preset != m_current)
        return;
    // Scans by id, not menu order: when eConstant (0) is current and gets disabled with the rest
    // enabled, eEaseInOut (1) takes over, although eLinear is next in the menu. Enabling eConstant
    // again does not bring it back.
    for (int p = 0; p < kPresetCount; ++p) {
        if (m_enabled.test(static_cast<std::size_t>(p))) {
            SetReshapeForm(p);
            return;
        }
    }
}

void CReshapeDlg::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    // The triangle in the corner tells that the button has a menu.
    QPainter painter(this);
    const QColor dark = palette().color(QPalette::Dark);
    // At 25 pixels, right and bottom are 24, so the corners are (24,24), (20,24) and (24,20).
    const int right = width() - 1;
    const int bottom = height() - 1;
    QPainterPath triangle;
    triangle.moveTo(right, bottom);
    triangle.lineTo(right - CReshapeDlg_Impl::kTriangle, bottom);
    triangle.lineTo(right, bottom - CReshapeDlg_Impl::kTriangle);
    triangle.closeSubpath();
    painter.setPen(dark);
    painter.setBrush(dark);
    painter.drawPath(triangle);
}
