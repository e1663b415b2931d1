// The scene manager as a user meets it: shown from the Window menu, a scene added with its button and renamed
// through its context menu's properties; the saved project opens again with both scenes listed under their names.
#include "JourneyApp.h"
#include "ScenePlanningJourneySupport.h"

#include "uikit/widgets/UI_DragListBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

namespace scene_manager_journey {

UI_DragListBox* ShowSceneList(JourneyApp& app)
{
    auto* list = qobject_cast<UI_DragListBox*>(JourneyApp::Find(QStringLiteral("m_sceneList")));
    // The window comes back as it was left.
    if (!list || !list->isVisible()) {
        QStringList const command = app.MenuPathOf("showSceneList");
        EXPECT_FALSE(command.isEmpty()) << "no menu shows the scene list";
        if (command.isEmpty())
            return nullptr;
        app.ChooseMenu({command.front(), QStringLiteral("Show Scene List")});
    }
    list = qobject_cast<UI_DragListBox*>(JourneyApp::Find(QStringLiteral("m_sceneList")));
    EXPECT_NE(list, nullptr) << "the program made no scene list";
    if (list) {
        EXPECT_TRUE(JourneyApp::Settle([&] { return list->isVisible(); })) << "the scene manager did not show";
        EXPECT_NE(list->window(), app.MainWindow()) << "the scene manager is a window of its own";
        app.Activate(list);
    }
    return list;
}

// The rightmost pixel of the row's text (anything far lighter or darker than the row's background, which its left
// edge shows, the marker and the box left aside), -1 when the row shows none.
int TextRightEdge(QImage const& shot, QRect const& row)
{
    int const background = shot.pixelColor(row.left() + 1, row.center().y()).lightness();
    int right = -1;
    for (int y = row.top(); y <= row.bottom() && y < shot.height(); ++y)
        for (int x = row.left() + 40; x <= row.right() && x < shot.width(); ++x)
            if (std::abs(shot.pixelColor(x, y).lightness() - background) > 80)
                right = std::max(right, x);
    return right;
}

} // namespace scene_manager_journey

namespace SceneManagerJourneysDetail {

using scene_manager_journey::TextRightEdge;

// Two rows, the second's name (a long one) reaching further right than the first's.
bool ShowsTwoScenesTheSecondRenamed(UI_DragListBox* list, QImage const& shot)
{
    if (list->count() != 2)
        return false;
    int const first = TextRightEdge(shot, list->visualItemRect(list->item(0)));
    int const second = TextRightEdge(shot, list->visualItemRect(list->item(1)));
    return first > 0 && second > first + 30;
}

QAction* ActionNamed(QMenu* menu, QString const& text)
{
    for (QAction* action : menu->actions())
        if (action->text().remove(QLatin1Char('&')).startsWith(text))
            return action;
    return nullptr;
}

} // namespace SceneManagerJourneysDetail

TEST_F(Journey, ASceneAddedAndRenamedInTheSceneManagerIsListedAfterSavingAndOpeningAgain)
{
    using namespace SceneManagerJourneysDetail;
    using scene_manager_journey::ShowSceneList;
    app.Start();
    UI_DragListBox* list = ShowSceneList(app);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return list->count() == 1; }));
    auto* add = qobject_cast<QToolButton*>(JourneyApp::Find(QStringLiteral("m_addButton"), list->window()));
    ASSERT_NE(add, nullptr);
    app.Click(add, add->rect().center());
    ASSERT_TRUE(JourneyApp::Settle([&] { return list->count() == 2; })) << "the add button added no row";
    EXPECT_TRUE(app.MenuItemEnabled({"Edit", "Undo"}));

    // The second row's context menu: its properties, where the user types a new name.
    app.AnswerDialog([](QWidget* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("m_nameEdit"));
        ASSERT_NE(name, nullptr);
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Opening Titles Sequence"));
        EXPECT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("OK")));
    });
    QPoint const secondRow = list->visualItemRect(list->item(1)).center();
    app.Click(list->viewport(), secondRow);
    app.Click(list->viewport(), secondRow, Qt::RightButton);
    QMenu* menu = nullptr;
    ASSERT_TRUE(JourneyApp::Settle([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }))
        << "no context menu";
    QAction* properties = ActionNamed(menu, QStringLiteral("Scene Properties"));
    ASSERT_NE(properties, nullptr);
    app.Click(menu, menu->actionGeometry(properties).center());
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << "the properties dialog did not open";
    EXPECT_TRUE(app.ShowsSoon(list->viewport(), [&](QImage const& shot) {
        return ShowsTwoScenesTheSecondRenamed(list, shot);
    })) << "the list does not show the renamed scene";

    app.AnswerFileDialog(app.HomeFile("Scenes"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Scenes.qdpd").GetUTF8Path()});
    list = ShowSceneList(app);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(app.ShowsSoon(list->viewport(), [&](QImage const& shot) {
        return ShowsTwoScenesTheSecondRenamed(list, shot);
    })) << "the reopened project does not list both scenes";
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}
