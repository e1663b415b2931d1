// The scene manager over its real forms, offscreen: what each button, click, drag and dialog answer does to the
// project's scenes, to the list and to the undo history.
#include "app/scenemanager/SQ_SceneListDlg.h"
#include "app/scenemanager/SQ_PropertiesDlg.h"
#include "app/scenemanager/SQ_SceneListItem.h"
#include "app/toolbase/DT_ToolHost.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/definitions/RM_LoadDefinitions.h"
#include "uikit/widgets/UI_ColorLabel.h"
#include "uikit/widgets/UI_DragListBox.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

#include "foundation/support/RecordedMessageHandler.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace SQ_SceneListDlgTestDetail {

class AcceleratorHost : public DT_ToolHost
{
public:
    UI_Accelerators* GetAccelerators() override { return accelerators; }
    UI_Accelerators* accelerators = nullptr;
};

// The scene notices the project sends, by kind.
class RecordingObserver : public AS_DopeSheetObserverInterface
{
public:
    void OnUpdateDopeSheetObj(AS_DopeSheetUpdateData const& data) override
    {
        if (data.m_category == AS_DopeSheetUpdateData::kSceneCategory)
            kinds.push_back(data.m_kind);
    }
    int Count(int kind) const { return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind)); }
    std::vector<int> kinds;
};

// One answer to the properties dialog: what the user types and picks, then OK or Cancel.
struct PropertiesAnswer
{
    std::optional<QString> name;
    std::optional<QColor> colour;
    bool accept = true;
};

// A project with the named scenes (the first current) and the scene manager on it, shown offscreen.
class Harness
{
public:
    explicit Harness(std::vector<std::string> const& scenes)
    {
        RM_LoadActions(UT_String("actions.xml"), m_accelerators, &m_actionOwner);
        m_host.accelerators = &m_accelerators;
        m_project.InitializeEmptyAnim(UT_String());
        m_project.GetDopeSheetAt(0)->Rename(UT_String(scenes.front().c_str()));
        for (std::size_t i = 1; i < scenes.size(); ++i) {
            auto* scene = new CDopeSheetObj();
            scene->Initialize(m_project.GetNextDopeSheetId(), UT_String(scenes[i].c_str()),
                              m_project.GetMainPaletteList());
            m_project.AddDopeSheet(scene, -1);
        }
        m_project.SetCurrentDopeSheet(m_project.GetDopeSheetAt(0), CAnimationSetObj::kProjectScene);
        CAnimationSetObj::s_pAS = &m_project;
        window = std::make_unique<SQ_SceneListDlg>(nullptr);
        window->SetAnimationSet(&m_project);
        m_project.GetDopeSheetNotifProxy()->AttachObserver(&notices);
        window->Dialog()->resize(220, 260);
        window->Dialog()->show();
        QApplication::processEvents();
    }
    ~Harness()
    {
        m_project.GetDopeSheetNotifProxy()->DetachObserver(&notices);
        window.reset();
        CAnimationSetObj::s_pAS = nullptr;
    }

    CAnimationSetObj& Project() { return m_project; }
    UT_UndoRedoManager& Undo() { return *m_project.GetUndoRedoManager(); }
    UI_DragListBox& List() { return *window->SceneList(); }
    SQ_SceneListItem* Row(int row) { return dynamic_cast<SQ_SceneListItem*>(List().item(row)); }
    CDopeSheetObj* Scene(int row) { return m_project.GetDopeSheetAt(static_cast<std::size_t>(row)); }
    void Select(int row) { List().setCurrentRow(row); }

    // The scenes' names as the rows show them; each row must show the model's scene at its index.
    std::vector<std::string> RowNames()
    {
        std::vector<std::string> names;
        for (int row = 0; row < List().count(); ++row) {
            CDopeSheetObj* scene = Row(row) ? Row(row)->GetDopeSheet() : nullptr;
            EXPECT_EQ(scene, Scene(row)) << "row " << row << " does not show the scene at its index";
            names.push_back(scene ? scene->GetName().utf8() : "<not a scene row>");
        }
        return names;
    }

    QPoint VisibilityBoxCentre(int row)
    {
        return List().visualItemRect(Row(row)).topLeft() + SQ_SceneListItem::VisibilityRect().center();
    }

    // Runs the properties of the selected scene, answering each showing of the dialog in turn.
    void Properties(std::deque<PropertiesAnswer> answers)
    {
        QTimer answering;
        answering.setInterval(5);
        QObject::connect(&answering, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != QStringLiteral("SQ_PropertiesDlg") || answers.empty())
                return;
            PropertiesAnswer const answer = answers.front();
            answers.pop_front();
            if (answer.name)
                dialog->findChild<QLineEdit*>(QStringLiteral("m_nameEdit"))->setText(*answer.name);
            if (answer.colour)
                dialog->findChild<UI_ColorLabel*>(QStringLiteral("m_backgroundColorPixmap"))->SetColor(*answer.colour);
            auto* buttons = dialog->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
            (answer.accept ? buttons->OKButton() : buttons->CancelButton())->click();
        });
        answering.start();
        window->OnProperties();
        EXPECT_TRUE(answers.empty()) << "the dialog showed fewer times than expected";
    }

    RecordedMessageHandler messages;
    RecordingObserver notices;
    std::unique_ptr<SQ_SceneListDlg> window;

private:
    UT_MsgHandlerSetter m_handlerSetter{&messages};
    QObject m_actionOwner;
    UI_Accelerators m_accelerators;
    AcceleratorHost m_host;
    UT_Hook<DT_ToolHost*>::ScopedOverride m_hostOverride{DT_ToolHost::Hook(), &m_host};
    CAnimationSetObj m_project;
};

bool DeleteActionEnabled(SQ_SceneListDlg& window)
{
    GUT_CmdUI cmdUI;
    window.OnUpdateDeleteScene(&cmdUI);
    return cmdUI.IsEnabled();
}

struct Case
{
    char const* what;
    std::vector<std::string> scenes;
    int selected;
    std::function<void(Harness&)> act;
    std::vector<std::string> names;
    int selectedAfter;
    // The label of the one undo entry the action adds; null when it adds none.
    char const* undoLabel;
    std::vector<std::string> warnings = {};
    std::function<void(Harness&)> check = nullptr;
};

std::string const kLongName(256, 'n');

} // namespace SQ_SceneListDlgTestDetail

TEST(SceneManager, EachActionChangesTheScenesListAndUndoHistoryAsTheUserExpects)
{
    using namespace SQ_SceneListDlgTestDetail;
    using Answers = std::deque<PropertiesAnswer>;
    auto const nothing = [](Harness&) {};
    auto const add = [](Harness& h) { h.window->AddButton()->click(); };
    auto const erase = [](Harness& h) { h.window->EraseButton()->click(); };
    auto const leftClickBox = [](Harness& h) {
        QTest::mouseClick(h.List().viewport(), Qt::LeftButton, {}, h.VisibilityBoxCentre(1));
    };
    std::vector<Case> const cases = {
        {"one scene: nothing deletes it",
         {"A"},
         0,
         erase,
         {"A"},
         0,
         nullptr,
         {},
         [](Harness& h) {
             EXPECT_FALSE(h.window->EraseButton()->isEnabled());
             EXPECT_FALSE(DeleteActionEnabled(*h.window));
         }},
        {"two scenes: delete offered",
         {"A", "B"},
         0,
         nothing,
         {"A", "B"},
         0,
         nullptr,
         {},
         [](Harness& h) {
             EXPECT_TRUE(h.window->EraseButton()->isEnabled());
             EXPECT_TRUE(DeleteActionEnabled(*h.window));
         }},
        {"add: numbering starts at 2 whatever the names",
         {"Intro", "Outro"},
         0,
         add,
         {"Intro", "Outro", "Scene 2"},
         0,
         "Add Scene"},
        {"add: first free number wins",
         {"Scene 2", "X", "Scene 3"},
         1,
         add,
         {"Scene 2", "X", "Scene 3", "Scene 4"},
         1,
         "Add Scene",
         {},
         [](Harness& h) { EXPECT_GT(h.Scene(3)->GetNumberOfLevel(), 0u) << "the new scene has no default levels"; }},
        {"add through the context menu's action",
         {"A"},
         0,
         [](Harness& h) {
             ASSERT_NE(h.window->ContextMenu(), nullptr);
             QAction* newScene = nullptr;
             for (QAction* action : h.window->ContextMenu()->actions())
                 if (action->text().contains(QStringLiteral("New Scene")))
                     newScene = action;
             ASSERT_NE(newScene, nullptr);
             newScene->trigger();
         },
         {"A", "Scene 2"},
         0,
         "Add Scene"},
        {"delete the last row: the new last row is selected", {"A", "B", "C"}, 2, erase, {"A", "B"}, 1, "Delete Scene"},
        {"delete a middle row: the row moving into its place is selected",
         {"A", "B", "C"},
         1,
         erase,
         {"A", "C"},
         1,
         "Delete Scene"},
        {"drag onto itself or the row below: nothing",
         {"A", "B", "C"},
         0,
         [](Harness& h) {
             EXPECT_FALSE(h.List().DropItem(0, 0));
             EXPECT_FALSE(h.List().DropItem(0, 1));
         },
         {"A", "B", "C"},
         0,
         nullptr},
        {"drag the first row below the last",
         {"A", "B", "C"},
         0,
         [](Harness& h) { h.List().DropItem(0, -1); },
         {"B", "C", "A"},
         0,
         "Reorder Scenes"},
        {"reorder undone: the model's order shows again",
         {"A", "B", "C"},
         0,
         [](Harness& h) {
             h.List().DropItem(2, 0);
             h.Undo().Undo();
         },
         {"A", "B", "C"},
         0,
         nullptr},
        {"left click in the box hides the scene",
         {"A", "B"},
         0,
         leftClickBox,
         {"A", "B"},
         1,
         "Hide Scene",
         {},
         [](Harness& h) { EXPECT_FALSE(h.Scene(1)->IsVisible()); }},
        {"click on the name leaves visibility alone",
         {"A", "B"},
         0,
         [](Harness& h) {
             QRect const row = h.List().visualItemRect(h.Row(1));
             QTest::mouseClick(h.List().viewport(), Qt::LeftButton, {}, QPoint(row.right() - 4, row.center().y()));
         },
         {"A", "B"},
         1,
         nullptr,
         {},
         [](Harness& h) { EXPECT_TRUE(h.Scene(1)->IsVisible()); }},
        {"right click in the box leaves visibility alone",
         {"A", "B"},
         0,
         [](Harness& h) { QTest::mouseClick(h.List().viewport(), Qt::RightButton, {}, h.VisibilityBoxCentre(1)); },
         {"A", "B"},
         1,
         nullptr,
         {},
         [](Harness& h) { EXPECT_TRUE(h.Scene(1)->IsVisible()); }},
        {"hidden scene shown again",
         {"A", "B"},
         0,
         [&](Harness& h) {
             h.Scene(1)->SetVisible(false);
             h.window->RefreshContent();
             leftClickBox(h);
         },
         {"A", "B"},
         1,
         "Show Scene",
         {},
         [](Harness& h) { EXPECT_TRUE(h.Scene(1)->IsVisible()); }},
        {"double click makes the scene current",
         {"A", "B"},
         0,
         [](Harness& h) {
             QRect const row = h.List().visualItemRect(h.Row(1));
             QPoint const at(row.right() - 4, row.center().y());
             QTest::mouseClick(h.List().viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(h.List().viewport(), Qt::LeftButton, {}, at);
         },
         {"A", "B"},
         1,
         nullptr,
         {},
         [](Harness& h) {
             EXPECT_EQ(h.Project().GetCurrentDopeSheet(), h.Scene(1));
             EXPECT_EQ(h.notices.Count(AS_DopeSheetUpdateData::kCurrentSceneChanged), 1);
             GUT_CmdUI cmdUI;
             cmdUI.SetEnabled(true);
             h.window->OnUpdateMakeCurrent(&cmdUI);
             EXPECT_FALSE(cmdUI.IsEnabled()) << "the current scene cannot be made current";
         }},
        {"properties cancelled: no command, still the notice",
         {"A", "B"},
         1,
         [](Harness& h) {
             h.Properties(Answers{{QStringLiteral("Other"), Qt::red, false}});
         },
         {"A", "B"},
         1,
         nullptr,
         {},
         [](Harness& h) { EXPECT_EQ(h.notices.Count(AS_DopeSheetUpdateData::kScenePropertiesChanged), 1); }},
        {"properties: colour only keeps the name",
         {"A", "B"},
         1,
         [](Harness& h) {
             h.Properties(Answers{{std::nullopt, QColor(10, 20, 30), true}});
         },
         {"A", "B"},
         1,
         "Change Scene Properties",
         {},
         [](Harness& h) {
             VS_RGBA const colour = h.Scene(1)->GetBackgroundColor();
             EXPECT_EQ(colour, VS_RGBA(10, 20, 30, 255));
         }},
        {"properties: nothing changed, nothing executed",
         {"A", "B"},
         1,
         [](Harness& h) {
             h.Properties(Answers{{std::nullopt, std::nullopt, true}});
         },
         {"A", "B"},
         1,
         nullptr},
        {"properties: a name differing in case is new",
         {"Alpha", "B"},
         0,
         [](Harness& h) {
             h.Properties(Answers{{QStringLiteral("ALPHA"), std::nullopt, true}});
         },
         {"ALPHA", "B"},
         0,
         "Change Scene Properties"},
        {"properties: another scene's name is refused and asked again",
         {"A", "B"},
         1,
         [](Harness& h) {
             h.Properties(
                 Answers{{QStringLiteral("A"), std::nullopt, true}, {QStringLiteral("C"), std::nullopt, true}});
         },
         {"A", "C"},
         1,
         "Change Scene Properties",
         {"Another scene already has this name."}},
        {"properties: an empty name is taken while no scene has it",
         {"A", "B"},
         1,
         [](Harness& h) {
             h.Properties(Answers{{QString(), std::nullopt, true}});
         },
         {"A", ""},
         1,
         "Change Scene Properties"},
        {"properties: an empty name another scene has is refused",
         {"", "B"},
         1,
         [](Harness& h) {
             h.Properties(Answers{{QString(), std::nullopt, true}, {std::nullopt, std::nullopt, false}});
         },
         {"", "B"},
         1,
         nullptr,
         {"Another scene already has this name."}},
        {"properties: 256 characters are refused, the entry kept for correction",
         {"A", "B"},
         1,
         [](Harness& h) {
             h.Properties(
                 Answers{{QString::fromStdString(kLongName), std::nullopt, true}, {std::nullopt, std::nullopt, false}});
         },
         {"A", "B"},
         1,
         nullptr,
         {"A scene name can have at most 255 characters and none of \\ / : * ? \" < > |."}},
    };

    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h(c.scenes);
        h.Select(c.selected);
        std::size_t const undoBefore = h.Undo().GetUndoCount();
        c.act(h);
        QApplication::processEvents();
        EXPECT_EQ(h.RowNames(), c.names);
        EXPECT_EQ(h.List().currentRow(), c.selectedAfter);
        EXPECT_EQ(h.window->EraseButton()->isEnabled(), h.List().count() > 1);
        if (c.undoLabel) {
            EXPECT_EQ(h.Undo().GetUndoCount(), undoBefore + 1);
            EXPECT_EQ(h.Undo().GetUndoLabel().utf8(), c.undoLabel);
        } else {
            EXPECT_EQ(h.Undo().GetUndoCount(), undoBefore) << "an undo entry for nothing";
        }
        EXPECT_EQ(h.messages.texts, c.warnings);
        if (c.check)
            c.check(h);
    }
}

TEST(SceneManager, UndoingAnAddOrDeleteRebuildsTheList)
{
    SQ_SceneListDlgTestDetail::Harness h({"A", "B"});
    h.window->AddButton()->click();
    ASSERT_EQ(h.List().count(), 3);
    h.Undo().Undo();
    EXPECT_EQ(h.RowNames(), (std::vector<std::string>{"A", "B"}));
    h.Select(0);
    h.window->EraseButton()->click();
    EXPECT_EQ(h.RowNames(), (std::vector<std::string>{"B"}));
    EXPECT_FALSE(h.window->EraseButton()->isEnabled());
    h.Undo().Undo();
    EXPECT_EQ(h.RowNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(h.window->EraseButton()->isEnabled());
}

// The name search must end whatever the format gives, with a name that may name a scene and that no scene has.
TEST(SceneManager, NewSceneNameSearchEndsForEveryFormat)
{
    struct NameCase
    {
        char const* format;
        std::vector<std::string> scenes;
        char const* expected;
    };
    std::vector<NameCase> const cases = {
        {"Scene %d", {"Scene 1"}, "Scene 2"},
        {"Scene %d", {"Scene 1", "Scene 2", "Scene 3"}, "Scene 4"},
        {"Shot %d", {"Shot 2", "Scene 2"}, "Shot 3"},
        // The same text for every number: taken, so the plain numbered name.
        {"Scene", {"Scene"}, "Scene 2"},
        {"Scene", {"A"}, "Scene"},
        // Names no scene may bear.
        {"Bad/%d", {"A"}, "Scene 2"},
        {"Scene", {"Scene", "Scene 2", "Scene 3"}, "Scene 4"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.format);
        CAnimationSetObj project;
        project.InitializeEmptyAnim(UT_String());
        project.GetDopeSheetAt(0)->Rename(UT_String(c.scenes.front().c_str()));
        for (std::size_t i = 1; i < c.scenes.size(); ++i) {
            auto* scene = new CDopeSheetObj();
            scene->Initialize(project.GetNextDopeSheetId(), UT_String(c.scenes[i].c_str()),
                              project.GetMainPaletteList());
            project.AddDopeSheet(scene, -1);
        }
        EXPECT_EQ(SQ_SceneListDlg::NewSceneName(project, UT_String(c.format)).utf8(), c.expected);
    }
}

TEST(SceneManager, RowsShareOneVisibilityBoxPlacedAfterTheMarker)
{
    SQ_SceneListDlgTestDetail::Harness h({"A", "Scene with a long name"});
    QPixmap const marker = QPixmap::fromImage(QImage(12, 12, QImage::Format_ARGB32));
    QRect const box = SQ_SceneListItem::VisibilityRect();
    EXPECT_EQ(box.left(), 12 + 6) << "the marker is 12 pixels wide";
    int const rowHeight = h.Row(0)->height(&h.List());
    EXPECT_EQ(box.top(), (rowHeight - box.height()) / 2);
    EXPECT_GE(rowHeight, QFontMetrics(h.List().font()).lineSpacing() + 2);
    EXPECT_GT(h.Row(1)->width(&h.List()), h.Row(0)->width(&h.List())) << "a longer name makes a wider row";
    EXPECT_EQ(SQ_SceneListItem::LiveRows(), 2);
    h.window->SetAnimationSet(nullptr);
    EXPECT_EQ(SQ_SceneListItem::LiveRows(), 0);
    EXPECT_TRUE(SQ_SceneListItem::VisibilityRect().isNull()) << "freed with the last row";
    EXPECT_FALSE(h.window->EraseButton()->isEnabled());
}

// The current scene's row shows the marker; a hidden scene's box is drawn unchecked.
TEST(SceneManager, TheCurrentRowShowsTheMarkerAndTheBoxFollowsVisibility)
{
    SQ_SceneListDlgTestDetail::Harness h({"A", "B"});
    auto const markerPixels = [&](int row) {
        QImage shot = h.List().viewport()->grab().toImage();
        QRect const rect = h.List().visualItemRect(h.Row(row));
        QRect const marker(rect.left(), rect.top(), SQ_SceneListItem::VisibilityRect().left() - 2, rect.height());
        int count = 0;
        for (int y = marker.top(); y <= marker.bottom(); ++y)
            for (int x = marker.left(); x <= marker.right(); ++x) {
                QColor const c = shot.pixelColor(x, y);
                count += c.blue() > 150 && c.red() < 120 ? 1 : 0;
            }
        return count;
    };
    h.Select(-1);
    h.List().clearSelection();
    EXPECT_GT(markerPixels(0), 10);
    EXPECT_EQ(markerPixels(1), 0);
    h.List().setCurrentRow(1);
    h.window->OnMakeCurrent();
    QApplication::processEvents();
    EXPECT_EQ(markerPixels(0), 0);
}

// The window goes when its form does, and stops hearing the project.
TEST(SceneManager, DeletingTheWindowEndsTheManager)
{
    SQ_SceneListDlgTestDetail::Harness h({"A", "B"});
    QPointer<SQ_SceneListDlg> manager = h.window.release();
    delete manager->Dialog();
    // The project's notices reach no one that has gone.
    h.Project().GetDopeSheetNotifProxy()->NotifyDopeSheet(nullptr, AS_DopeSheetUpdateData::kSceneRenamed, *h.Scene(0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(manager.isNull());
}
