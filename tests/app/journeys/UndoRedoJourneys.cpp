// Undo and redo as a user meets them: a character drawn with many tools, undone to the empty paper and redone to
// the end, every step showing what it showed going forward, and the drawing saved at the end the one saved before
// the undos; the eraser at narrow and wide pens.
#include "JourneyApp.h"
#include "SavedDrawingsSupport.h"

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace undo_redo_journeys {

// Every drawing file of the saved project, by name.
using saved_drawings_support::DrawingFiles;
using saved_drawings_support::SaveAs;

void Reopen(JourneyApp& app, std::string const& project)
{
    app.ChooseMenu({"File", "Close"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas() == nullptr; })) << "the project's views stay";
    app.AnswerFileDialog(app.HomeFile(project + ".qdpd/" + project + ".qdp"));
    app.ChooseMenu({"File", "Open"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas() != nullptr && app.Canvas()->isVisible(); }))
        << "the project did not open";
}

// The pen's minimum and maximum typed into the Pen tab, the maximum first: each field pushes the other along.
void SetPen(JourneyApp& app, int minimum, int maximum)
{
    ASSERT_TRUE(app.ShowPropertyTab(QStringLiteral("Pen"))) << "the property bar shows no Pen tab";
    for (auto const& [name, value] : {std::pair{"maxLineEdit", maximum}, std::pair{"minLineEdit", minimum}}) {
        auto* field = qobject_cast<QLineEdit*>(JourneyApp::Find(QString::fromLatin1(name), app.PropertyBar()));
        ASSERT_NE(field, nullptr) << "the Pen tab shows no " << name;
        app.Type(field, QString::number(value));
        ASSERT_EQ(field->text(), QString::number(value)) << name;
    }
}

// A pen of the Pen tab's list chosen by a click on its row: a choice, not an edit of the pen, so no undo step.
void PickPen(JourneyApp& app, int row)
{
    ASSERT_TRUE(app.ShowPropertyTab(QStringLiteral("Pen"))) << "the property bar shows no Pen tab";
    auto* pens = qobject_cast<QListWidget*>(JourneyApp::Find(QStringLiteral("penSizeListBox"), app.PropertyBar()));
    ASSERT_NE(pens, nullptr) << "the Pen tab shows no list of pens";
    ASSERT_LT(row, pens->count());
    pens->scrollToItem(pens->item(row));
    app.Click(pens->viewport(), pens->visualItemRect(pens->item(row)).center());
    ASSERT_EQ(pens->currentRow(), row);
}

// The Edit menu's undo item as the menu shows it when it opens.
QString UndoItem(JourneyApp& app)
{
    if (!app.MenuItemEnabled("undo"))
        return {};
    return app.Action("undo")->text().remove(QLatin1Char('&'));
}

// How many pixels the two pictures show differently.
int Differences(QImage const& one, QImage const& other)
{
    if (one.size() != other.size())
        return one.width() * one.height() + 1;
    int differences = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            differences += one.pixel(x, y) != other.pixel(x, y) ? 1 : 0;
    return differences;
}

struct Step
{
    char const* name;
    // Grouping, ungrouping and a paste in place change the drawing and not its picture.
    bool changesPicture;
    std::function<void()> act;
};

} // namespace undo_redo_journeys

TEST_F(Journey, ACharacterDrawnWithManyToolsUndoesToThePaperAndRedoesStepByStep)
{
    using namespace undo_redo_journeys;
    app.Start();
    QWidget* canvas = app.Canvas();
    auto at = [canvas](double x, double y) { return JourneyApp::At(canvas, x, y); };
    // Keys go to the window with the focus: the drawing view's, not a tool bar's just clicked.
    auto const press = [&](QKeySequence const& keys) {
        app.Activate(canvas);
        app.PressKeys(keys);
    };
    auto const pressKeysOf = [&](char const* action) { press(app.Action(action)->shortcut()); };
    // What undo gives back of the selection is the tools' business, not the drawing's: each picture is taken with
    // nothing selected and the brush chosen, which shows nothing of its own over the drawing.
    auto const plain = [&] {
        app.ChooseTool("brushTool");
        pressKeysOf("deselect");
    };
    auto const select = [&](QPoint on) {
        app.ChooseTool("drawingSelectTool");
        app.Click(canvas, on);
    };
    auto const paintRed = [&](QPoint inside) {
        app.ArrangePenColour(1);
        app.ChooseTool("paintTool");
        app.Click(canvas, inside);
        app.ArrangePenColour(0);
    };
    QPoint const hair = at(0.46, 0.075);
    // On the ellipse, away from the handles of the head's box.
    QPoint const head = at(0.43, 0.31);
    // A quarter down each leg: the middles of a leg's long sides are the handles of its box.
    QPoint const leftLeg = at(0.4475, 0.75);
    QPoint const rightLeg = at(0.555, 0.75);
    QPoint const sideways = at(0.1, 0) - at(0, 0);

    // Each step is one gesture or command, and one undo step.
    std::vector<Step> const steps{
        {"ellipse head", true,
         [&] {
             app.ChooseTool("ellipseTool");
             app.Drag(canvas, JourneyApp::Line(at(0.4, 0.1), at(0.6, 0.35)));
         }},
        {"rectangle body", true,
         [&] {
             app.ChooseTool("rectangleTool");
             app.Drag(canvas, JourneyApp::Line(at(0.38, 0.4), at(0.62, 0.7)));
         }},
        {"line neck", true,
         [&] {
             app.ChooseTool("lineTool");
             app.Drag(canvas, JourneyApp::Line(at(0.5, 0.35), at(0.5, 0.4)));
         }},
        {"left arm from the body's edge", true,
         [&] {
             app.ChooseTool("polylineTool");
             for (QPoint const& anchor : {at(0.38, 0.45), at(0.28, 0.55), at(0.22, 0.45)})
                 app.Click(canvas, anchor);
             app.PressKeys(QKeySequence(Qt::Key_Return));
         }},
        {"right arm", true,
         [&] {
             app.ChooseTool("polylineTool");
             for (QPoint const& anchor : {at(0.64, 0.45), at(0.72, 0.55), at(0.78, 0.45)})
                 app.Click(canvas, anchor);
             app.PressKeys(QKeySequence(Qt::Key_Return));
         }},
        {"left leg", true,
         [&] {
             PickPen(app, 0);
             app.Drag(canvas, JourneyApp::Line(at(0.45, 0.7), at(0.43, 0.9)));
         }},
        {"right leg with a thinner pen", true,
         [&] {
             PickPen(app, 1);
             app.Drag(canvas, JourneyApp::Line(at(0.55, 0.7), at(0.57, 0.9)));
         }},
        // Across the head's outline, before the head is painted: the fill's redo then names strokes of a drawing
        // that an undo took away and a redo put back.
        {"hair", true,
         [&] {
             app.ChooseTool("pencilTool");
             app.Drag(canvas, JourneyApp::Line(at(0.44, 0.04), at(0.52, 0.18)));
         }},
        {"head painted", true, [&] { paintRed(at(0.5, 0.26)); }},
        {"body painted", true, [&] { paintRed(at(0.5, 0.5)); }},
        {"eraser across the body's side", true,
         [&] {
             app.ChooseTool("eraserTool");
             app.Drag(canvas, JourneyApp::Line(at(0.57, 0.5), at(0.67, 0.53)));
         }},
        {"cutter across the body", true,
         [&] {
             app.ChooseTool("cutterTool");
             app.Drag(canvas, JourneyApp::Line(at(0.3, 0.6), at(0.7, 0.62)));
         }},
        {"left leg moved", true,
         [&] {
             select(leftLeg);
             app.Drag(canvas, JourneyApp::Line(leftLeg, leftLeg - sideways / 2));
         }},
        {"head grouped", false,
         [&] {
             app.ChooseTool("drawingSelectTool");
             app.Drag(canvas, JourneyApp::Line(at(0.3, 0.01), at(0.7, 0.37)));
             pressKeysOf("groupSelection");
         }},
        {"head ungrouped", false,
         [&] {
             select(head);
             pressKeysOf("ungroupSelection");
         }},
        {"hair sent to the back", true,
         [&] {
             select(hair);
             pressKeysOf("sendToBack");
         }},
        {"right leg copied and pasted", false,
         [&] {
             select(rightLeg);
             press(QKeySequence::Copy);
             press(QKeySequence::Paste);
         }},
        {"pasted leg moved", true,
         [&] {
             select(rightLeg);
             app.Drag(canvas, JourneyApp::Line(rightLeg, rightLeg + sideways));
         }},
        {"text", true,
         [&] {
             app.ChooseTool("textTool");
             app.Click(canvas, at(0.15, 0.8));
             app.PressKeys(QKeySequence(Qt::Key_Q));
             app.PressKeys(QKeySequence(Qt::Key_Escape));
         }},
    };
    plain();
    std::vector<QImage> shots{app.Shot(canvas)};
    for (Step const& step : steps) {
        step.act();
        plain();
        QImage const& before = shots.back();
        QImage shot;
        // A step that changes the picture is seen to: the shot is then the step's whole result.
        if (step.changesPicture)
            EXPECT_TRUE(app.ShowsSoon(
                canvas, [&](QImage const& picture) { return Differences(picture, before) > 0; }, &shot))
                << step.name << " shows nothing new";
        else
            shot = app.Shot(canvas);
        JourneyApp::Keep(shot, QString::fromLatin1(step.name));
        shots.push_back(shot);
    }
    SaveAs(app, "Before");
    std::map<QString, QByteArray> const before = DrawingFiles(app, "Before");
    ASSERT_FALSE(before.empty()) << "the project saved no drawing";

    for (std::size_t k = steps.size(); k > 0; --k) {
        press(QKeySequence::Undo);
        plain();
        QImage const& expected = shots[k - 1];
        QImage last;
        EXPECT_TRUE(app.ShowsSoon(
            canvas, [&](QImage const& shot) { return Differences(shot, expected) == 0; }, &last))
            << steps[k - 1].name << " undone: " << Differences(last, expected) << " pixels differ";
    }
    EXPECT_FALSE(app.MenuItemEnabled("undo")) << "undo steps left at the empty paper";
    for (std::size_t k = 1; k <= steps.size(); ++k) {
        press(QKeySequence::Redo);
        plain();
        QImage const& expected = shots[k];
        QImage last;
        EXPECT_TRUE(app.ShowsSoon(
            canvas, [&](QImage const& shot) { return Differences(shot, expected) == 0; }, &last))
            << steps[k - 1].name << " redone: " << Differences(last, expected) << " pixels differ";
        JourneyApp::Keep(last, QStringLiteral("redo %1").arg(k));
    }
    EXPECT_FALSE(app.MenuItemEnabled("redo")) << "redo steps left at the end";
    SaveAs(app, "After");
    EXPECT_TRUE(DrawingFiles(app, "After") == before) << "the drawing saved after the redos differs";
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}

namespace undo_redo_journeys {

struct EraserPen
{
    int minimum;
    int maximum;
    // How high its line lies, as a fraction of the view.
    double height;
};

// The ink in the column of the view through the point, within a band around the line there.
int InkAcross(QImage const& shot, QPoint onLine)
{
    return JourneyApp::Count(shot, QRect(onLine.x(), onLine.y() - 8, 1, 17), JourneyApp::IsInkSelectedOrNot);
}

// Whether the line is cut near the point: a column there without its ink.
bool GapNear(QImage const& shot, QPoint onLine)
{
    for (int dx = -4; dx <= 4; ++dx)
        if (InkAcross(shot, onLine + QPoint(dx, 0)) == 0)
            return true;
    return false;
}

// Nearer, on bare paper: a narrow eraser's gap is a few pixels wide, and the grid's lines are not the line's. The
// view shows the drawing so after it is opened again too.
void NearerOnBarePaper(JourneyApp& app)
{
    QWidget* zoomIn = app.ViewToolButton("zoomIn");
    ASSERT_NE(zoomIn, nullptr);
    for (int zoom = 0; zoom < 2; ++zoom)
        app.Click(zoomIn, zoomIn->rect().center());
    QStringList const grid = app.MenuPathOf("showHideGrid");
    ASSERT_FALSE(grid.isEmpty()) << "no menu shows or hides the grid";
    if (grid.last().startsWith(QStringLiteral("Hide")))
        app.ChooseMenu(grid);
}

} // namespace undo_redo_journeys

TEST_F(Journey, TheEraserCutsAFourPixelLineAtNarrowAndWidePensAndFilesNothingOverEmptyPaper)
{
    using namespace undo_redo_journeys;
    app.Start();
    NearerOnBarePaper(app);
    QWidget* canvas = app.Canvas();
    EraserPen const pens[] = {{4, 8, 0.3}, {10, 10, 0.6}};
    constexpr double eraserAt = 0.6;

    // Each line's ink on both sides of where the eraser goes, and there a gap or none.
    auto const gaps = [&](bool cut) {
        return [&pens, cut](QImage const& shot) {
            auto const on = [&shot](double x, double y) {
                return QPoint(static_cast<int>(x * shot.width()), static_cast<int>(y * shot.height()));
            };
            for (EraserPen const& pen : pens) {
                bool const sides =
                    InkAcross(shot, on(0.3, pen.height)) > 0 && InkAcross(shot, on(0.75, pen.height)) > 0;
                if (!sides || GapNear(shot, on(eraserAt, pen.height)) != cut)
                    return false;
            }
            return true;
        };
    };
    auto at = [canvas](double x, double y) { return JourneyApp::At(canvas, x, y); };
    for (EraserPen const& pen : pens) {
        app.ChooseTool("lineTool");
        SetPen(app, 4, 4);
        app.Drag(canvas, JourneyApp::Line(at(0.2, pen.height), at(0.8, pen.height)));
    }
    QImage shot;
    ASSERT_TRUE(app.ShowsSoon(canvas, gaps(false), &shot)) << "the whole lines";
    JourneyApp::Keep(shot, QStringLiteral("lines"));

    for (EraserPen const& pen : pens) {
        SCOPED_TRACE(std::to_string(pen.minimum) + "/" + std::to_string(pen.maximum));
        app.ChooseTool("eraserTool");
        SetPen(app, pen.minimum, pen.maximum);
        // Over empty paper the eraser wipes nothing and files nothing: the undo item stays the last one's.
        QString const undo = UndoItem(app);
        app.Drag(canvas, JourneyApp::Line(at(eraserAt - 0.1, pen.height + 0.1), at(eraserAt + 0.1, pen.height + 0.12)));
        EXPECT_EQ(UndoItem(app).toStdString(), undo.toStdString()) << "the eraser over empty paper filed a step";
        app.Drag(canvas, JourneyApp::Line(at(eraserAt, pen.height - 0.05), at(eraserAt, pen.height + 0.05)));
        EXPECT_NE(UndoItem(app).toStdString(), undo.toStdString()) << "the eraser across the line filed no step";
    }
    EXPECT_TRUE(app.ShowsSoon(canvas, gaps(true), &shot)) << "a gap in each line where the eraser went";
    JourneyApp::Keep(shot, QStringLiteral("erased"));

    SaveAs(app, "Erased");
    Reopen(app, "Erased");
    NearerOnBarePaper(app);
    EXPECT_TRUE(app.ShowsSoon(app.Canvas(), gaps(true), &shot)) << "the gaps after opening";
    JourneyApp::Keep(shot, QStringLiteral("reopened"));
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}
