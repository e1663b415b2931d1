/*
 * Supplies slots that append "name.slot" to one shared log, throw on purpose, or copy the
 * receiver's public fields into the command UI object. A test sets those fields, lets an action or
 * a menu call the slots, and then reads the log or the resulting state.
 */
#include "uikit/actions/CommandReceiver.h"

#include <stdexcept>

CommandReceiver::CommandReceiver(char const* name, QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::fromUtf8(name));
}

std::vector<std::string>& CommandReceiver::Log()
{
    // One vector lives for the whole process and serves both receiver classes, so entries stay
    // until a test clears them.
    static std::vector<std::string> s_log;
    return s_log;
}

void CommandReceiver::Record(char const* slot)
{
    Log().push_back(objectName().toStdString() + "." + slot);
}

void CommandReceiver::OnCopy()
{
    Record("OnCopy");
}

void CommandReceiver::OnUpdateCopy(GUT_CmdUI* cmdUI)
{
    Record("OnUpdateCopy");
    // The call is logged before this branch, so a command that is handed on still counts as asked,
    // but its enabled state and text stay untouched.
    if (m_passesOn) {
        cmdUI->PassOn();
        return;
    }
    cmdUI->SetEnabled(m_enabled);
    cmdUI->SetText(m_text.toStdU16String());
}

void CommandReceiver::OnPaste()
{
    Record("OnPaste");
}

void CommandReceiver::OnThrow()
{
    throw std::invalid_argument("the command failed");
}

void CommandReceiver::OnCheck()
{
    Record("OnCheck");
}

void CommandReceiver::OnUpdateCheck(GUT_CmdUI* cmdUI)
{
    // Writes no log entry, so validations of this command can't be counted through the log.
    cmdUI->SetCheck(m_on, m_check);
}

void CommandReceiver::OnBadUpdate() {}

void CommandReceiver::OnUpdateBadUpdate(GUT_CmdUI*)
{
    throw std::runtime_error("the update failed");
}

void CommandReceiver::GetDelegate(QObject** delegate)
{
    *delegate = m_answersDelegate ? m_delegate : nullptr;
}

PlainReceiver::PlainReceiver(char const* name, QObject* parent) : QObject(parent)
{
    setObjectName(QString::fromUtf8(name));
}

void PlainReceiver::OnCopy()
{
    CommandReceiver::Log().push_back(objectName().toStdString() + ".OnCopy");
}

void PlainReceiver::undo()
{
    CommandReceiver::Log().push_back(objectName().toStdString() + ".undo");
}

void PlainReceiver::updateUndo(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_canUndo);
}

void PlainReceiver::redo()
{
    CommandReceiver::Log().push_back(objectName().toStdString() + ".redo");
}

void PlainReceiver::updateRedo(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_canUndo);
}
