/*
 * Loads a dialog from a form file and runs it, routing every way of closing it through the virtual
 * Accept and Reject. LoadDialog resolves the resource path, has Build take the controller's own
 * connections out of the form's XML before the widgets are made, makes those connections itself,
 * and only then replaces the dialog held. Exec depends on m_result, which Accept and Reject set,
 * to know whether one of them already ran. The dialog is held through a QPointer, so methods check
 * it for null.
 */
#include "uikit/dialogs/UI_DialogController.h"

#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/resources/RM_GetResource.h"
#include "uikit/widgets/UI_OKCancelButtons.h"
#include "uikit/widgets/UI_WidgetFactory.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDomDocument>
#include <QFile>
#include <QLineEdit>
#include <QMetaObject>

#include <memory>
#include <stdexcept>

namespace {

[[noreturn]] void ThrowFormNotLoaded(QString const& formName)
{
    UT_String const text =
        UT_FormatMessage(UT_LoadString(u"IDS_GUT_FORM_NOT_LOADED", "GUT_Strings"), UT_String(formName));
    throw std::runtime_error(text.utf8());
}

// Gives a null element when the child is missing. Qt answers calls on a null element with empty
// results, so a form without a connections section simply yields no connections.
QDomElement FirstChild(QDomElement const& parent, char const* tag)
{
    return parent.firstChildElement(QString::fromLatin1(tag));
}

QString ChildText(QDomElement const& parent, char const* tag)
{
    return FirstChild(parent, tag).text().trimmed();
}

} // namespace

UI_DialogController::UI_DialogController(QObject* parent, char const* name) : QObject(parent)
{
    setObjectName(QString::fromUtf8(name ? name : ""));
}

UI_DialogController::~UI_DialogController()
{
    // If a parent widget deleted the dialog first, the QPointer is null here and the delete does
    // nothing.
    delete m_dialog.data();
}

void UI_DialogController::LoadDialog(char const* formPath, QWidget* parent, bool loadToolTips)
{
    QString const formName = QString::fromUtf8(formPath ? formPath : "");
    QString const path = RM_GetResourcePath(UT_String(formName)).ToQString();
    if (path.isEmpty()) {
        ThrowFormNotLoaded(formName);
    }
    std::vector<Connection> ownConnections;
    // Held here until the connections are made: if Connect throws, the new dialog is destroyed and
    // m_dialog is still the old one.
    std::unique_ptr<QDialog> dialog(Build(path, parent, ownConnections));
    if (!dialog) {
        ThrowFormNotLoaded(formName);
    }
    Connect(dialog.get(), ownConnections, formName);
    SetDialog(dialog.release());
    if (loadToolTips) {
        LoadToolTips(m_dialog);
    }
}

// The form loader wires only the form's own widgets: connections to a slot of this controller are taken out of the
// form and made by Connect once the dialog exists.
QDialog* UI_DialogController::Build(QString const& path, QWidget* parent, std::vector<Connection>& ownConnections) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    QDomDocument form;
    if (!form.setContent(&file)) {
        return nullptr;
    }
    QDomElement const root = form.documentElement();
    QString const topName = FirstChild(root, "widget").attribute(QStringLiteral("name"));
    QDomElement connections = FirstChild(root, "connections");
    for (QDomElement connection = FirstChild(connections, "connection"); !connection.isNull();) {
        // Fetched before the element may be removed, because a removed element no longer has
        // siblings to continue from.
        QDomElement const next = connection.nextSiblingElement(QStringLiteral("connection"));
        Connection const wanted{ChildText(connection, "sender"), ChildText(connection, "signal"),
                                ChildText(connection, "slot")};
        // Normalised to match the meta-object's spelling, for example "SetName( const QString & )"
        // becomes "SetName(QString)". metaObject() is virtual, so slots of derived classes are
        // found too, but when called from a constructor only those down to the class being
        // constructed.
        QByteArray const slot = QMetaObject::normalizedSignature(wanted.slot.toLatin1().constData());
        // A slot the dialog has itself (accept(), close() ...) stays the loader's to wire.
        bool const controllerSlot = metaObject()->indexOfSlot(slot.constData()) >= 0 &&
                                    QDialog::staticMetaObject.indexOfSlot(slot.constData()) < 0;
        // A connection is taken over only if the form aims it at the top widget, in whose place
        // the controller then receives the signal.
        if (ChildText(connection, "receiver") == topName && controllerSlot) {
            ownConnections.push_back(wanted);
            connections.removeChild(connection);
        }
        connection = next;
    }

    QByteArray bytes = form.toByteArray();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QWidget* built = UI_WidgetFactory::GetInstance()->load(&buffer, parent);
    auto* dialog = qobject_cast<QDialog*>(built);
    // A form whose top widget is not a dialog is discarded here, and LoadDialog reports it as not
    // loaded.
    if (dialog == nullptr) {
        delete built;
    }
    return dialog;
}

void UI_DialogController::Connect(QDialog* dialog, std::vector<Connection> const& connections, QString const& formName)
{
    for (Connection const& connection : connections) {
        // findChild searches descendants only, so a signal sent by the dialog itself needs its own
        // case.
        QObject* sender = connection.sender == dialog->objectName() ? static_cast<QObject*>(dialog)
                                                                    : dialog->findChild<QObject*>(connection.sender);
        // Qt's string form of a connection: the code 2 marks a signal, 1 a slot.
        QByteArray const signal = "2" + connection.signal.toLatin1();
        QByteArray const slot = "1" + connection.slot.toLatin1();
        if (sender == nullptr || !QObject::connect(sender, signal.constData(), this, slot.constData())) {
            ThrowFormNotLoaded(formName);
        }
    }
}

void UI_DialogController::SetDialog(QDialog* dialog)
{
    if (m_dialog != nullptr) {
        // Deferred, so that a slot still running on behalf of the old dialog can return before the
        // dialog is destroyed.
        m_dialog->deleteLater();
    }
    m_dialog = dialog;
}

int UI_DialogController::Exec()
{
    if (m_dialog == nullptr) {
        m_result = 0;
        return m_result;
    }
    // -1 means that neither Accept nor Reject has completed. If OK ran Accept during the run,
    // m_result is 1 and the block below is skipped, so the checks do not run twice. If Escape
    // closed the dialog, m_result is still -1 and Reject runs now.
    m_result = -1;
    // Hiding a dialog ends its exec() without an accepted code, so after the controller's own
    // Accept this value is Rejected. It counts only while m_result is -1.
    int const dialogResult = m_dialog->exec();
    if (m_result == -1) {
        if (dialogResult == QDialog::Accepted) {
            Accept();
        } else {
            Reject();
        }
    }
    return m_result;
}

void UI_DialogController::Show()
{
    if (m_dialog != nullptr) {
        m_dialog->show();
    }
}

void UI_DialogController::Hide()
{
    if (m_dialog != nullptr) {
        m_dialog->hide();
    }
}

bool UI_DialogController::IsVisible() const
{
    return m_dialog != nullptr && m_dialog->isVisible();
}

UI_OKCancelButtons* UI_DialogController::InstallOKCancelButtons(UT_String const& name)
{
    if (name.empty() || m_dialog == nullptr) {
        return nullptr;
    }
    auto* buttons = m_dialog->findChild<UI_OKCancelButtons*>(name.ToQString());
    if (buttons != nullptr) {
        // Accept and Reject are virtual, so overrides run. Call this once per dialog: each further
        // call adds connections, and a click would then run them repeatedly.
        connect(buttons, &UI_OKCancelButtons::clickedOK, this, &UI_DialogController::Accept);
        connect(buttons, &UI_OKCancelButtons::clickedCancel, this, &UI_DialogController::Reject);
    }
    return buttons;
}

void UI_DialogController::LoadToolTips(QWidget* widget)
{
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        QString const tip = child->toolTip();
        if (!tip.isEmpty()) {
            // The tip holds an id until this point and the text afterwards. A second pass over the
            // same widgets would look the texts up as ids.
            child->setToolTip(UT_LoadString(UT_String(tip), "UI_HelpStrings").ToQString());
        }
        QString const help = child->whatsThis();
        if (!help.isEmpty()) {
            child->setWhatsThis(UT_LoadString(UT_String(help), "UI_HelpStrings").ToQString());
        }
    }
}

void UI_DialogController::InsureFocusLoss()
{
    QWidget* focus = QApplication::focusWidget();
    // Focus in another window, or in a widget other than a line edit, is left alone.
    if (focus != nullptr && qobject_cast<QLineEdit*>(focus) != nullptr && m_dialog != nullptr &&
        focus->window() == m_dialog) {
        focus->clearFocus();
    }
}

void UI_DialogController::CorrectCustomFont(QWidget*) {}

// An override that finds a bad value returns without calling this. During a run m_result then
// stays -1 and the dialog stays open for a correction.
void UI_DialogController::Accept()
{
    m_result = 1;
    if (m_dialog != nullptr) {
        m_dialog->hide();
    }
}

void UI_DialogController::Reject()
{
    m_result = 0;
    if (m_dialog != nullptr) {
        m_dialog->hide();
    }
}
