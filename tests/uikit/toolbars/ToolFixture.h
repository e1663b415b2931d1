/*
 * Gives tool bar tests tools with nothing real behind them: AddTool makes an action and a receiver
 * named after the id with "Target" added, and connects the two by that name. A test sets the flags
 * on Receiver(id), and a tool bar picks them up when it next validates its actions.
 */
#pragma once

#include "foundation/preferences/PR_Preferences.h"
#include "foundation/support/ScratchHome.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/actions/UI_Accelerators.h"

#include <QObject>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

// A named command target for one tool: counts its runs and reports the state it is told to.
class ToolReceiver : public QObject
{
    Q_OBJECT

public:
    explicit ToolReceiver(QString const& name)
    {
        setObjectName(name);
        GUT_ActionTargetList::RegisterTarget(this);
    }
    ~ToolReceiver() override { GUT_ActionTargetList::UnregisterTarget(this); }

    bool m_enabled = true;
    bool m_on = false;
    int m_runs = 0;

public slots:
    void OnTool() { ++m_runs; }
    void OnUpdateTool(GUT_CmdUI* cmdUI)
    {
        cmdUI->SetEnabled(m_enabled);
        cmdUI->SetCheck(m_on, true);
    }
};

// Tools by id: each an action in the shortcut table aimed at its own receiver, with preferences in a scratch home.
class ToolFixture : public ::testing::Test
{
protected:
    ToolFixture() { PR_Preferences::ClearInstance(); }
    ~ToolFixture() override
    {
        // Destroys the actions while their receivers and the shortcut table they were added to are
        // still alive.
        m_actions.clear();
        PR_Preferences::ClearInstance();
    }

    GUT_Action* AddTool(char const* id, bool toggle, char const* icon = "")
    {
        auto receiver = std::make_unique<ToolReceiver>(QString::fromLatin1(id) + QStringLiteral("Target"));
        auto action = std::make_unique<GUT_Action>(QString::fromLatin1(id), QKeySequence(), nullptr, id);
        action->setToggleAction(toggle);
        action->setToolTip(QString::fromLatin1(id) + QStringLiteral(" tip"));
        action->SetIconName(UT_String(icon), UT_String());
        // The leading 1 is the mark Qt's SLOT() macro puts before a slot's signature.
        action->Connect(GUT_ActionTarget(receiver->objectName().toStdString()), "1OnTool()");
        GUT_Action* raw = action.get();
        m_accelerators.Add(QString::fromLatin1(id), UI_Accelerators::DrawingMode, QStringLiteral("Tools"), QString(),
                           raw);
        m_receivers[id] = std::move(receiver);
        m_actions.push_back(std::move(action));
        return raw;
    }

    // An id never given to AddTool throws std::out_of_range.
    ToolReceiver& Receiver(char const* id) { return *m_receivers.at(id); }

    // Declared first, so it exists before the constructor clears the preferences and outlasts the
    // clearing in the destructor.
    ScratchHome m_home;
    UI_Accelerators m_accelerators;
    std::map<std::string, std::unique_ptr<ToolReceiver>> m_receivers;
    std::vector<std::unique_ptr<GUT_Action>> m_actions;
};
