/*
 * Shows two number fields, frame and value, and reports the user's edits through one signal,
 * ValuesChanged. Text set by the editor goes through SetField, which also records it in m_shown.
 * Return and loss of focus read the text back, update m_shown and emit. Escape rewrites both
 * fields from m_shown without emitting.
 */
#include "app/functioneditor/C1DValuesDlg.h"

#include "app/functioneditor/SUI_FECommon.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/resources/RM_GetResource.h"

#include <QDoubleValidator>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace C1DValuesDlg_Impl {
constexpr int kFieldWidth = 80;
constexpr int kIconColumnWidth = 20;
constexpr const char* kIcons[C1DValuesDlg::kFieldCount] = {"icons/SceneUILib/x_axis.png",
                                                           "icons/SceneUILib/y_axis.png"};
} // namespace C1DValuesDlg_Impl

C1DValuesDlg::C1DValuesDlg(QWidget* editor) : QWidget(editor)
{
    using namespace C1DValuesDlg_Impl;
    setObjectName(QStringLiteral("values1D"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnMinimumWidth(0, kIconColumnWidth);
    auto* title = new QLabel(
        UT_LoadString(UT_String("IDS_SUI_1DVALUESDLG_FUNCTION_VALUES"), "SceneUI_Strings").ToQString(), this);
    title->setAlignment(Qt::AlignCenter);
    grid->addWidget(title, 0, 0, 1, 2);
    const unsigned int background = palette().color(backgroundRole()).rgba();
    for (int f = 0; f < kFieldCount; ++f) {
        auto* icon = new QLabel(this);
        icon->setPixmap(QPixmap::fromImage(RM_LoadFadeWhiteImage(UT_String(kIcons[f]), RM_FadeNormal, background)));
        icon->setAlignment(Qt::AlignCenter);
        grid->addWidget(icon, f + 1, 0);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(f == FIELD_FRAME ? QStringLiteral("frame1D") : QStringLiteral("value1D"));
        edit->setFixedWidth(kFieldWidth);
        // With a validator set, QLineEdit emits returnPressed only for acceptable input, so Return
        // on "---" or on an empty field does not reach Accept. Setting text from code is not
        // checked, which is how "---" can be shown.
        edit->setValidator(new QDoubleValidator(edit));
        edit->installEventFilter(this);
        grid->addWidget(edit, f + 1, 1);
        m_fields[f] = edit;
    }
    connect(m_fields[FIELD_FRAME], &QLineEdit::returnPressed, this, &C1DValuesDlg::OnFrameReturnPressed);
    connect(m_fields[FIELD_VALUE], &QLineEdit::returnPressed, this, &C1DValuesDlg::OnValueReturnPressed);
}

void C1DValuesDlg::SetField(enFields_t field, double value, bool blank)
{
    if (QLineEdit* edit = GetLineEdit(field)) {
        edit->setText(SUI_FECommon::FieldText(value, blank));
        m_shown[field] = {value, blank};
    }
}

bool C1DValuesDlg::ReadNumber(enFields_t field, double& value) const
{
    return SUI_FECommon::ReadFieldNumber(GetLineEdit(field), value);
}

double C1DValuesDlg::GetField(enFields_t field) const
{
    double value = 0.0;
    return ReadNumber(field, value) ? value : 0.0;
}

void C1DValuesDlg::EnableField(enFields_t field, bool enabled)
{
    if (QLineEdit* edit = GetLineEdit(field))
        edit->setEnabled(enabled);
}

QLineEdit* C1DValuesDlg::GetLineEdit(enFields_t field) const
{
    // An index outside the two fields gives null, which SetField and EnableField test before they
    // use it.
    return field >= 0 && field < kFieldCount ? m_fields[field] : nullptr;
}

void C1DValuesDlg::Accept(enFields_t field)
{
    const double value = GetField(field);
    // Recorded before the signal, so that the loss of focus that may follow Return finds the same
    // value and does not emit a second time. Unlike LostFocus, Return emits even when the value is
    // unchanged.
    m_shown[field] = {value, false};
    emit ValuesChanged(field, value);
}

void C1DValuesDlg::LostFocus(enFields_t field)
{
    // A field left showing "---" or no number keeps the key where it is rather than moving it to 0.
    double value = 0.0;
    // Leaving a field emits only when its text is a number other than the recorded one: with 12
    // recorded, "12" stays silent and "15" emits 15.
    if (ReadNumber(field, value) && value != m_shown[field].value) {
        m_shown[field] = {value, false};
        emit ValuesChanged(field, value);
    }
}

bool C1DValuesDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_fields[FIELD_FRAME])
            OnFrameLostFocus();
        else if (watched == m_fields[FIELD_VALUE])
            OnValueLostFocus();
    }
    // The filter only watches: the event goes on, so the line edit still does its own focus
    // handling.
    return QWidget::eventFilter(watched, event);
}

void C1DValuesDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        // Keys other than Escape are passed on to the parent widget.
        event->ignore();
        return;
    }
    for (int f = 0; f < kFieldCount; ++f)
        SetField(static_cast<enFields_t>(f), m_shown[f].value, m_shown[f].blank);
}
