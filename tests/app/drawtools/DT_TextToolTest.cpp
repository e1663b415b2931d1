/*
 * Mouse and key events, and in places direct calls, drive the text tool in a drawing view, and the
 * tests check the text, the block's geometry, the caret, the cursor and above all the undo
 * entries. A click or drag makes a block and leaves the tool typing; keys, clipboard commands, the
 * font panel and the block's handle then act on it, and Escape or another tool ends the edit. The
 * fixture makes its manager the current one, because undo and redo reach the running tool through
 * that. Font properties, caret flash time and the host hook are shared by the whole process, so
 * they are set up before each test and put back after it.
 */
#include "app/drawtools/DT_TextTool.h"

#include "app/drawtools/DT_TextAccess.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/drawtools/ShapeToolTestSupport.h"
#include "app/shell/QDS_AcceleratorHandler.h"
#include "app/text/FUI_FontTabDlg.h"
#include "app/text/FontPanelTestSupport.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/font/FUI_FontPropObservable.h"
#include "graphics/font/FontManager.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "uikit/actions/GUT_Action.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace DT_TextToolTestLocal {

UT_String AllTextOf(GR_TextLayer const& layer)
{
    // Works on a copy, because selecting all in the layer itself would disturb the caret and
    // selection of a block being edited.
    GR_TextLayer copy(layer);
    copy.selectAll();
    return copy.getSelectedText();
}

// The drawing view with the real text tool chosen and the manager current, as while the user works in the view:
// undo and redo then hand the tool its snapshots back.
class DT_TextToolTest : public ShapeToolFixture
{
protected:
    void SetUp() override
    {
        ShapeToolFixture::SetUp();
        m_flashTime = QApplication::cursorFlashTime();
        QApplication::clipboard()->clear();
        // Saved before the tool is put in place, so that what a test or the tool changes later
        // cannot get into the saved values.
        m_savedFont = FUI_GlobalFontPropObservable();
        Text();
        m_host.drawingViewInFocus = true;
        m_host.manager = &Manager();
        // Must be in place before the manager is made current and the text tool is chosen, so that
        // both find this host.
        m_hostOverride.emplace(DT_ToolHost::Hook(), &m_host);
        Manager().SetCurrentToolManager(true);
        Manager().OnTextTool();
    }

    void TearDown() override
    {
        m_panel.reset();
        // The host points at the fixture's manager, so its override is lifted before the base
        // fixture is torn down.
        m_hostOverride.reset();
        // The cast limits the assignment to the property values, which is the part that was saved.
        static_cast<FUI_FontProperties&>(FUI_GlobalFontPropObservable()) = m_savedFont;
        QApplication::setCursorFlashTime(m_flashTime);
        ShapeToolFixture::TearDown();
    }

    DT_TextTool& Text() { return Use<DT_TextTool>(ToolEnum::Text); }
    // Finds the tool that is running now, where Text() puts one in place. The cast is not checked,
    // so this must not be called once another tool is selected.
    DT_TextTool& Tool() { return *dynamic_cast<DT_TextTool*>(Manager().GetDrawingTool()); }
    DT_TextAccess& Access()
    {
        return dynamic_cast<DT_VectorToolContext&>(*Manager().GetToolContext(ToolTypeEnum::VectorToolType))
            .GetCurrentTextAccess();
    }
    UT_UndoRedoManager& History() { return *Project().GetUndoRedoManager(); }

    // Gives null in three cases: no drawing, no text node, or a top node with another kind of
    // layer. The tests use this to see that a block is gone.
    GR_TextLayer* TopText() const
    {
        GR_VectorDrawingObj* drawing = CurrentVectorDrawing();
        GR_TextNode* node = drawing ? drawing->GetTopTextNode() : nullptr;
        return node ? dynamic_cast<GR_TextLayer*>(node->GetTextLayer()) : nullptr;
    }
    UT_String TopTextString() const
    {
        GR_TextLayer* layer = TopText();
        // A text of its own keeps a missing block apart from an empty one, which gives an empty
        // string.
        return layer ? AllTextOf(*layer) : UT_String(u"<no text layer>");
    }

    void Click(QPoint at) { MouseDrag({at}); }
    void Type(char const* text) { QTest::keyClicks(&Widget(), QString::fromLatin1(text)); }
    // Command is read from the keyboard when the key arrives, as the tools read it.
    void CommandKey(Qt::Key key, Qt::KeyboardModifiers extra = Qt::NoModifier)
    {
        // The modifiers are set in both places, since the tools read the held keys while Qt
        // matches shortcuts by the event. They are released again so that later clicks and keys
        // are plain.
        keys.held = Qt::ControlModifier | extra;
        QTest::keyClick(&Widget(), key, Qt::ControlModifier | extra);
        keys.held = Qt::NoModifier;
        // A shortcut's command runs once its key has been delivered, on the next turn of the event loop.
        QCoreApplication::processEvents();
    }
    // Device pixels per drawing unit along x.
    double PixelsPerUnit() { return 1.0 / std::abs(Model(1, 0).x - Model(0, 0).x); }
    QPoint Device(GR_Point2d const& model)
    {
        GR_Point2d device;
        View().GetGrOps().ModelToDevice(model, device);
        // Rounds to whole pixels, so a point may land up to half a pixel off on each axis. Tests
        // that drag to such points allow for this in their tolerances.
        return QPoint(static_cast<int>(std::lround(device.x)), static_cast<int>(std::lround(device.y)));
    }
    struct Box
    {
        // Corners 0 and 1 are the ends of the top edge, corner 2 lies below 1 and opposite 0. The
        // width handle is at corner 2.
        GR_Point2d corners[4];
        double Width() const { return std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y); }
        // The unit vector of the top edge: the block's own x axis.
        GR_Vector2d Axis() const
        {
            // Divides by the width, so the box must not be empty.
            double const width = Width();
            return GR_Vector2d((corners[1].x - corners[0].x) / width, (corners[1].y - corners[0].y) / width);
        }
        GR_Point2d Centre() const
        {
            return GR_Point2d((corners[0].x + corners[2].x) / 2.0, (corners[0].y + corners[2].y) / 2.0);
        }
    };
    Box TopBox() const
    {
        Box box;
        // Without a text block the corners stay as they were constructed, so a caller must know
        // that a block exists.
        if (GR_TextLayer* layer = TopText())
            layer->getTransfoBox(box.corners);
        return box;
    }
    // A block 250 units wide and four lines high, left typing.
    void MakeWideBlock()
    {
        // The width is fixed in drawing units and turned into pixels, so it holds at any zoom: at
        // 0.4 pixels per unit, 250 units are a drag of 100 pixels.
        int const span = static_cast<int>(std::lround(250.0 * PixelsPerUnit()));
        MouseDrag({{10, 40}, {10 + span, 40}});
        for (char const* line : {"Wide", "block", "of", "text"}) {
            Type(line);
            QTest::keyClick(&Widget(), Qt::Key_Return);
        }
    }
    // Turns the top block by the angle around its own origin, as a transform of the drawing leaves it.
    void TurnTopBlock(double radians)
    {
        GR_TextLayer* layer = TopText();
        ASSERT_NE(layer, nullptr);
        double const c = std::cos(radians);
        double const s = std::sin(radians);
        // The first two vectors are the images of the x and y axes, the third is the block's
        // place. The whole transform is replaced, so an earlier turn or scale is dropped and not
        // added to.
        layer->setTransform(GR_Matrix2x3(GR_Vector2d(c, s), GR_Vector2d(-s, c), layer->getLocation()));
    }
    // The cursor the view shows with the mouse over the point and no button held.
    RM_CursorManager::Cursor CursorOver(GR_Point2d const& model)
    {
        canvas_test::Mouse(Widget(), QEvent::MouseMove, Device(model), Qt::NoButton);
        return Manager().GetCursorManager().GetWindowsCursor();
    }

    // Types "ab" into a new block beside the property bar's text panel, loaded as the application loads it and
    // showing a family with bold and italic faces, as the user picks it from the list.
    void TypeBesideTheFontPanel()
    {
        Click({40, 40});
        Type("ab");
        m_panel = LoadShownFontPanel();
        ASSERT_NE(m_panel, nullptr);
        unsigned id = 0;
        ASSERT_EQ(FontManager::getDicoIndex(UT_String("DejaVu Sans"), id), 0u);
        auto* fonts = m_panel->findChild<QComboBox*>(QStringLiteral("m_fontCombo"));
        ASSERT_NE(fonts, nullptr);
        fonts->setCurrentIndex(static_cast<int>(id));
        // Setting the index from code does not send activated, which Qt keeps for a choice made by
        // the user, so the signal is sent by hand.
        emit fonts->activated(static_cast<int>(id));
        m_bold = m_panel->findChild<QToolButton*>(QStringLiteral("m_boldB"));
        ASSERT_NE(m_bold, nullptr);
    }

    CurrentManagerHost m_host;
    // Declared after the host it points to, so it is destroyed first even if TearDown has not
    // reset it.
    std::optional<UT_Hook<DT_ToolHost*>::ScopedOverride> m_hostOverride;
    int m_flashTime = 0;
    FUI_FontProperties m_savedFont;
    std::unique_ptr<FUI_FontTabDlg> m_panel;
    QToolButton* m_bold = nullptr;
};

} // namespace DT_TextToolTestLocal

using DT_TextToolTestLocal::DT_TextToolTest;

TEST_F(DT_TextToolTest, ClickAndTypeIsOneEntryWithTheNewBlockThatUndoesAndRedoesWhileTyping)
{
    std::size_t const before = UndoCount();
    Click({40, 40});
    ASSERT_EQ(Tool().GetState(), DT_TextTool::Typing);
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString(UT_String(u"IDS_DT_NEW_TEXT_OBJECT"), "DT_Strings"));
    // The typing joins the entry made by the click: the count stays and the label changes. One
    // undo therefore takes away text and block together.
    Type("abc");
    EXPECT_EQ(TopTextString(), UT_String(u"abc"));
    EXPECT_EQ(UndoCount(), before + 1) << "the first typing joins the making of its block";
    EXPECT_EQ(LastUndoLabel(), UT_LoadString(UT_String(u"IDS_DT_TEXT_TYPING"), "DT_Strings"));

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(TopText(), nullptr) << "undoing the whole text leaves an empty block behind";
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(TopTextString(), UT_String(u"abc"));
}

TEST_F(DT_TextToolTest, AKeyAfterCommandZIsItsOwnEntryAndSurvivesRedo)
{
    Click({40, 40});
    Type("ab");
    // A move of the caret ends the first run: what follows is typed into a block that has text.
    QTest::keyClick(&Widget(), Qt::Key_Left);
    QTest::keyClick(&Widget(), Qt::Key_Right);
    Type("cd");
    std::size_t const typed = UndoCount();
    CommandKey(Qt::Key_Z);
    EXPECT_EQ(TopTextString(), UT_String(u"ab"));
    Type("e");
    EXPECT_EQ(TopTextString(), UT_String(u"abe"));
    // The undo lowered the count by one and the new key raises it again. The equal count alone
    // would also fit a lost key, so the text is checked before and after another undo.
    EXPECT_EQ(UndoCount(), typed) << "the undone run's place is taken by a new entry";
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(TopTextString(), UT_String(u"ab")) << "the key after the undo is undoable";
}

TEST_F(DT_TextToolTest, UndoingTheFirstTextOfANewBlockTakesTheBlockAwayWhileTyping)
{
    std::size_t const before = UndoCount();
    Click({40, 40});
    Type("ab");
    CommandKey(Qt::Key_Z);
    EXPECT_EQ(TopText(), nullptr) << "an empty block stays behind";
    // Text and block were one entry, so the count falls back to what it was before the click.
    EXPECT_EQ(UndoCount(), before);
}

TEST_F(DT_TextToolTest, LeftMidWordClosesTheRun)
{
    Click({40, 40});
    std::size_t const created = UndoCount();
    Type("ab");
    // Puts the caret between a and b, so the x lands in the middle and also shows that the move
    // took effect.
    QTest::keyClick(&Widget(), Qt::Key_Left);
    Type("x");
    EXPECT_EQ(TopTextString(), UT_String(u"axb"));
    // The first run joined the block's making; the key after the move is an entry of its own.
    EXPECT_EQ(UndoCount(), created + 1);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(TopTextString(), UT_String(u"ab"));
}

TEST_F(DT_TextToolTest, ClipboardKeysAreEntriesOfTheirOwn)
{
    Click({40, 40});
    Type("abc");
    std::size_t const typed = UndoCount();
    CommandKey(Qt::Key_V);
    // The clipboard was cleared in SetUp, so this paste adds no text, yet it still counts as a
    // step.
    EXPECT_EQ(UndoCount(), typed + 1) << "even with an empty clipboard";

    // Selecting all adds no entry. After the empty paste come the cut and the second paste, which
    // makes three.
    CommandKey(Qt::Key_A);
    CommandKey(Qt::Key_X);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));
    EXPECT_EQ(TopTextString(), UT_String());
    EXPECT_EQ(UndoCount(), typed + 2);
    CommandKey(Qt::Key_V);
    EXPECT_EQ(TopTextString(), UT_String(u"abc"));
    EXPECT_EQ(UndoCount(), typed + 3);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(TopTextString(), UT_String());
}

TEST_F(DT_TextToolTest, TheMenuCutAndPasteAreUndoableEntries)
{
    Click({40, 40});
    Type("abc");
    std::size_t const typed = UndoCount();
    Access().SelectAll();
    Access().Cut();
    EXPECT_EQ(TopTextString(), UT_String());
    EXPECT_EQ(UndoCount(), typed + 1);
    Access().Paste();
    EXPECT_EQ(TopTextString(), UT_String(u"abc"));
    EXPECT_EQ(UndoCount(), typed + 2);
    ASSERT_TRUE(History().Undo());
    // The first undo takes back the paste and leaves the block empty; the second takes back the
    // cut.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(TopTextString(), UT_String(u"abc")) << "the cut is taken back";
}

// A block left as it was made, by Escape or for another tool, is no text: it goes away with the step
// that made it, and nothing is left to undo.
TEST_F(DT_TextToolTest, ANewBlockLeftUntouchedGoesAwayWithItsStep)
{
    struct Case
    {
        char const* name;
        bool wide;
        std::function<void()> leave;
    };
    Case const cases[] = {
        {"Escape", false, [this] { QTest::keyClick(&Widget(), Qt::Key_Escape); }},
        {"another tool", false, [this] { Manager().SelectTool(ToolEnum::Brush); }},
        {"another tool after a wide box", true, [this] { Manager().SelectTool(ToolEnum::Brush); }},
    };
    int const span = static_cast<int>(std::lround(250.0 * PixelsPerUnit()));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The earlier pass may have ended on the brush, so the text tool is chosen anew.
        Manager().OnTextTool();
        std::size_t const before = UndoCount();
        MouseDrag(c.wide ? std::vector<QPoint>{{10, 40}, {10 + span, 40}} : std::vector<QPoint>{{40, 40}});
        ASSERT_NE(TopText(), nullptr);
        EXPECT_EQ(UndoCount(), before + 1) << "the block, and the width it was dragged to, are one step";
        // Held by reference because leaving may select the brush, after which Tool() would no
        // longer find a text tool.
        DT_TextTool& text = Tool();
        c.leave();
        EXPECT_EQ(text.GetState(), DT_TextTool::Idle);
        EXPECT_EQ(TopText(), nullptr);
        EXPECT_EQ(UndoCount(), before);
        EXPECT_TRUE(History().IsRedoListEmpty()) << "nothing to make again either";
    }
}

// Text typed and taken back with Backspace was a block the user worked on: leaving it empty deletes it as a step.
TEST_F(DT_TextToolTest, ABlockTypedIntoAndEmptiedAgainIsDeletedAsAnEntry)
{
    std::size_t const before = UndoCount();
    Click({40, 40});
    Type("a");
    QTest::keyClick(&Widget(), Qt::Key_Backspace);
    QTest::keyClick(&Widget(), Qt::Key_Escape);
    EXPECT_EQ(TopText(), nullptr);
    // Making the block and typing in it are one entry, which Backspace does not add to; deleting
    // the emptied block is the second.
    EXPECT_EQ(UndoCount(), before + 2);
    EXPECT_EQ(LastUndoLabel(), UT_String(u"Delete Text Object"));
}

TEST_F(DT_TextToolTest, KeyTextStartingWithASurrogatePairInsertsThePair)
{
    Click({40, 40});
    // The text is three UTF-16 units: a surrogate pair and an x. Taking the first unit alone would
    // leave half a character, so the pair goes in whole and the x is dropped.
    QTest::sendKeyEvent(QTest::Click, &Widget(), Qt::Key_unknown, QString::fromUtf16(u"\U0001F600x"), Qt::NoModifier);
    EXPECT_EQ(TopTextString(), UT_String(u"\U0001F600"));
    QTest::sendKeyEvent(QTest::Click, &Widget(), Qt::Key_A, QStringLiteral("ab"), Qt::NoModifier);
    EXPECT_EQ(TopTextString(), UT_String(u"\U0001F600a")) << "of several characters only the first";
}

TEST_F(DT_TextToolTest, ThePressWhereNoDrawingCanBeMadeCreatesNothing)
{
    // The view hands no input on without a cell; the tool itself is pressed where no drawing can be made.
    DT_TextTool& tool = Tool();
    GoNowhere();
    std::size_t const before = UndoCount();
    tool.OnLButtonDown(PL_Keyboard::Flags(), UT_Point(40, 40), 1.0f);
    tool.OnLButtonUp(PL_Keyboard::Flags(), UT_Point(40, 40));
    EXPECT_EQ(tool.GetState(), DT_TextTool::Idle);
    EXPECT_EQ(UndoCount(), before);
    // A press that gives up must also close any undo mark it opened, or later changes would be
    // gathered into it.
    EXPECT_FALSE(History().IsUndoMarkOpen());
}

TEST_F(DT_TextToolTest, TheCaretBlinksAtHalfTheFlashTimeOrStaysWithoutATimer)
{
    QApplication::setCursorFlashTime(1000);
    Click({40, 40});
    EXPECT_TRUE(Tool().GetBlinkTimer().isActive());
    EXPECT_EQ(Tool().GetBlinkTimer().interval(), 500);
    bool const shown = Tool().IsCaretHidden();
    // The timeout is called directly, so the test does not wait for real time. Two calls must
    // bring back the first state.
    Tool().OnBlinkTimeout();
    EXPECT_NE(Tool().IsCaretHidden(), shown) << "each timeout toggles the caret";
    Tool().OnBlinkTimeout();
    EXPECT_EQ(Tool().IsCaretHidden(), shown);

    // A new flash time takes effect when a key restarts the blink, so a key is typed after each
    // change before the timer is looked at.
    QApplication::setCursorFlashTime(0);
    Type("b");
    EXPECT_FALSE(Tool().GetBlinkTimer().isActive()) << "a steady caret needs no timer";
    QApplication::setCursorFlashTime(1000);
    Type("c");
    EXPECT_TRUE(Tool().GetBlinkTimer().isActive()) << "a key restarts the blink";
}

TEST_F(DT_TextToolTest, ADragToTheRightFixesTheWidthALeftwardOneKeepsItFree)
{
    int const span = static_cast<int>(std::lround(250.0 * PixelsPerUnit()));
    MouseDrag({{10, 40}, {10 + span / 2, 40}, {10 + span, 40}});
    GR_TextLayer* layer = TopText();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isFixedWidth());
    // The end of the drag is a whole pixel, so the width may be off by up to one pixel, given here
    // in drawing units.
    EXPECT_NEAR(layer->getTextWidth(), 250.0, 1.0 / PixelsPerUnit());
    // Ends the first block before the next drag, which must make a block and not act on this one.
    QTest::keyClick(&Widget(), Qt::Key_Escape);

    MouseDrag({{150, 60}, {100, 60}, {50, 60}});
    layer = TopText();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isFixedWidth());
}

TEST_F(DT_TextToolTest, BoldFromThePanelIsAnEntryOnlyForSelectedText)
{
    Click({40, 40});
    Type("ab");
    FUI_FontPropObservable& global = FUI_GlobalFontPropObservable();
    bool const savedBold = global.m_bold;
    // The update names the kind of change and not its value, so the new weight is written to the
    // global properties before the tool is told.
    global.m_bold = true;
    OB_FontPropUpdateData bold;
    bold.m_kind = OB_FontPropUpdateData::kBold;
    bold.m_undo = 1;
    std::size_t const typed = UndoCount();
    Tool().SetFontProperties(bold);
    EXPECT_EQ(UndoCount(), typed) << "at a bare caret only what is typed next changes";
    // With text selected the same update changes existing characters, so now there is something to
    // undo.
    Access().SelectAll();
    Tool().SetFontProperties(bold);
    EXPECT_EQ(UndoCount(), typed + 1);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString(UT_String(u"IDS_DT_TEXT_PROPERTY_CHANGE"), "DT_Strings"));
    // Put back by hand because the panel and later code read the same global object.
    global.m_bold = savedBold;
}

TEST_F(DT_TextToolTest, CommandKeysWhileTypingReachTheTextNotTheMenus)
{
    QWidget owner;
    int triggered = 0;
    // One action for each key the text tool takes for itself; they share a counter, so a single
    // key that slips through shows up.
    for (Qt::Key key : {Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z}) {
        auto* action = new GUT_Action(QStringLiteral("Command"), QKeySequence(Qt::ControlModifier | key), &owner,
                                      "textToolTestCommand");
        QObject::connect(action->GetQAction(), &QAction::triggered, [&triggered] { ++triggered; });
    }
    QDS_AcceleratorHandler handler(&owner, qApp);
    // Qt delivers shortcuts to the active window, so without this wait a count of zero could just
    // mean that none could fire.
    Widget().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Widget().window()));
    Widget().setFocus();

    Click({40, 40});
    Type("abc");
    CommandKey(Qt::Key_A);
    CommandKey(Qt::Key_C);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));
    CommandKey(Qt::Key_X);
    CommandKey(Qt::Key_V);
    CommandKey(Qt::Key_Z);
    EXPECT_EQ(triggered, 0);

    QTest::keyClick(&Widget(), Qt::Key_Escape);
    Manager().SelectTool(ToolEnum::Brush);
    // Proves that the shortcuts do work: without it the zero above would also fit actions that
    // were never connected.
    CommandKey(Qt::Key_A);
    EXPECT_EQ(triggered, 1) << "with another tool the shortcut runs its command";
}

TEST(DT_TextAccessBoxTest, APointIsInsideTheQuadrilateralOnlyWhenItsRayCrossesOneEdge)
{
    GR_Point2d const square[4] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    // A square turned by 45 degrees around (50, 50).
    GR_Point2d const diamond[4] = {{50, 0}, {100, 50}, {50, 100}, {0, 50}};
    struct Case
    {
        GR_Point2d const* corners;
        GR_Point2d point;
        bool inside;
    };
    // One edge of the diamond lies on x + y = 50. The point (10, 10) gives 20 and is outside,
    // although both coordinates are within 0 to 100; (40, 50) gives 90 and is inside.
    Case const cases[] = {
        {square, {50, 25}, true},   {square, {150, 25}, false},
        {diamond, {40, 50}, true},  {diamond, {10, 10}, false}, // inside the bounds, outside the turned box
        {diamond, {50, 20}, false}, // on the vertical line through two corners: two edges met
    };
    for (Case const& c : cases)
        EXPECT_EQ(DT_TextAccess::pointIsInsideBox(c.point, c.corners), c.inside) << c.point.x << "," << c.point.y;
}

TEST_F(DT_TextToolTest, OfTwoOverlappingTextsTheOneOnTopIsHit)
{
    DT_TextAccess& access = Access();
    GR_Point2d const at(0.0, 0.0);
    // Both blocks are made at the same point with the same text, so their boxes overlap and only
    // the order in the tree can decide the hit. The second one made is on top.
    GR_TextLayer* layers[2] = {};
    for (GR_TextLayer*& layer : layers) {
        ASSERT_NE(access.CreateNewTextObject(at, at, false, nullptr, GR_Vector2d(0.0, 0.0)), nullptr);
        layer = access.GetCurrentTextObject();
        ASSERT_NE(layer, nullptr);
        layer->insertString(UT_String(u"Overlap"));
    }
    GR_Point2d corners[4];
    layers[1]->getTransfoBox(corners);
    GR_Point2d const middle((corners[0].x + corners[2].x) / 2.0, (corners[0].y + corners[2].y) / 2.0);
    // Clears the current block, which is still the top one from its making; otherwise the check
    // below would hold even if the hit had found nothing.
    access.SetCurrentTextLayer(nullptr);
    ASSERT_TRUE(access.PointIsOnText(middle, true));
    EXPECT_EQ(access.GetCurrentTextObject(), layers[1]);
}

TEST_F(DT_TextToolTest, AMoveIsOneEntryEvenWhenTheBlockStaysPut)
{
    Click({40, 40});
    Type("ab");
    std::size_t const typed = UndoCount();
    ASSERT_NE(TopText(), nullptr);
    GR_Point2d before[4];
    TopText()->getTransfoBox(before);
    DT_TextAccess& access = Access();
    // Begin and end without a move between them still give an entry, so a caller that wants none
    // must not begin a move.
    access.BeginMove();
    access.EndMove();
    EXPECT_EQ(UndoCount(), typed + 1);
    EXPECT_EQ(LastUndoLabel(), UT_String(u"Move Text Object"));
    access.BeginMove();
    access.MoveTextObject(GR_Vector2d(30.0, 0.0));
    access.EndMove();
    // Takes back the second move alone. The first did not shift the block, so the corners from
    // before both moves are the right ones to compare with.
    ASSERT_TRUE(History().Undo());
    ASSERT_NE(TopText(), nullptr);
    GR_Point2d corners[4];
    TopText()->getTransfoBox(corners);
    EXPECT_NEAR(corners[0].x, before[0].x, 1e-6) << "undo puts the block back";
    EXPECT_NEAR(corners[0].y, before[0].y, 1e-6);
}

namespace DT_TextToolTestLocal {

// The point at a along the box's axis and b across it from the origin point.
GR_Point2d AlongAndAcross(GR_Point2d const& origin, GR_Vector2d const& axis, double a, double b)
{
    // The second term uses the axis turned by a quarter: from (0, 0) with axis (0, 1), a = 2 and b
    // = 3 give (-3, 2).
    return GR_Point2d(origin.x + a * axis.x - b * axis.y, origin.y + a * axis.y + b * axis.x);
}

// The sine of the angle between two unit vectors: zero when they point the same way or opposite ways.
double SineBetween(GR_Vector2d const& u, GR_Vector2d const& v)
{
    // This is the cross product, which cannot tell a direction from its opposite; where that
    // matters, the dot product is checked as well.
    return u.x * v.y - u.y * v.x;
}

} // namespace DT_TextToolTestLocal

TEST_F(DT_TextToolTest, ATurnedBlocksHandleMovesAlongItsAxisAndStopsAtTheNarrowestWidth)
{
    using DT_TextToolTestLocal::AlongAndAcross;
    MakeWideBlock();
    QTest::keyClick(&Widget(), Qt::Key_Escape);
    // The arc cosine of -1 is pi, so this is a turn of 30 degrees.
    TurnTopBlock(std::acos(-1.0) / 6.0);
    Box const turned = TopBox();
    GR_Vector2d const axis = turned.Axis();
    Click(Device(turned.Centre()));
    ASSERT_EQ(Tool().GetState(), DT_TextTool::Typing) << "a click in the turned block types in it";
    GR_Point2d const location = TopText()->getLocation();
    // Two pixels in drawing units: the press and the release are each rounded to a whole pixel.
    double const pixel = 2.0 / PixelsPerUnit();

    // Out by 60 units along the axis and 50 across it: only the part along the axis counts.
    GR_Point2d const handle = turned.corners[2];
    MouseDrag({Device(handle), Device(AlongAndAcross(handle, axis, 30.0, 25.0)),
               Device(AlongAndAcross(handle, axis, 60.0, 50.0))});
    Box const wider = TopBox();
    ASSERT_NE(TopText(), nullptr);
    EXPECT_TRUE(TopText()->isFixedWidth());
    // The mouse travels about 78 units in all, but the width must grow by 60. Taking the full
    // distance, or the movement in x alone, would miss this value.
    EXPECT_NEAR(TopText()->getTextWidth(), turned.Width() + 60.0, pixel);
    EXPECT_NEAR(DT_TextToolTestLocal::SineBetween(wider.Axis(), axis), 0.0, 1e-9) << "the block keeps its direction";
    EXPECT_NEAR(TopText()->getLocation().x, location.x, 1e-9) << "the block stays where it is";
    EXPECT_NEAR(TopText()->getLocation().y, location.y, 1e-9);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString(UT_String(u"IDS_DT_SET_TEXT_WIDTH"), "DT_Strings"));

    // In by 10 units at a time, far past the narrowest block.
    std::vector<QPoint> inward;
    // Goes 300 units inward from a block about 310 wide, which would leave 10 units if nothing
    // stopped it.
    for (int step = 0; step <= 30; ++step)
        inward.push_back(Device(AlongAndAcross(wider.corners[2], axis, -10.0 * step, 0.0)));
    MouseDrag(inward);
    EXPECT_GE(TopText()->getTextWidth(), 100.0 - 1e-6);
    // The mouse moves in steps of 10, so the last width reached may lie up to one step above the
    // limit of 100.
    EXPECT_LT(TopText()->getTextWidth(), 110.0 + pixel) << "the handle stops at the narrowest width";
    EXPECT_NEAR(DT_TextToolTestLocal::SineBetween(TopBox().Axis(), axis), 0.0, 1e-9);
    // The sine above is also zero for a block turned the other way round, so the dot product must
    // be positive too.
    EXPECT_GT(TopBox().Axis().x * axis.x + TopBox().Axis().y * axis.y, 0.0) << "never turned over";
}

TEST_F(DT_TextToolTest, WhereHandleAndBorderAreBothInReachTheHandleIsDragged)
{
    MakeWideBlock();
    Box const box = TopBox();
    GR_Vector2d const up(box.corners[1].x - box.corners[2].x, box.corners[1].y - box.corners[2].y);
    double const height = std::hypot(up.x, up.y);
    // The block must be taller than the handle's reach, so that the right edge is not covered by
    // the handle from end to end.
    ASSERT_GT(height, DT_TextTool::s_handleDistance);
    // On the right edge, 30 units from the handle: on the border and on the handle.
    GR_Point2d const press(box.corners[2].x + 30.0 * up.x / height, box.corners[2].y + 30.0 * up.y / height);
    GR_Point2d const location = TopText()->getLocation();
    std::size_t const before = UndoCount();
    // The block is not turned, so a drag along x runs along its axis. Had the border won, the
    // block would have moved by 50 units and kept its width.
    MouseDrag({Device(press), Device(GR_Point2d(press.x + 50.0, press.y))});
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString(UT_String(u"IDS_DT_SET_TEXT_WIDTH"), "DT_Strings"));
    EXPECT_NEAR(TopText()->getTextWidth(), box.Width() + 50.0, 2.0 / PixelsPerUnit());
    EXPECT_NEAR(TopText()->getLocation().x, location.x, 1e-9) << "the block did not move";
    EXPECT_NEAR(TopText()->getLocation().y, location.y, 1e-9);
}

TEST_F(DT_TextToolTest, ADoubleClickOnAFixedWidthHandleFreesTheWidth)
{
    MakeWideBlock();
    ASSERT_TRUE(TopText()->isFixedWidth());
    QPoint const handle = Device(TopBox().corners[2]);
    // A press, a release, a double click and a release: the order in which Qt reports a real
    // double click. The plain click must not change the width mode.
    Click(handle);
    DoubleClick(handle);
    MouseRelease(handle);
    EXPECT_FALSE(TopText()->isFixedWidth());
    EXPECT_EQ(LastUndoLabel(), UT_LoadString(UT_String(u"IDS_DT_SET_TEXT_WIDTH_MODE"), "DT_Strings"));
    ASSERT_TRUE(History().Undo());
    ASSERT_NE(TopText(), nullptr);
    EXPECT_TRUE(TopText()->isFixedWidth()) << "one entry takes it back";
}

TEST_F(DT_TextToolTest, TheCursorTellsHandleBorderTextAndEmptySpaceApart)
{
    MakeWideBlock();
    Box const box = TopBox();
    GR_Point2d const topMiddle((box.corners[0].x + box.corners[1].x) / 2.0,
                               (box.corners[0].y + box.corners[1].y) / 2.0);
    // Lies 80 units left of the box at half its height, clear of text, border and handle.
    GR_Point2d const away(box.corners[0].x - 80.0, box.Centre().y);
    EXPECT_EQ(CursorOver(box.corners[2]), RM_CursorManager::TimelineLeftRight);
    EXPECT_EQ(CursorOver(topMiddle), RM_CursorManager::Drag);
    EXPECT_EQ(CursorOver(box.Centre()), RM_CursorManager::TextEdit);
    EXPECT_EQ(CursorOver(away), RM_CursorManager::TextAdd);
}

TEST_F(DT_TextToolTest, ThePanelsBoldIsAnEntryOnlyForSelectedText)
{
    // An ASSERT in a helper returns from the helper alone. This wrapper ends the test as well, so
    // that m_bold is not used while null.
    ASSERT_NO_FATAL_FAILURE(TypeBesideTheFontPanel());
    QToolButton* bold = m_bold;
    ASSERT_TRUE(bold->isEnabled());
    std::size_t const typed = UndoCount();
    QTest::mouseClick(bold, Qt::LeftButton, {}, bold->rect().center());
    EXPECT_EQ(UndoCount(), typed) << "at a bare caret only what is typed next changes";

    // Goes to the text view, which still takes the keys after the click on the panel's button.
    CommandKey(Qt::Key_A);
    QTest::mouseClick(bold, Qt::LeftButton, {}, bold->rect().center());
    EXPECT_EQ(UndoCount(), typed + 1);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString(UT_String(u"IDS_DT_TEXT_PROPERTY_CHANGE"), "DT_Strings"));
}

TEST_F(DT_TextToolTest, AClickInTextShowsTheCaretsFormatInThePanel)
{
    ASSERT_NO_FATAL_FAILURE(TypeBesideTheFontPanel());
    QToolButton* bold = m_bold;
    CommandKey(Qt::Key_A);
    // The button may already be on from the properties in force, and a click toggles it, so it is
    // clicked only when it is off.
    if (!bold->isChecked())
        QTest::mouseClick(bold, Qt::LeftButton, {}, bold->rect().center());
    ASSERT_TRUE(bold->isChecked());
    QTest::keyClick(&Widget(), Qt::Key_Escape);
    // Off for what is typed next, with no text being edited.
    QTest::mouseClick(bold, Qt::LeftButton, {}, bold->rect().center());
    ASSERT_FALSE(bold->isChecked());

    Click(Device(TopBox().Centre()));
    ASSERT_EQ(Tool().GetState(), DT_TextTool::Typing);
    // The panel was off just before the click, so the button can be on only because the caret's
    // format was sent to it.
    EXPECT_TRUE(bold->isChecked()) << "the caret stands in bold text";
}

TEST_F(DT_TextToolTest, APressRightAfterTypingHitsTheBoxAsTypedNotAsLastDrawn)
{
    MakeWideBlock();
    // No paint has run since the lines were typed: the handle is where the text put it.
    Box const box = TopBox();
    std::size_t const before = UndoCount();
    MouseDrag({Device(box.corners[2]), Device(GR_Point2d(box.corners[2].x + 50.0, box.corners[2].y))});
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString(UT_String(u"IDS_DT_SET_TEXT_WIDTH"), "DT_Strings"));
    EXPECT_NEAR(TopText()->getTextWidth(), box.Width() + 50.0, 2.0 / PixelsPerUnit());
}
