#pragma once

#include "uikit/actions/GUT_CmdUI.h"

#include <QWidget>

#include <string>
#include <vector>

// A widget with command slots that records which of its slots ran, and reports the state it is told to.
class CommandReceiver : public QWidget
{
    Q_OBJECT

public:
    explicit CommandReceiver(char const* name, QWidget* parent = nullptr);

    // Every command and update slot run, as "name.slot", in order; shared by all receivers.
    static std::vector<std::string>& Log();

    bool m_enabled = true;
    // The update slot of Copy hands the command on along the chain.
    bool m_passesOn = false;
    bool m_on = false;
    bool m_check = false;
    QString m_text;
    QObject* m_delegate = nullptr;
    bool m_answersDelegate = false;

public slots:
    void OnCopy();
    void OnUpdateCopy(GUT_CmdUI* cmdUI);
    void OnPaste();
    void OnThrow();
    void OnUpdateCheck(GUT_CmdUI* cmdUI);
    void OnCheck();
    void OnBadUpdate();
    void OnUpdateBadUpdate(GUT_CmdUI* cmdUI);
    void GetDelegate(QObject** delegate);

private:
    void Record(char const* slot);
};

// The same slots without a delegate slot, for the objects that only sit in the chain.
class PlainReceiver : public QObject
{
    Q_OBJECT

public:
    explicit PlainReceiver(char const* name, QObject* parent = nullptr);

    bool m_canUndo = true;

public slots:
    void OnCopy();
    // The edit commands of a document.
    void undo();
    void updateUndo(GUT_CmdUI* cmdUI);
    void redo();
    void updateRedo(GUT_CmdUI* cmdUI);
};
