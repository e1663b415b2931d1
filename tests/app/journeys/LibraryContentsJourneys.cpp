// The template browser's contents as a user meets them: an image imported into a new folder and a scene element
// copied in the tree and pasted there make two rows that last after the libraries are saved; the template made so
// shows in the preview, and pasted into the scene it becomes a column of the exposure sheet that lasts after the
// project is saved and opened again. A shipped template shows its ink and fills in its icon and the preview, where
// it plays, as a sound of the library does. A template of an element pasted back keeps the element's exposure. A
// shipped template dropped on the exposure sheet's header or at a column's edge adds its columns in one undo step.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"
#include "PointerDragSupport.h"

#include "app/library/TB_LeftTreeCtrl.h"
#include "app/library/TB_PreviewCtrl.h"
#include "app/library/TB_RightListCtrl.h"
#include "app/shell/QDSDocument.h"
#include "document/library/TB_TemplateMgr.h"
#include "document/media/MMX_AudioOutput.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/support/MMX_ManualAudioOutput.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/preferences/PR_Preferences.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace LibraryContentsJourneysDetail {

TB_LeftTreeCtrl* Tree()
{
    return dynamic_cast<TB_LeftTreeCtrl*>(JourneyApp::Find(QString::fromLatin1(TB_LeftTreeCtrl::s_objectName)));
}

TB_RightListCtrl* List()
{
    return dynamic_cast<TB_RightListCtrl*>(JourneyApp::Find(QString::fromLatin1(TB_RightListCtrl::s_objectName)));
}

TB_LeftTreeCtrl* ShowBrowser(JourneyApp& app)
{
    const QStringList command = app.MenuPathOf("showTemplates");
    EXPECT_FALSE(command.isEmpty());
    if (command.isEmpty())
        return nullptr;
    if (!Tree() || !Tree()->isVisible())
        app.ChooseMenu({command.front(), QStringLiteral("Show Template Browser")});
    TB_LeftTreeCtrl* tree = Tree();
    EXPECT_NE(tree, nullptr);
    if (tree) {
        EXPECT_TRUE(JourneyApp::Settle([&] { return tree->isVisible() && List() && List()->isVisible(); }));
        app.Activate(tree);
    }
    return tree;
}

QTreeWidgetItem* Named(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& name)
{
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* item = parent ? parent->child(i) : tree->topLevelItem(i);
        if (item->text(0) == name)
            return item;
    }
    return nullptr;
}

void ClickItem(JourneyApp& app, QTreeWidget* tree, QTreeWidgetItem* item)
{
    tree->scrollToItem(item);
    app.Click(tree->viewport(), tree->visualItemRect(item).center());
    EXPECT_TRUE(JourneyApp::Settle([&] { return tree->currentItem() == item; }));
}

void Trigger(JourneyApp& app, const char* action)
{
    QAction* command = app.Action(action);
    ASSERT_NE(command, nullptr) << action;
    command->trigger();
}

// The first drawing element of the project's first scene, its scene item opened.
QTreeWidgetItem* FirstElement(QTreeWidget* tree)
{
    QTreeWidgetItem* project = tree->topLevelItem(0);
    project->setExpanded(true);
    QTreeWidgetItem* scene = project->child(0);
    if (!scene)
        return nullptr;
    scene->setExpanded(true);
    return scene->child(0);
}

// A new folder under the global library, named in place as the user does.
QTreeWidgetItem* NewFolder(JourneyApp& app, TB_LeftTreeCtrl* tree, const QString& name)
{
    QTreeWidgetItem* global = Named(tree, nullptr, QStringLiteral("Global Templates"));
    EXPECT_NE(global, nullptr);
    if (!global)
        return nullptr;
    ClickItem(app, tree, global);
    Trigger(app, "tbLeftNewCatalog");
    QLineEdit* editor = nullptr;
    EXPECT_TRUE(JourneyApp::Settle([&] {
        editor = tree->viewport()->findChild<QLineEdit*>();
        return editor != nullptr && editor->isVisible();
    }));
    if (!editor)
        return nullptr;
    editor->selectAll();
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    QTreeWidgetItem* folder = nullptr;
    EXPECT_TRUE(JourneyApp::Settle([&] { return (folder = Named(tree, global, name)) != nullptr; }));
    return folder;
}

QStringList RowNames()
{
    QStringList names;
    if (List()) {
        for (TB_RightListCtrlItem* row : List()->Rows())
            names << row->text(TB_RightListCtrl::kNameColumn);
    }
    names.sort();
    return names;
}

// Copies the scene's first element in the tree and pastes it into the folder: a template named after it.
void PasteElementInto(JourneyApp& app, TB_LeftTreeCtrl* tree, QTreeWidgetItem* folder)
{
    QTreeWidgetItem* element = FirstElement(tree);
    ASSERT_NE(element, nullptr) << "the scene shows no element";
    ClickItem(app, tree, element);
    Trigger(app, "tbLeftCopy");
    ClickItem(app, tree, folder);
    Trigger(app, "tbLeftPaste");
}

// Clicks the row twice, as a user opens it in the preview.
void OpenRow(JourneyApp& app, TB_RightListCtrlItem* row)
{
    QListWidget* icons = List()->IconView();
    const QPoint at = icons->visualItemRect(row->IconItem()).center();
    app.Click(icons->viewport(), at);
    QTest::mouseDClick(icons->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

TB_RightListCtrlItem* RowEndingWith(const QString& suffix)
{
    for (TB_RightListCtrlItem* row : List()->Rows()) {
        if (row->text(TB_RightListCtrl::kNameColumn).endsWith(suffix))
            return row;
    }
    return nullptr;
}

std::vector<QPoint> Stroke(QWidget const* canvas)
{
    return JourneyApp::Line(JourneyApp::At(canvas, 0.35, 0.4), JourneyApp::At(canvas, 0.65, 0.6));
}

bool IsText(QColor const& colour)
{
    return colour.lightness() < 90;
}

// The grid's columns whose first cell shows a drawing's name.
int ExposedColumns()
{
    auto* grid = qobject_cast<QTableView*>(JourneyApp::Find(QStringLiteral("Dope Sheet Grid")));
    if (!grid)
        return -1;
    // Other windows may cover the sheet: it is painted anew.
    const QImage shot = JourneyApp::Rendered(grid);
    const QPoint offset = grid->viewport()->mapTo(grid, QPoint(0, 0));
    int exposed = 0;
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        const QRect cell = grid->visualRect(grid->model()->index(0, column)).translated(offset);
        if (JourneyApp::Count(shot, cell.adjusted(10, 2, -2, -2), IsText) > 0)
            ++exposed;
    }
    return exposed;
}

void ShowExposureSheet(JourneyApp& app)
{
    QWidget* sheet = JourneyApp::Find(QStringLiteral("DopeSheetView"));
    const QStringList command = app.MenuPathOf("showDopeSheet");
    ASSERT_FALSE(command.isEmpty());
    if (!sheet || !sheet->isVisible())
        app.ChooseMenu({command.front(), QStringLiteral("Show Exposure Sheet")});
    ASSERT_TRUE(JourneyApp::Settle([&] {
        QWidget* shown = JourneyApp::Find(QStringLiteral("DopeSheetView"));
        return shown && shown->isVisible();
    }));
}

// The path of the first template file under the folder and the header the independent reader finds in it, or why it
// found none.
std::string ReadTemplateHeaderUnder(const PL_FileSpec& folder)
{
    QDirIterator files(folder.GetFilePath().ToQString(), {QStringLiteral("*.qdt")}, QDir::Files,
                       QDirIterator::Subdirectories);
    if (!files.hasNext())
        return "no template file in " + folder.GetUTF8Path() + ": " +
               QDir(folder.GetFilePath().ToQString()).entryList().join(QLatin1Char(' ')).toStdString();
    QProcess reader;
    reader.start(QStringLiteral("python3"),
                 {QStringLiteral(QD_TEST_DATA_DIR "/../document/library/read_library_file.py"),
                  QStringLiteral("template"), files.next()});
    const QString path = files.filePath();
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        return "the reader failed: " + reader.readAllStandardError().toStdString();
    return path.toStdString() + "\n" + reader.readAllStandardOutput().toStdString();
}

} // namespace LibraryContentsJourneysDetail

TEST_F(Journey, AnImportedImageAndAPastedElementAreTwoRowsAfterSavingAndStartingAgain)
{
    using namespace LibraryContentsJourneysDetail;
    const PL_FileSpec image = app.HomeFile("Sky.png");
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("24x24"),
                                                            QStringLiteral("xc:red"), image.GetFilePath().ToQString()}),
              0);
    ASSERT_TRUE(QDir().mkpath(app.HomeFile("Globals").GetFilePath().ToQString()));
    app.Preferences().m_globalTemplatePath = app.HomeFile("Globals");
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    app.Drag(canvas, Stroke(canvas));

    TB_LeftTreeCtrl* tree = ShowBrowser(app);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return tree->topLevelItemCount() >= 2; }));
    QTreeWidgetItem* props = NewFolder(app, tree, QStringLiteral("Props"));
    ASSERT_NE(props, nullptr);
    ClickItem(app, tree, props);
    app.AnswerFileDialog(image);
    Trigger(app, "tbRightImportImage");
    ASSERT_TRUE(JourneyApp::Settle([&] { return RowNames() == QStringList{QStringLiteral("Sky.png")}; }))
        << RowNames().join(QStringLiteral(", ")).toStdString();

    PasteElementInto(app, tree, props);
    ASSERT_TRUE(JourneyApp::Settle([&] { return RowNames().size() == 2; }))
        << RowNames().join(QStringLiteral(", ")).toStdString();
    TB_RightListCtrlItem* made = RowEndingWith(QStringLiteral(".qdt"));
    ASSERT_NE(made, nullptr) << RowNames().join(QStringLiteral(", ")).toStdString();
    OpenRow(app, made);
    EXPECT_TRUE(JourneyApp::Settle([&] { return List()->GetSelectedRow() == made; }));
    auto* preview = qobject_cast<QLabel*>(JourneyApp::Find(QStringLiteral("preview label")));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(app.ShowsSoon(preview, [](QImage const& shot) {
        return JourneyApp::Count(shot, shot.rect(), JourneyApp::IsInk) > 20;
    })) << "the preview does not show the template's stroke";

    app.ChooseMenu(app.MenuPathOf("saveGlobalTemplates"));
    app.Stop();
    const std::string header = ReadTemplateHeaderUnder(app.HomeFile("Globals"));
    EXPECT_NE(header.find("\ntemplate 3.1 "), std::string::npos) << header;

    app.Start();
    tree = ShowBrowser(app);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return Named(tree, nullptr, QStringLiteral("Global Templates")); }));
    QTreeWidgetItem* global = Named(tree, nullptr, QStringLiteral("Global Templates"));
    global->setExpanded(true);
    props = Named(tree, global, QStringLiteral("Props"));
    ASSERT_NE(props, nullptr) << "the folder did not last";
    ClickItem(app, tree, props);
    ASSERT_TRUE(JourneyApp::Settle([&] { return RowNames().size() == 2; }))
        << RowNames().join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(RowNames().contains(QStringLiteral("Sky.png")));
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}

namespace LibraryContentsJourneysDetail {

// The scene's element made a template of a new library folder, and that template pasted into the scene, whose item
// in the tree takes the template's elements as new columns.
void PasteATemplateOfTheElementIntoTheScene(JourneyApp& app)
{
    TB_LeftTreeCtrl* tree = ShowBrowser(app);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return tree->topLevelItemCount() >= 2; }));
    QTreeWidgetItem* props = NewFolder(app, tree, QStringLiteral("Props"));
    ASSERT_NE(props, nullptr);
    PasteElementInto(app, tree, props);
    ASSERT_TRUE(JourneyApp::Settle([&] { return RowEndingWith(QStringLiteral(".qdt")) != nullptr; }));
    TB_RightListCtrlItem* made = RowEndingWith(QStringLiteral(".qdt"));
    app.Click(List()->IconView()->viewport(), List()->IconView()->visualItemRect(made->IconItem()).center());
    ASSERT_TRUE(JourneyApp::Settle([&] { return List()->GetSelectedRow() == made; }));
    Trigger(app, "tbRightCopy");
    // Into the scene: its item in the tree takes the template's elements as new columns.
    QTreeWidgetItem* scene = tree->topLevelItem(0)->child(0);
    ASSERT_NE(scene, nullptr);
    ClickItem(app, tree, scene);
    Trigger(app, "tbLeftPaste");
}

} // namespace LibraryContentsJourneysDetail

TEST_F(Journey, ATemplatePastedIntoTheSceneIsAColumnOfTheExposureSheetAfterSavingAndOpening)
{
    using namespace LibraryContentsJourneysDetail;
    app.Preferences().m_globalTemplatePath = app.HomeFile("Globals");
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    app.Drag(canvas, Stroke(canvas));
    ShowExposureSheet(app);
    int before = 0;
    ASSERT_TRUE(JourneyApp::Settle([&] { return (before = ExposedColumns()) > 0; }));

    ASSERT_NO_FATAL_FAILURE(PasteATemplateOfTheElementIntoTheScene(app));
    EXPECT_TRUE(JourneyApp::Settle([&] { return ExposedColumns() == before + 1; }))
        << "the exposure sheet shows " << ExposedColumns() << " exposed columns";

    app.AnswerFileDialog(app.HomeFile("Film"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Film.qdpd").GetUTF8Path()});
    ShowExposureSheet(app);
    EXPECT_TRUE(JourneyApp::Settle([&] { return ExposedColumns() == before + 1; }))
        << "after opening, the exposure sheet shows " << ExposedColumns() << " exposed columns";
}

namespace LibraryContentsJourneysDetail {

QStringList RowsOf(JourneyApp& app, TB_LeftTreeCtrl* tree, QTreeWidgetItem* folder)
{
    ClickItem(app, tree, folder);
    JourneyApp::Settle([] { return false; }, 300);
    return RowNames();
}

} // namespace LibraryContentsJourneysDetail

TEST_F(Journey, ATemplateDraggedFromTheListOntoAnotherFolderOfTheTreeIsThereAfterSavingAndStartingAgain)
{
    using namespace LibraryContentsJourneysDetail;
    ASSERT_TRUE(QDir().mkpath(app.HomeFile("Globals").GetFilePath().ToQString()));
    app.Preferences().m_globalTemplatePath = app.HomeFile("Globals");
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    app.Drag(canvas, Stroke(canvas));

    TB_LeftTreeCtrl* tree = ShowBrowser(app);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return tree->topLevelItemCount() >= 2; }));
    QTreeWidgetItem* shelf = NewFolder(app, tree, QStringLiteral("Shelf"));
    QTreeWidgetItem* props = NewFolder(app, tree, QStringLiteral("Props"));
    ASSERT_TRUE(shelf && props);
    PasteElementInto(app, tree, props);
    ASSERT_TRUE(JourneyApp::Settle([&] { return RowEndingWith(QStringLiteral(".qdt")) != nullptr; }));
    const QString made = RowEndingWith(QStringLiteral(".qdt"))->text(TB_RightListCtrl::kNameColumn);

    // The browser opens low on this small screen: the user moves it up to see the whole tree.
    tree->window()->move(tree->window()->x(), 200);
    ASSERT_TRUE(JourneyApp::Settle([&] { return tree->window()->y() == 200; }));
    QListWidget* icons = List()->IconView();
    const QPoint from = icons->viewport()->mapToGlobal(
        icons->visualItemRect(RowEndingWith(QStringLiteral(".qdt"))->IconItem()).center());
    tree->scrollToItem(shelf);
    const QPoint to = tree->viewport()->mapToGlobal(tree->visualItemRect(shelf).center());
    pointer_drag_support::DragWithThePointer(from, to);
    ASSERT_TRUE(pointer_drag_support::AwaitTheDrop()) << "the pointer never let go";
    const QStringList inProps = RowsOf(app, tree, props);
    EXPECT_TRUE(RowsOf(app, tree, shelf).contains(made))
        << "Shelf: " << RowNames().join(QStringLiteral(", ")).toStdString()
        << "; Props: " << inProps.join(QStringLiteral(", ")).toStdString();

    app.ChooseMenu(app.MenuPathOf("saveGlobalTemplates"));
    app.Stop();

    app.Start();
    tree = ShowBrowser(app);
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* global = nullptr;
    ASSERT_TRUE(
        JourneyApp::Settle([&] { return (global = Named(tree, nullptr, QStringLiteral("Global Templates"))); }));
    global->setExpanded(true);
    shelf = Named(tree, global, QStringLiteral("Shelf"));
    ASSERT_NE(shelf, nullptr) << "the folder did not last";
    EXPECT_TRUE(RowsOf(app, tree, shelf).contains(made)) << RowNames().join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}

namespace LibraryContentsJourneysDetail {

// A colour the shipped ball is filled with: a strong red.
bool IsRedFill(QColor const& colour)
{
    return colour.red() > 180 && colour.green() < 90 && colour.blue() < 90;
}

// The library the build wrote, where an installed program finds it beside itself, for the journey's length.
struct ShippedLibrary
{
    PL_FileSpec installed = TB_TemplateMgr::GetResourceCatalog();
    ShippedLibrary()
    {
        TB_TemplateMgr::SetResourceCatalog(PL_FileSpec(QD_SHIPPED_TEMPLATES_DIR "/Quen Dala Templates.qdc"));
    }
    ~ShippedLibrary() { TB_TemplateMgr::SetResourceCatalog(installed); }
    ShippedLibrary(ShippedLibrary const&) = delete;
    ShippedLibrary& operator=(ShippedLibrary const&) = delete;
};

// The shipped library's row of that name, its folder chosen in the tree; null after reporting why.
TB_RightListCtrlItem* ShippedRow(JourneyApp& app, QString const& name)
{
    TB_LeftTreeCtrl* tree = ShowBrowser(app);
    if (!tree)
        return nullptr;
    QTreeWidgetItem* shipped = nullptr;
    if (!JourneyApp::Settle([&] { return (shipped = Named(tree, nullptr, QStringLiteral("Quen Dala Templates"))); })) {
        ADD_FAILURE() << "the tree shows no shipped library";
        return nullptr;
    }
    ClickItem(app, tree, shipped);
    TB_RightListCtrlItem* row = nullptr;
    if (!JourneyApp::Settle([&] { return (row = RowEndingWith(name)) != nullptr; }))
        ADD_FAILURE() << "no row " << name.toStdString() << ": " << RowNames().join(QStringLiteral(", ")).toStdString();
    return row;
}

} // namespace LibraryContentsJourneysDetail

// The shipped templates are drawn in black ink filled with colours of their palette: the ball shows in its large
// icon and in the preview, and ▶ plays its frames there, each showing the ball where it bounces.
TEST_F(Journey, AShippedTemplateShowsItsInkAndFillsInTheIconAndThePreviewAndPlays)
{
    using namespace LibraryContentsJourneysDetail;
    ShippedLibrary const shipped;
    app.Start();
    ASSERT_NE(ShippedRow(app, QStringLiteral("Bouncing Ball")), nullptr);

    // Large icons show each template's first frame.
    Trigger(app, "tbRightLargeIcons");
    QListWidget* icons = List()->IconView();
    JourneyApp::Settle([&] { return icons->isVisible(); });
    // The rows are made anew as the view changes.
    TB_RightListCtrlItem* const ball = RowEndingWith(QStringLiteral("Bouncing Ball"));
    ASSERT_NE(ball, nullptr);
    QRect const icon = icons->visualItemRect(ball->IconItem());
    EXPECT_TRUE(app.ShowsSoon(icons->viewport(), [&](QImage const& shot) {
        return JourneyApp::Count(shot, icon, IsRedFill) > 20 && JourneyApp::Count(shot, icon, JourneyApp::IsInk) > 5;
    })) << "the large icon does not show the ball";

    // Picked in the list, the template shows in the preview.
    app.Click(icons->viewport(), icon.center());
    auto* preview = dynamic_cast<TB_PreviewCtrl*>(JourneyApp::Find(QStringLiteral("Template Browser Preview Ctrl")));
    ASSERT_NE(preview, nullptr);
    QLabel* label = preview->GetLabel();
    QImage first;
    EXPECT_TRUE(app.ShowsSoon(
        label,
        [](QImage const& shot) {
            return JourneyApp::Count(shot, shot.rect(), IsRedFill) > 50 &&
                   JourneyApp::Count(shot, shot.rect(), JourneyApp::IsInk) > 20;
        },
        &first))
        << "the preview does not show the ball";

    // Played, the frames follow one another to the last, each showing the ball, the last elsewhere than the first.
    ASSERT_TRUE(preview->GetPlayButton()->isEnabled()) << "the preview offers no play";
    app.Click(preview->GetPlayButton(), preview->GetPlayButton()->rect().center());
    int const last = preview->GetFrameCount() - 1;
    ASSERT_GT(last, 0);
    std::vector<int> shown;
    ASSERT_TRUE(JourneyApp::Settle([&] {
        int const frame = preview->GetCurrentFrame();
        if (shown.empty() || shown.back() != frame) {
            shown.push_back(frame);
            QImage const shot = app.Shot(label);
            EXPECT_GT(JourneyApp::Count(shot, shot.rect(), IsRedFill), 50) << "frame " << frame << " shows no ball";
        }
        return frame == last && !preview->GetTimer()->isActive();
    })) << "the preview did not play to its last frame";
    QImage const end = app.Shot(label);
    EXPECT_NE(end, first) << "the last frame shows what the first did";
}

// A sound of the library picked in the list plays in the preview with ▶: the device hears it while the slider runs.
TEST_F(Journey, ASoundOfTheLibraryPlaysInThePreview)
{
    using namespace LibraryContentsJourneysDetail;
    auto record = std::make_shared<MMX_ManualAudioOutput::Record>();
    UT_Hook<MMX_AudioOutput::Factory>::ScopedOverride const device(
        MMX_AudioOutput::FactoryHook(), [record] { return std::make_unique<MMX_ManualAudioOutput>(record); });
    PL_FileSpec const wav = app.HomeFile("Tone.wav");
    if (QProcess::execute(QStringLiteral("sox"),
                          {"-n", "-r", "22050", "-b", "16", "-c", "1", QString::fromStdString(wav.GetUTF8Path()),
                           "synth", "1", "sine", "440"}) != 0)
        GTEST_SKIP() << "sox makes the sound";
    ASSERT_TRUE(QDir().mkpath(app.HomeFile("Globals").GetFilePath().ToQString()));
    app.Preferences().m_globalTemplatePath = app.HomeFile("Globals");
    app.Start();
    TB_LeftTreeCtrl* tree = ShowBrowser(app);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return tree->topLevelItemCount() >= 2; }));
    QTreeWidgetItem* sounds = NewFolder(app, tree, QStringLiteral("Sounds"));
    ASSERT_NE(sounds, nullptr);
    ClickItem(app, tree, sounds);
    app.AnswerFileDialog(wav);
    Trigger(app, "tbRightImportSound");
    TB_RightListCtrlItem* row = nullptr;
    ASSERT_TRUE(JourneyApp::Settle([&] { return (row = RowEndingWith(QStringLiteral("Tone.wav"))) != nullptr; }))
        << RowNames().join(QStringLiteral(", ")).toStdString();

    QListWidget* icons = List()->IconView();
    app.Click(icons->viewport(), icons->visualItemRect(row->IconItem()).center());
    auto* preview = dynamic_cast<TB_PreviewCtrl*>(JourneyApp::Find(QStringLiteral("Template Browser Preview Ctrl")));
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return preview->GetPlayButton()->isEnabled(); }))
        << "the preview offers no play for the sound";
    app.Click(preview->GetPlayButton(), preview->GetPlayButton()->rect().center());
    // The device plays what it is given until the preview has run to its end.
    ASSERT_TRUE(JourneyApp::Settle([&] {
        while (record->PlayOne()) {
        }
        return preview->GetCurrentFrame() == preview->GetFrameCount() - 1 && !preview->GetTimer()->isActive();
    })) << "the preview did not run to the end of the sound";
    std::vector<std::int16_t> const heard = record->AllSamples();
    EXPECT_GT(std::count_if(heard.begin(), heard.end(), [](std::int16_t sample) { return std::abs(sample) > 2000; }),
              1000)
        << "the device heard nothing of the tone";
}

// A template made of an element keeps the element's timing: pasted back into the scene it exposes its drawings on
// the frames the element did, gaps included, not each drawing once in a row.
TEST_F(Journey, ATemplateOfAnElementPastedBackKeepsItsExposure)
{
    using namespace LibraryContentsJourneysDetail;
    app.Preferences().m_globalTemplatePath = app.HomeFile("Globals");
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    app.Drag(canvas, Stroke(canvas));
    // A second drawing two frames on: the element shows a drawing, nothing, a drawing.
    app.ChooseMenu(app.MenuPathOf("globalNextFrame"));
    app.ChooseMenu(app.MenuPathOf("globalNextFrame"));
    app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.4, 0.7), JourneyApp::At(canvas, 0.6, 0.3)));
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    std::vector<std::string> shown;
    ASSERT_TRUE(JourneyApp::Settle([&] { return exposure_sheet_support::OneColumnShowsCells(grid, "x-x-", shown); }))
        << "the element does not show its two drawings apart";

    ASSERT_NO_FATAL_FAILURE(PasteATemplateOfTheElementIntoTheScene(app));

    EXPECT_TRUE(JourneyApp::Settle([&] {
        exposure_sheet_support::OneColumnShowsCells(grid, "x-x-", shown);
        return std::count(shown.begin(), shown.end(), "x-x-") == 2;
    })) << "the columns show "
        << ::testing::PrintToString(shown)
        << (JourneyApp::Keep(JourneyApp::Rendered(grid), QStringLiteral("pasted")), "");
}

namespace LibraryContentsJourneysDetail {

// Moves the window where it leaves the area clear: right of it, below, left or above, the first place that fits.
void MoveClearOf(QWidget* window, QRect const& clear)
{
    QRect const screen = window->screen()->availableGeometry();
    QSize const size = window->frameGeometry().size();
    std::vector<QPoint> const places = {{clear.right() + 8, screen.top()},
                                        {screen.left(), clear.bottom() + 8},
                                        {clear.left() - size.width() - 8, screen.top()},
                                        {screen.left(), clear.top() - size.height() - 8}};
    QPoint place = screen.bottomRight() - QPoint(size.width(), size.height());
    for (QPoint const& candidate : places) {
        if (screen.contains(QRect(candidate, size))) {
            place = candidate;
            break;
        }
    }
    window->move(place);
    JourneyApp::Settle([&] { return window->frameGeometry().topLeft() == place; }, 3000);
}

// A place of the exposure sheet to drop on: the widget the pointer is over there and the point in it.
struct DropPlace
{
    QString name;
    QWidget* widget;
    QPoint point;
};

} // namespace LibraryContentsJourneysDetail

// The shipped ball dragged from the browser onto a column's header, onto the header right of the last column and onto
// the cells at a column's left edge goes in as its levels, new columns there. Each drop is one undo step named after
// the drop from the library, and one Undo takes its columns away again.
TEST_F(Journey, AShippedTemplateDroppedOnTheSheetsHeaderOrAtAColumnAddsItsLevelsUndoneInOneStep)
{
    using namespace LibraryContentsJourneysDetail;
    ShippedLibrary const shipped;
    app.Start();
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(ShippedRow(app, QStringLiteral("Bouncing Ball")), nullptr);
    QWidget* browser = Tree()->window();
    MoveClearOf(browser, QRect(grid->mapToGlobal(QPoint(0, 0)), grid->size()));
    app.Activate(Tree());
    UT_UndoRedoManager& history = *app.Application().GetWorkingDoc()->GetAnimationSet()->GetUndoRedoManager();

    QHeaderView* header = grid->horizontalHeader();
    int const last = exposure_sheet_support::Columns(grid) - 1;
    int const afterLast = header->sectionViewportPosition(last) + header->sectionSize(last) + 20;
    std::vector<DropPlace> places = {
        {QStringLiteral("the first column's header"), header->viewport(),
         QPoint(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2)},
        {QStringLiteral("the first column's cells at its left edge"), grid->viewport(),
         exposure_sheet_support::CellRect(grid, 2, 0).topLeft() + QPoint(3, 4)}};
    if (afterLast < header->viewport()->width())
        places.push_back({QStringLiteral("the header right of the last column"), header->viewport(),
                          QPoint(afterLast, header->height() / 2)});
    for (DropPlace const& place : places) {
        SCOPED_TRACE(place.name.toStdString());
        TB_RightListCtrlItem* const ball = RowEndingWith(QStringLiteral("Bouncing Ball"));
        ASSERT_NE(ball, nullptr);
        QListWidget* icons = List()->IconView();
        QPoint const from = icons->viewport()->mapToGlobal(icons->visualItemRect(ball->IconItem()).center());
        QPoint const to = place.widget->mapToGlobal(place.point);
        ASSERT_EQ(QApplication::widgetAt(to), place.widget) << "the place is covered";
        int const before = exposure_sheet_support::Columns(grid);
        std::size_t const undos = history.GetUndoCount();

        pointer_drag_support::DragWithThePointer(from, to);
        // The library's drag closes its undo step when the button has gone up and the drop is done.
        EXPECT_TRUE(JourneyApp::Settle([&] { return history.GetUndoCount() != undos; }, 10000))
            << "the drop left no undo step";
        EXPECT_TRUE(JourneyApp::Settle([&] { return exposure_sheet_support::Columns(grid) > before; }))
            << "the sheet shows " << exposure_sheet_support::Columns(grid) << " columns, as before"
            << (JourneyApp::Keep(app.Shot(grid), QStringLiteral("dropped")), "");
        EXPECT_EQ(history.GetUndoCount(), undos + 1) << "the drop is not one undo step";
        EXPECT_EQ(app.Action("undo")->text().remove(QLatin1Char('&')), QStringLiteral("Undo Copy from Library"));

        app.ChooseMenu({"Edit", "Undo Copy from Library"});
        EXPECT_TRUE(JourneyApp::Settle([&] { return exposure_sheet_support::Columns(grid) == before; }))
            << "one Undo left " << exposure_sheet_support::Columns(grid) << " columns of " << before;
        EXPECT_EQ(history.GetUndoCount(), undos);
        app.Activate(Tree());
    }
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}

namespace LibraryContentsJourneysDetail {

// A column to drop the shipped ball on, and the name of the undo step the drop makes there.
struct CellDrop
{
    QString name;
    char const* newColumn; // the button that adds the column; null: the new scene's drawing column
    QString step;
};

// The eight drawings of the ball from the fourth row on, where it is dropped.
constexpr int kDropRow = 3;
std::string const kNoCells(14, '-');
std::string const kBallFromTheDropRow = "---xxxxxxxx---";

// The first `rows` cells of every column, as CellsShowingText reads them.
std::vector<std::string> ColumnsShowing(QTableView* grid, int rows)
{
    std::vector<std::string> shown;
    for (int column = 0; column < exposure_sheet_support::Columns(grid); ++column)
        shown.push_back(exposure_sheet_support::CellsShowingText(grid, column, rows));
    return shown;
}

} // namespace LibraryContentsJourneysDetail

// The shipped ball dropped on a cell: on the drawing column its drawings fill the cells from there on, on a media
// column it is linked there as a clip. No column is added; each drop is one undo step named after what it did, one
// Undo takes it away and Redo brings it back; saved and opened again, both columns keep the ball.
TEST_F(Journey, AShippedTemplateDroppedOnACellFillsADrawingColumnOrIsLinkedInAMediaColumn)
{
    using namespace LibraryContentsJourneysDetail;
    ShippedLibrary const shipped;
    app.Start();
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(ShippedRow(app, QStringLiteral("Bouncing Ball")), nullptr);
    MoveClearOf(Tree()->window(), QRect(grid->mapToGlobal(QPoint(0, 0)), grid->size()));
    UT_UndoRedoManager& history = *app.Application().GetWorkingDoc()->GetAnimationSet()->GetUndoRedoManager();
    int const rows = int(kNoCells.size());

    std::vector<CellDrop> const drops = {
        {QStringLiteral("the drawing column's cell"), nullptr, QStringLiteral("Copy from Library")},
        {QStringLiteral("a media column's cell"), "addMediaElement", QStringLiteral("Link from Library")}};
    for (CellDrop const& drop : drops) {
        SCOPED_TRACE(drop.name.toStdString());
        if (drop.newColumn) {
            ASSERT_TRUE(exposure_sheet_support::AddColumnWithButton(app, grid, drop.newColumn));
        }
        // A new column comes in at the current one and is current.
        int const column = drop.newColumn ? grid->currentIndex().column() : 0;
        ASSERT_EQ(exposure_sheet_support::CellsShowingText(grid, column, rows), kNoCells);
        int const columns = exposure_sheet_support::Columns(grid);
        std::size_t const undos = history.GetUndoCount();
        app.Activate(Tree());
        QListWidget* icons = List()->IconView();
        QPoint const from = icons->viewport()->mapToGlobal(
            icons->visualItemRect(RowEndingWith(QStringLiteral("Bouncing Ball"))->IconItem()).center());
        QPoint const to =
            grid->viewport()->mapToGlobal(exposure_sheet_support::CellRect(grid, kDropRow, column).center());
        ASSERT_EQ(QApplication::widgetAt(to), grid->viewport()) << "the cell is covered";

        pointer_drag_support::DragWithThePointer(from, to);
        // The library's drag closes its undo step when the button has gone up and the drop is done.
        EXPECT_TRUE(JourneyApp::Settle([&] { return history.GetUndoCount() != undos; }, 10000))
            << "the drop left no undo step";
        EXPECT_TRUE(JourneyApp::Settle([&] {
            return exposure_sheet_support::CellsShowingText(grid, column, rows) == kBallFromTheDropRow;
        })) << "the column shows "
            << exposure_sheet_support::CellsShowingText(grid, column, rows)
            << (JourneyApp::Keep(JourneyApp::Rendered(grid), QStringLiteral("dropped")), "");
        EXPECT_EQ(exposure_sheet_support::Columns(grid), columns);
        EXPECT_EQ(history.GetUndoCount(), undos + 1) << "the drop is not one undo step";
        EXPECT_EQ(app.Action("undo")->text().remove(QLatin1Char('&')), QStringLiteral("Undo ") + drop.step);

        app.ChooseMenu({QStringLiteral("Edit"), QStringLiteral("Undo ") + drop.step});
        EXPECT_TRUE(JourneyApp::Settle([&] {
            return exposure_sheet_support::CellsShowingText(grid, column, rows) == kNoCells;
        })) << "after one Undo the column shows "
            << exposure_sheet_support::CellsShowingText(grid, column, rows);
        EXPECT_EQ(history.GetUndoCount(), undos);
        app.ChooseMenu({QStringLiteral("Edit"), QStringLiteral("Redo ") + drop.step});
        EXPECT_TRUE(JourneyApp::Settle([&] {
            return exposure_sheet_support::CellsShowingText(grid, column, rows) == kBallFromTheDropRow;
        })) << "after Redo the column shows "
            << exposure_sheet_support::CellsShowingText(grid, column, rows);
    }
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();

    app.AnswerFileDialog(app.HomeFile("Ball"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();
    app.Start({app.HomeFile("Ball.qdpd").GetUTF8Path()});
    grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    std::vector<std::string> const both(drops.size(), kBallFromTheDropRow);
    std::vector<std::string> shown;
    EXPECT_TRUE(JourneyApp::Settle([&] { return (shown = ColumnsShowing(grid, rows)) == both; }))
        << "after opening, the columns show " << ::testing::PrintToString(shown);
}
