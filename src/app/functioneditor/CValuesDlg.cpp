/*
 * Lays out six number fields under three headings and reports a changed number through
 * ValuesChanged. SetField fills a field and records the same value in m_stored; Return goes
 * through Accept, loss of focus goes through LostFocus by way of the event filter, and both update
 * m_stored before they emit. Escape writes m_stored back into all the fields without emitting. The
 * fields, their places and the handler tables are indexed by enFields_t, so their order has to
 * agree.
 */
#include "app/functioneditor/CValuesDlg.h"

#include "app/functioneditor/SUI_FECommon.h"

#include "foundation/strings/UT_LoadString.h"
#include "uikit/resources/RM_GetResource.h"

#include <QDoubleValidator>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace CValuesDlg_Impl {
constexpr int kFieldWidth = 80;
constexpr char kStrings[] = "SceneUI_Strings";

struct FieldPlace
{
    int row, column;
    char const* icon;
};
// Each field with the icon in the column before it.
constexpr FieldPlace kPlaces[CValuesDlg::kFieldCount] = {
    {1, 1, "icons/SceneUILib/x_axis.png"}, {2, 1, "icons/SceneUILib/y_axis.png"}, {1, 3, "icons/SceneUILib/dist.png"},
    {2, 3, "icons/SceneUILib/angle.png"},  {1, 5, "icons/SceneUILib/dist.png"},   {2, 5, "icons/SceneUILib/angle.png"},
};

QLabel* Header(QWidget* parent, char const* key)
{
    auto* label = new QLabel(UT_LoadString(UT_String(key), kStrings).ToQString(), parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace CValuesDlg_Impl

using namespace CValuesDlg_Impl;

CValuesDlg::CValuesDlg(QWidget* editor) : QWidget(editor), m_pEditor(editor)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int column : {0, 2, 4}) {
        grid->setColumnMinimumWidth(column, 20);
    }
    // Each heading spans two columns, the icon column and the field column beside it: 0-1, 2-3 and
    // 4-5.
    grid->addWidget(Header(this, "IDS_SUI_VALUESDLG_FUNCTION_VALUES"), 0, 0, 1, 2);
    grid->addWidget(Header(this, "IDS_SUI_VALUESDLG_LEFT"), 0, 2, 1, 2);
    grid->addWidget(Header(this, "IDS_SUI_VALUESDLG_RIGHT"), 0, 4, 1, 2);

    using Slot = void (CValuesDlg::*)();
    Slot const onReturn[kFieldCount] = {&CValuesDlg::OnFrameReturnPressed, &CValuesDlg::OnValueReturnPressed,
                                        &CValuesDlg::OnDist1ReturnPressed, &CValuesDlg::OnAngle1ReturnPressed,
                                        &CValuesDlg::OnDist2ReturnPressed, &CValuesDlg::OnAngle2ReturnPressed};
    for (int f = 0; f < kFieldCount; ++f) {
        auto* icon = new QLabel(this);
        icon->setPixmap(QPixmap::fromImage(RM_LoadImage(UT_String(kPlaces[f].icon))));
        icon->setAlignment(Qt::AlignCenter);
        grid->addWidget(icon, kPlaces[f].row, kPlaces[f].column - 1);
        auto* edit = new QLineEdit(this);
        edit->setFixedWidth(kFieldWidth);
        // With a validator set, returnPressed fires only for text it accepts, so Return on "---"
        // does not reach Accept. setText is not held to the validator, which lets SetField show
        // "---".
        edit->setValidator(new QDoubleValidator(edit));
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::returnPressed, this, onReturn[f]);
        grid->addWidget(edit, kPlaces[f].row, kPlaces[f].column);
        m_fields[f] = edit;
    }
}

void CValuesDlg::SetField(enFields_t field, double value, bool undefined)
{
    if (QLineEdit* edit = GetLineEdit(field)) {
        edit->setText(SUI_FECommon::FieldText(value, undefined));
        m_stored[field] = {value, undefined};
    }
}

bool CValuesDlg::ReadNumber(enFields_t field, double& value) const
{
    return SUI_FECommon::ReadFieldNumber(GetLineEdit(field), value);
}

double CValuesDlg::GetField(enFields_t field) const
{
    double value = 0.0;
    return ReadNumber(field, value) ? value : 0.0;
}

QLineEdit* CValuesDlg::GetLineEdit(enFields_t field) const
{
    // The enum is a plain int underneath, so a cast value may lie outside 0 to 5; the null
    // returned then makes SetField and EnableField do nothing.
    return field >= 0 && field < kFieldCount ? m_fields[field] : nullptr;
}

void CValuesDlg::EnableField(enFields_t field, bool enabled)
{
    if (QLineEdit* edit = GetLineEdit(field)) {
        edit->setEnabled(enabled);
    }
}

void CValuesDlg::EnableBezierFields(bool enabled)
{
    for (enFields_t f : {FIELD_DIST1, FIELD_ANGLE1, FIELD_DIST2, FIELD_ANGLE2}) {
        EnableField(f, enabled);
    }
}

void CValuesDlg::AdjustEditBoxSelection(QLineEdit* edit, bool select)
{
    if (edit == nullptr) {
        return;
    }
    if (select) {
        edit->selectAll();
    } else {
        edit->deselect();
        // Moving the cursor to the start scrolls a text longer than the field back to its first
        // digits.
        edit->setCursorPosition(0);
    }
}

void CValuesDlg::Accept(enFields_t field)
{
    double const v = GetField(field);
    // Stored before the signal goes out, so that a SetField call made by a receiver is not
    // overwritten afterwards. It also keeps the following loss of focus quiet: after Return on
    // 12.5 the store holds 12.5, and unless a receiver changes that, LostFocus reads 12.5 and
    // emits nothing.
    m_stored[field] = {v, false};
    emit ValuesChanged(field, v);
    AdjustEditBoxSelection(GetLineEdit(field), true);
}

void CValuesDlg::LostFocus(enFields_t field)
{
    // A field left showing "---" or no number keeps the key as it is: reading it as 0 would overwrite the key.
    double v = 0.0;
    if (ReadNumber(field, v) && v != m_stored[field].value) {
        m_stored[field] = {v, false};
        emit ValuesChanged(field, v);
    }
    AdjustEditBoxSelection(GetLineEdit(field), false);
}

bool CValuesDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        using Slot = void (CValuesDlg::*)();
        static Slot const onLost[kFieldCount] = {&CValuesDlg::OnFrameLostFocus, &CValuesDlg::OnValueLostFocus,
                                                 &CValuesDlg::OnDist1LostFocus, &CValuesDlg::OnAngle1LostFocus,
                                                 &CValuesDlg::OnDist2LostFocus, &CValuesDlg::OnAngle2LostFocus};
        for (int f = 0; f < kFieldCount; ++f) {
            if (watched == m_fields[f]) {
                (this->*onLost[f])();
            }
        }
    }
    // The base filter returns false, which lets the event go on to the field, whose own focus
    // handling has to run as well.
    return QWidget::eventFilter(watched, event);
}

void CValuesDlg::keyPressEvent(QKeyEvent* event)
{
    // QLineEdit leaves Escape unhandled, so it arrives here from the focused field. Other keys are
    // passed on to the parent; Escape stays accepted and goes no further.
    if (event->key() != Qt::Key_Escape) {
        event->ignore();
        return;
    }
    for (int f = 0; f < kFieldCount; ++f) {
        SetField(static_cast<enFields_t>(f), m_stored[f].value, m_stored[f].undefined);
    }
}
