/*
 * Asks the user for one string, integer or float in a small modal dialog with a labelled field and
 * Cancel and OK buttons. Each public function passes its current value as text through Ask, which
 * builds and runs the dialog, then converts the answer back. The caller's value changes only after
 * OK; on cancel the function returns false and leaves it alone. Numbers are also forced into the
 * validator's range after the dialog has closed.
 */
#include "uikit/dialogs/GUT_ModalDialogs.h"

#include "foundation/strings/UT_LoadString.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

namespace {

QPushButton* AddDialogButton(QDialog& dialog, QHBoxLayout& row, char16_t const* text, char const* name, bool isDefault)
{
    auto* button = new QPushButton(UT_LoadString(text, nullptr).ToQString(), &dialog);
    button->setObjectName(QString::fromLatin1(name));
    button->setDefault(isDefault);
    // Push buttons in a QDialog are auto-default unless told otherwise, so without this Cancel
    // could take over the Enter key when it has the focus.
    button->setAutoDefault(isDefault);
    row.addWidget(button);
    return button;
}

std::unique_ptr<QDialog> BuildDialog(QWidget* parent, UT_String const& caption, UT_String const& label,
                                     QString const& initial, QValidator* validator)
{
    // CustomizeWindowHint drops the standard title bar buttons and the other hints restore only
    // the title and the system menu.
    auto dialog = std::make_unique<QDialog>(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                        Qt::WindowSystemMenuHint);
    dialog->setModal(true);
    dialog->setWindowTitle(caption.ToQString());

    auto* layout = new QVBoxLayout(dialog.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addSpacing(12);

    auto* valueRow = new QHBoxLayout();
    valueRow->addSpacing(12);
    valueRow->addWidget(new QLabel(label.ToQString(), dialog.get()));
    valueRow->addSpacing(10);
    auto* edit = new QLineEdit(initial, dialog.get());
    // Ask finds the field again by this name; the two strings must stay the same.
    edit->setObjectName(QStringLiteral("value"));
    edit->setMinimumWidth(128);
    if (validator != nullptr) {
        // The field does not take ownership: the validator stays the caller's and must outlive the
        // dialog.
        edit->setValidator(validator);
    }
    valueRow->addWidget(edit);
    valueRow->addSpacing(12);
    layout->addLayout(valueRow);
    layout->addSpacing(15);

    auto* buttonRow = new QHBoxLayout();
    buttonRow->addStretch();
    QPushButton* cancel = AddDialogButton(*dialog, *buttonRow, u"Cancel", "cancel", false);
    buttonRow->addSpacing(10);
    QPushButton* ok = AddDialogButton(*dialog, *buttonRow, u"OK", "default", true);
    layout->addLayout(buttonRow);

    QObject::connect(cancel, &QPushButton::clicked, dialog.get(), &QDialog::reject);
    // OK accepts directly, without asking the validator, so unfinished text such as an empty field
    // can still come back. The number functions clamp for that reason.
    QObject::connect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);
    return dialog;
}

// The text of the field when the dialog was accepted, nothing when it was not.
std::optional<QString> Ask(QWidget* parent, UT_String const& caption, UT_String const& label, QString const& initial,
                           QValidator* validator)
{
    std::unique_ptr<QDialog> dialog = BuildDialog(parent, caption, label, initial, validator);
    if (dialog->exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The text is copied out here, before the dialog and its field are destroyed on return.
    return dialog->findChild<QLineEdit*>(QStringLiteral("value"))->text();
}

// Integers: text that is not a number reads as 0; the result is kept inside the validator's range.
template <class Integer>
bool AskForInteger(QWidget* parent, UT_String const& caption, UT_String const& label, Integer& value,
                   QValidator* validator)
{
    std::optional<QString> const text = Ask(parent, caption, label, QString::number(value), validator);
    if (!text) {
        return false;
    }
    // Text that cannot be read, or that overflows a long, gives 0, which the range then corrects:
    // an empty field with a range of 5 to 10 yields 5.
    long number = text->toLong(nullptr, 10);
    if (auto* range = qobject_cast<QIntValidator*>(validator)) {
        // std::clamp needs its upper bound not to be below the lower one. For a range with bottom
        // 10 and top 3 the max makes both bounds 10.
        number = std::clamp<long>(number, range->bottom(), std::max(range->bottom(), range->top()));
    }
    // Matters for int where long is wider: with no validator, 3000000000 becomes 2147483647
    // instead of being cut off by the cast.
    value = static_cast<Integer>(
        std::clamp<long>(number, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
    return true;
}

} // namespace

bool GUT_ModalDialogs::AskForOneString(QWidget* parent, UT_String const& caption, UT_String const& label,
                                       UT_String& value, QValidator* validator)
{
    std::optional<QString> const text = Ask(parent, caption, label, value.ToQString(), validator);
    if (!text) {
        return false;
    }
    // The string is taken as typed; unlike the numbers, it is not checked against the validator
    // again.
    value = UT_String(*text);
    return true;
}

bool GUT_ModalDialogs::AskForOneNumber(QWidget* parent, UT_String const& caption, UT_String const& label, long& value,
                                       QValidator* validator)
{
    return AskForInteger(parent, caption, label, value, validator);
}

bool GUT_ModalDialogs::AskForOneNumber(QWidget* parent, UT_String const& caption, UT_String const& label, int& value,
                                       QValidator* validator)
{
    return AskForInteger(parent, caption, label, value, validator);
}

bool GUT_ModalDialogs::AskForOneNumber(QWidget* parent, UT_String const& caption, UT_String const& label, float& value,
                                       QValidator* validator)
{
    std::optional<QString> const text =
        Ask(parent, caption, label, QString::number(static_cast<double>(value), 'g', 6), validator);
    if (!text) {
        return false;
    }
    float number = text->toFloat();
    // Only a QDoubleValidator supplies limits here; with none, or another kind, the number is
    // stored as read, and unreadable text as 0.
    if (auto* range = qobject_cast<QDoubleValidator*>(validator)) {
        double const bottom = range->bottom();
        double const top = std::max(bottom, range->top());
        number = static_cast<float>(std::clamp(static_cast<double>(number), bottom, top));
    }
    value = number;
    return true;
}
