// Every command the program's targets offer can be reached by the user: some menu, context menu, tool bar or
// shortcut holds an action whose slot it is and whose target reaches the object that declares it.
#include "ShellTestSupport.h"
#include "app/RegisterAppTypes.h"
#include "app/shell/QDS_PanelCreators.h"
#include "app/timeline/TL_TimelineCommandQT.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "app/timeline/TL_TracksView.h"
#include "app/timeline/TL_WebQuenLayerList.h"
#include "app/timeline/toolkit/TL_Menu.h"
#include "app/timeline/toolkit/TL_SimpleMenuItem.h"
#include "foundation/strings/UT_String.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/resources/RM_GetResource.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QMetaMethod>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The commands that no action reaches, by why. Keep it short: a command a user should reach needs an action in a
// menu, a tool bar or a shortcut instead.
struct Exception
{
    char const* reason;
    std::vector<std::string> commands;
};

std::vector<Exception> const kReachedOtherwise = {
    {"passed on by code: the timeline's dock window and the canvas views hand the Edit menu's commands to the "
     "timeline and to their tool manager",
     {"TL_TimelineCommandQT::OnSelectAll", "TL_TimelineCommandQT::OnDeselectAll", "TL_TimelineCommandQT::OnCutSpecial",
      "TL_TimelineCommandQT::OnPasteSpecial", "TL_TimelineCommandQT::OnPasteSpecialAgain", "DT_ToolManager::OnClear",
      "DT_ToolManager::OnEditPasteSpecial"}},
    {"run by the buttons, lists, fields, check boxes and timers of the panel that owns them",
     {"CDopeSheetView::OnShowSceneList",
      "CDopeSheetView::OnShowContextMenu",
      "CDopeSheetView::OnTimer",
      "DS_SLTListBox::OnTimer",
      "CInteractivePlaybackControl::OnIdle",
      "CInteractivePlaybackControl::OnTimeOut",
      "CFunctionEditor2::OnCheckBoxConstantKeyframe",
      "CFunctionEditor2::OnCheckBoxSyncFrame",
      "CFunctionEditor2::OnViewAreaExpand",
      "CFunctionEditor2::OnViewAreaTab",
      "CUI_ColorDlg::OnSelChange",
      "CUI_ColorDlg::OnShowContextMenu",
      "SQ_SceneListDlg::OnButtonAdd",
      "SQ_SceneListDlg::OnButtonContext",
      "SQ_SceneListDlg::OnButtonErase",
      "SP_ScenePlanningToolManager::OnDropdownCameraList",
      "SP_ScenePlanningToolManager::OnSelectionChangedCameraList",
      "SP_ScenePlanningToolManager::OnDeleteSplinePoint",
      "SP_ScenePlanningToolManager::OnNextSplinePoint",
      "SP_ScenePlanningToolManager::OnPreviousSplinePoint",
      "TB_LeftTreeCtrl::OnSelectionChanged",
      "TB_RightListCtrl::OnModeChanged",
      "GUT_BasePanelDlg::OnLineEditLostFocus"}},
    {"run by the application itself at start-up and when the desktop opens a file",
     {"QDSApplication::OnFileNewIndirect", "QDSApplication::OnFileOpenIndirect", "QDSApplication::OnFileOpenRegistered",
      "QDSApplication::OnSwitchFileFormat"}},
    {"Edit > Undo and Redo undo the project's history through the document; the function editor follows the change",
     {"CFunctionEditor2::OnUndo", "CFunctionEditor2::OnRedo"}},
    {"do nothing here (no status bar, no capture device, nothing to clear or mute), so no menu offers them",
     {"TL_TimelineCommandQT::OnClearPeg", "QDSApplication::OnShowStatusBar", "QDSApplication::OnShowFullScreenTools",
      "CDopeSheetView::OnMuteSound", "CDopeSheetView::OnGrabberSelectDevice", "CDopeSheetView::OnGrabberWithoutUI",
      "CDopeSheetView::OnGrabberWithUI", "CDopeSheetView::OnTwainMode", "CDopeSheetView::OnVfwMode"}},
};

bool IsException(std::string const& name)
{
    return std::any_of(kReachedOtherwise.begin(), kReachedOtherwise.end(), [&](Exception const& group) {
        return std::find(group.commands.begin(), group.commands.end(), name) != group.commands.end();
    });
}

struct Placement
{
    std::string target; // empty: the chain of command
    std::string slot;   // with its parentheses
};

// Every "action" attribute of the bundle's menu and tool-bar files, and the items that name a slot themselves.
void CollectDefinedPlaces(std::set<QString>& placed, std::vector<Placement>& items)
{
    for (QString const& name : QDir(QStringLiteral(":/")).entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        if (name == QStringLiteral("actions.xml"))
            continue;
        QFile file(RM_GetResourcePath(UT_String(name)).ToQString());
        QDomDocument document;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly) && document.setContent(&file)) << name.toStdString();
        QDomNodeList const elements = document.elementsByTagName(QStringLiteral("element"));
        for (int i = 0; i < elements.count(); ++i) {
            QDomElement const element = elements.at(i).toElement();
            QString const action = element.attribute(QStringLiteral("action"));
            QString const slot = element.attribute(QStringLiteral("slot"));
            if (!action.isEmpty())
                placed.insert(action);
            else if (!slot.isEmpty())
                items.push_back({element.attribute(QStringLiteral("target")).toStdString(), slot.toStdString()});
        }
    }
}

void CollectTimelineMenu(TL_Menu const& menu, std::set<QString>& placed)
{
    for (int i = 0; i < menu.GetNumberOfItems(); ++i) {
        if (auto const* item = dynamic_cast<TL_SimpleMenuItem const*>(menu.GetItem(i)))
            placed.insert(item->m_action.ToQString());
        else if (auto const* submenu = dynamic_cast<TL_Menu const*>(menu.GetItem(i)))
            CollectTimelineMenu(*submenu, placed);
    }
}

// The timeline's context menus, filled as right-clicks fill them: with nothing selected, then with each row alone.
void CollectTimelinePlaces(TL_TimelinePanel& panel, std::set<QString>& placed)
{
    TL_WebQuenLayerList& list = panel.GetLayerList();
    std::vector<TL_Selection> selections{TL_Selection()};
    for (int row = 0; row < list.GetNumberOfLayers(); ++row)
        selections.emplace_back(row);
    for (TL_Selection const& selection : selections) {
        list.SetSelection(selection);
        TL_Menu layers;
        TL_Menu tracks;
        TL_Menu option;
        list.FillMenuForLayerSelection(layers);
        list.FillMenuForTrackSelection(tracks);
        list.FillTracksViewMenu(option);
        panel.GetTimeline().GetTracksView().FillMenu(option, 0, 0);
        for (TL_Menu const* menu : {&layers, &tracks, &option})
            CollectTimelineMenu(*menu, placed);
    }
    list.SetSelection(TL_Selection());
}

// The actions a user can reach, by what they run: those in a menu or tool bar and those with a shortcut.
std::vector<Placement> ReachableActions(UI_Accelerators const& accelerators, std::set<QString> const& placed)
{
    UI_Accelerators::KeySequenceMap sequences;
    accelerators.GetKeySequenceMap(sequences);
    std::vector<Placement> reachable;
    for (auto const& [id, keys] : sequences) {
        GUT_Action const* action = accelerators.GetAction(id);
        if (action == nullptr)
            continue;
        // Menus and tool bars built in code hold the Qt action itself.
        bool const shown = placed.count(id) != 0 || !action->GetQAction()->associatedObjects().isEmpty();
        // Slots are kept as Qt's SLOT() makes them, with its code in front.
        std::string const& slot = action->GetSlot();
        if (shown || !keys.first.isEmpty())
            reachable.push_back({action->GetTarget().GetName(), slot.empty() ? slot : slot.substr(1)});
    }
    return reachable;
}

// A command target: what a named or application target resolves to, and the widgets (with their delegates) that
// the chain of command walks through.
struct Target
{
    QObject* object;
    std::set<std::string> names; // the names actions reach it by; "qApp" for the application
    bool onChain;
};

std::vector<Target> CommandTargets()
{
    std::map<QObject*, Target> targets;
    for (auto const& [name, object] : GUT_ActionTargetList::GetInstance()->GetNamedTargets()) {
        Target& target = targets.try_emplace(object, Target{object, {}, false}).first->second;
        target.names.insert(name);
    }
    QObject* application = QCoreApplication::instance();
    targets.try_emplace(application, Target{application, {}, true}).first->second.names.insert("qApp");
    targets.try_emplace(application, Target{application, {}, true}).first->second.onChain = true;
    if (QObject* document = GUT_NullTarget::GetActiveDocument())
        targets.try_emplace(document, Target{document, {}, true}).first->second.onChain = true;
    for (QWidget* widget : QApplication::allWidgets()) {
        targets.try_emplace(widget, Target{widget, {}, true}).first->second.onChain = true;
        QObject* delegate = nullptr;
        if (GUT_NullTarget::RespondsToSlot(widget, "1GetDelegate(QObject**)"))
            GUT_NullTarget::PerformSlotWithArg(widget, "1GetDelegate(QObject**)", static_cast<void*>(&delegate));
        if (delegate)
            targets.try_emplace(delegate, Target{delegate, {}, true}).first->second.onChain = true;
    }
    std::vector<Target> list;
    for (auto& [object, target] : targets)
        list.push_back(target);
    return list;
}

bool Reaches(Placement const& action, Target const& target)
{
    return action.target.empty() ? target.onChain : target.names.count(action.target) != 0;
}

// The parameterless "On..." slots of the object: the commands it offers.
std::vector<std::string> CommandSlots(QObject const& object)
{
    std::vector<std::string> commands;
    QMetaObject const* meta = object.metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        QMetaMethod const method = meta->method(i);
        QByteArray const name = method.name();
        if (method.methodType() == QMetaMethod::Slot && method.parameterCount() == 0 && name.startsWith("On"))
            commands.push_back(name.toStdString());
    }
    return commands;
}

// The class, among the object's own and its bases, that declares the slot first.
std::string DeclaringClass(QObject const& object, std::string const& slot)
{
    QMetaObject const* meta = object.metaObject();
    std::string const signature = slot + "()";
    while (meta->superClass() && meta->superClass()->indexOfSlot(signature.c_str()) >= 0)
        meta = meta->superClass();
    return meta->className();
}

class CommandRoutesTest : public ShellTest
{
protected:
    // Other tests of the program put makers of their own in place, or take them away; this one needs the program's.
    CommandRoutesTest()
    {
        for (char const* panel : kWorkspacePanels)
            m_previous.emplace(panel, QDS_PanelCreators::Install(UT_String(panel), {}));
        InstallPanelCreators();
    }
    ~CommandRoutesTest() override
    {
        Stop();
        for (auto const& [panel, creator] : m_previous)
            QDS_PanelCreators::Install(UT_String(panel.c_str()), creator);
    }

    static constexpr char const* kWorkspacePanels[] = {
        QDS_PanelCreators::s_sceneList, QDS_PanelCreators::s_templateBrowser, QDS_PanelCreators::s_functionEditor,
        QDS_PanelCreators::s_exposureSheet, QDS_PanelCreators::s_timeline};

    // The program with a project, every editor and every panel made.
    void StartWithEverything()
    {
        StartWithNewProject();
        m_application->OnShowCameraView();
        m_application->OnShowTopView();
        m_application->OnShowSideView();
        m_application->CreatePanel(UT_String(QDS_PanelCreators::s_propertyBar));
        for (char const* panel : kWorkspacePanels)
            m_application->CreatePanel(UT_String(panel));
        QCoreApplication::processEvents();
    }

    std::map<std::string, QDS_PanelCreators::Creator> m_previous;
};

} // namespace

TEST_F(CommandRoutesTest, EveryCommandOfTheProgramsTargetsHasAnActionAUserCanReach)
{
    StartWithEverything();
    auto* timeline = dynamic_cast<TL_TimelinePanel*>(m_application->GetPanel(UT_String(QDS_PanelCreators::s_timeline)));
    ASSERT_NE(timeline, nullptr);
    // A peg, so that the timeline shows its peg menus too.
    auto* commands = qobject_cast<TL_TimelineCommandQT*>(&timeline->GetCommandHandler());
    ASSERT_NE(commands, nullptr);
    commands->OnAddPegElement();
    std::set<QString> placed;
    std::vector<Placement> reachable;
    CollectDefinedPlaces(placed, reachable);
    CollectTimelinePlaces(*timeline, placed);
    std::vector<Placement> const actions = ReachableActions(*m_application->GetAccelerators(), placed);
    reachable.insert(reachable.end(), actions.begin(), actions.end());

    std::set<std::string> unreachable;
    std::set<std::string> routedNames;
    for (Target const& target : CommandTargets()) {
        // A widget on the chain takes part in commands when it answers an action's own command slot; the slots of
        // Qt's widgets that the Edit actions share (copy(), selectAll()...) do not make it a command target.
        bool const handles =
            !target.names.empty() || std::any_of(reachable.begin(), reachable.end(), [&](Placement const& action) {
                return action.target.empty() && action.slot.rfind("On", 0) == 0 &&
                       GUT_NullTarget::RespondsToSlot(target.object, ("1" + action.slot).c_str());
            });
        if (!handles)
            continue;
        for (std::string const& slot : CommandSlots(*target.object)) {
            std::string const name = DeclaringClass(*target.object, slot) + "::" + slot;
            bool const routed = std::any_of(reachable.begin(), reachable.end(), [&](Placement const& action) {
                return action.slot == slot + "()" && Reaches(action, target);
            });
            (routed ? routedNames : unreachable).insert(name);
        }
    }
    std::string names;
    for (std::string const& name : unreachable)
        if (!IsException(name))
            names += "\n  " + name;
    EXPECT_TRUE(names.empty()) << "no menu, tool bar or shortcut reaches:" << names;
    // The exceptions name only commands that are still there and still have no route.
    for (Exception const& group : kReachedOtherwise) {
        for (std::string const& name : group.commands) {
            EXPECT_EQ(unreachable.count(name), 1u)
                << name << (routedNames.count(name) ? " has a route now" : " is no target's command any more");
        }
    }
}
