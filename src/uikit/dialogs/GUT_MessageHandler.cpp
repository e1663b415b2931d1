/*
 * Shows messages and questions in modal boxes, blocks until the user answers, and turns the
 * clicked button into the number the caller expects. Ordinary messages take their parent from a
 * shared pointer that ParentScope swaps for its lifetime, suppressible ones take the hooked main
 * window, and the save question has no parent. Each of the three holds a StepAside object from
 * before its box is built until after it is destroyed.
 */
#include "uikit/dialogs/GUT_MessageHandler.h"

#include "foundation/config/config.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/dialogs/AnnoyingMessageBox.h"
#include "uikit/dialogs/GUT_ProgressWnd.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace {

QMessageBox::Icon AlertIcon(UT_MessageHandler::MessageType type)
{
    switch (type) {
    case UT_MessageHandler::kError:
        return QMessageBox::Critical;
    case UT_MessageHandler::kWarning:
        return QMessageBox::Warning;
    case UT_MessageHandler::kInformation:
        return QMessageBox::Information;
    // Any other type gets no icon here, whereas AnnoyingMessageBox falls back to the information
    // icon.
    default:
        return QMessageBox::NoIcon;
    }
}

// An application-modal box with no parent that stays above every floating tool window, like the system's alerts.
void MakeAlert(QMessageBox& box)
{
    box.setWindowTitle(config::GetProductName().ToQString());
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

QPointer<QWidget>& MessageParent()
{
    // The QPointer turns null when the widget is destroyed, so a later message simply has no
    // parent.
    static QPointer<QWidget> s_parent;
    return s_parent;
}

QString GutQString(char16_t const* key)
{
    return UT_LoadString(key, "GUT_Strings").ToQString();
}

} // namespace

GUT_MessageHandler::~GUT_MessageHandler() = default;

// The old parent is saved in the initializer, before the body overwrites it. Scopes can therefore
// nest, provided they end in reverse order.
GUT_MessageHandler::ParentScope::ParentScope(QWidget* parent) : m_previous(MessageParent().data())
{
    MessageParent() = parent;
}

GUT_MessageHandler::ParentScope::~ParentScope()
{
    MessageParent() = m_previous;
}

UT_Hook<QWidget*>& GUT_MessageHandler::MainWindowHook()
{
    static UT_Hook<QWidget*> s_hook;
    return s_hook;
}

int GUT_MessageHandler::HandleMessage(MessageType type, UT_String const& caption, UT_String const& text,
                                      UT_String const& button1, UT_String const& button2, UT_String const& button3)
{
    GUT_ProgressWnd::StepAside const aside;
    QMessageBox box(MessageParent().data());
    MakeAlert(box);
    box.setIcon(AlertIcon(type));
    // Without a caption the text moves up to the main line, so that line is not left blank.
    if (caption.empty()) {
        box.setText(text.ToQString());
    } else {
        box.setText(caption.ToQString());
        box.setInformativeText(text.ToQString());
    }

    // Each title counts only if the one before it is there: "Yes", "" and "Help" give a box with
    // "Yes" alone.
    bool const hasFirst = !button1.empty();
    bool const hasSecond = hasFirst && !button2.empty();
    bool const hasThird = hasSecond && !button3.empty();
    QPushButton* defaultButton =
        hasFirst ? box.addButton(button1.ToQString(), QMessageBox::AcceptRole) : box.addButton(QMessageBox::Ok);
    QPushButton* cancelButton = hasSecond ? box.addButton(button2.ToQString(), QMessageBox::RejectRole) : nullptr;
    QPushButton* otherButton = hasThird ? box.addButton(button3.ToQString(), QMessageBox::ActionRole) : nullptr;
    box.setDefaultButton(defaultButton);
    // With a single button there is no cancel button to name; Qt then lets Escape press that one,
    // and the result is 1.
    if (cancelButton != nullptr) {
        box.setEscapeButton(cancelButton);
    }

    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked != nullptr && clicked == defaultButton) {
        return 1;
    }
    // The null test matters: otherButton is null in a box without a third button, and a null click
    // would otherwise match it and return 2.
    if (clicked != nullptr && clicked == otherButton) {
        return 2;
    }
    return 0;
}

int GUT_MessageHandler::AskSaveChange(bool quitting, UT_String const& documentName, UT_String const& message)
{
    GUT_ProgressWnd::StepAside const aside;
    QMessageBox box;
    MakeAlert(box);
    box.setIcon(QMessageBox::Warning);
    char16_t const* const question = quitting ? u"IDS_GUT_SAVE_CHANGES_QUITTING" : u"IDS_GUT_SAVE_CHANGES_CLOSING";
    box.setText(UT_FormatMessage(UT_LoadString(question, "GUT_Strings"), documentName).ToQString());
    box.setInformativeText(message.empty() ? GutQString(u"IDS_GUT_SAVE_CHANGES_LOST") : message.ToQString());

    QPushButton* save = box.addButton(GutQString(u"IDS_GUT_SAVE"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(GutQString(u"IDS_GUT_DONT_SAVE"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(GutQString(u"IDS_GUT_CANCEL"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    // Escape counts as Cancel, so dismissing the question neither saves nor discards anything.
    box.setEscapeButton(cancel);

    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked != nullptr && clicked == save) {
        return kSaveChanges;
    }
    if (clicked != nullptr && clicked == discard) {
        return kDiscardChanges;
    }
    // Everything except a definite Save or Don't Save ends here and keeps the document open.
    return kCancelClose;
}

int GUT_MessageHandler::HandleAnnoyingMessage(MessageType type, UT_String const& text, bool& doNotShowAgain)
{
    doNotShowAgain = false;
    GUT_ProgressWnd::StepAside const aside;
    // Three empty titles leave just the standard OK button. Deleting the box through the
    // unique_ptr is compatible with its having a parent, since a Qt child removes itself from its
    // parent when destroyed.
    std::unique_ptr<AnnoyingMessageBox> box(AnnoyingMessageBox::Create(
        type, config::GetProductName(), text, UT_String(), UT_String(), UT_String(), MainWindowHook().Get()));
    box->exec();
    // The tick is read however the box was closed, so it can be set even when the result is 0.
    doNotShowAgain = box->CheckBox()->checkState() != Qt::Unchecked;
    return box->Answer() == 1 ? 1 : 0;
}
