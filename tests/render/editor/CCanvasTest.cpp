/*
 * Checks the editor canvas through the log it leaves behind. A fake back-end canvas and fake
 * objects append short strings to one shared list, so a test can compare frames, draws and their
 * order with a single expected list. A draw call goes from the editor to the back end's BeginDraw,
 * then through the objects in list order, then to EndDraw. Further tests cover how the object list
 * is edited and who deletes its objects.
 */
#include "render/editor/CCanvas.h"

#include "render/editor/CCanvasObj.h"
#include "render/editor/GR_ComplexCanvasObj.h"

#include "graphics/canvas/LoggingCanvas.h"
#include "graphics/context/CGraphicOps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs its frames into a shared list; back-equals-front and refusing frames are set by the test.
class FrameCanvas : public LoggingCanvas
{
public:
    explicit FrameCanvas(std::vector<std::string>& log) : m_frames(log) {}

    bool Create(const PL_Window& window) override
    {
        // Binding is what sets a canvas with a window apart from one without in the DrawObject
        // cases.
        BindWindow(window);
        return true;
    }
    bool BeginDraw(bool backBuffer, bool clear) override
    {
        // The call is logged before it is answered, so a refused frame still leaves its begin
        // line.
        m_frames.push_back(std::string("begin") + (backBuffer ? " back" : " front") + (clear ? " clear" : ""));
        return !m_refuse;
    }
    void EndDraw(bool backBuffer) override { m_frames.push_back(backBuffer ? "end back" : "end front"); }
    bool IsBackEqFront() override { return m_backEqFront; }
    void SetWindowPos(int x, int y, unsigned width, unsigned height) override
    {
        m_frames.push_back("viewport " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) +
                           "x" + std::to_string(height));
    }

    bool m_refuse = false;
    bool m_backEqFront = false;

private:
    // The list belongs to the test and must outlive the canvas.
    std::vector<std::string>& m_frames;
};

// Logs its name and which canvas its context drew on; counts its own destruction.
class NamedObject : public CCanvasObj
{
public:
    NamedObject(std::string name, std::vector<std::string>& log, int* deleted = nullptr)
        : m_name(std::move(name)), m_log(log), m_deleted(deleted)
    {
    }
    ~NamedObject() override
    {
        if (m_deleted)
            ++*m_deleted;
    }
    void Draw(CGraphicOps& context) override
    {
        // An object drawn through a context that has no canvas gets a longer entry, which makes
        // the plain expected lists fail.
        m_log.push_back("draw " + m_name + (context.GetVisualBuilder() ? "" : " without canvas"));
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    // Null when a test does not count deletions; otherwise the counter must outlive the object,
    // whose destructor writes to it.
    int* m_deleted;
};

class CCanvasTest : public ::testing::Test
{
protected:
    CCanvasTest() : m_canvas(m_log), m_context(nullptr), m_overlayContext(nullptr)
    {
        m_editor.SetWindow(PL_Window(), &m_canvas);
    }
    // The list a, (null), b: objects owned by the editor canvas.
    void FillList()
    {
        m_editor.AddCanvasObj(new NamedObject("a", m_log));
        m_editor.AddCanvasObj(nullptr);
        m_editor.AddCanvasObj(new NamedObject("b", m_log));
    }

    // The order of these members matters. The log is built first and destroyed last, and the
    // editor, declared last, goes first, deleting its objects while the log and the canvas still
    // exist.
    std::vector<std::string> m_log;
    FrameCanvas m_canvas;
    CGraphicOps m_context;
    CGraphicOps m_overlayContext;
    CCanvas m_editor;
};

using Log = std::vector<std::string>;

TEST_F(CCanvasTest, DrawsTheListBackToFrontInAClearedBackBufferFrameSkippingNullEntries)
{
    FillList();
    m_editor.Draw(m_context);
    EXPECT_EQ(m_log, (Log{"begin back clear", "draw a", "draw b", "end back"}));
    // The canvas stays the context's visual canvas.
    EXPECT_EQ(m_context.GetVisualBuilder(), &m_canvas);
}

TEST_F(CCanvasTest, DrawingFromALaterIndexPaintsOverTheLastFrame)
{
    FillList();
    // The null entry counts as an index: a is 0, null is 1 and b is 2. The frame is not cleared,
    // so earlier painting stays underneath. A start past the end, such as 7, is accepted and gives
    // an empty frame.
    m_editor.DrawFrom(m_context, 2);
    EXPECT_EQ(m_log, (Log{"begin back", "draw b", "end back"}));
    m_log.clear();
    m_editor.DrawFrom(m_context, 7);
    EXPECT_EQ(m_log, (Log{"begin back", "end back"}));
}

TEST_F(CCanvasTest, ARefusedFrameDrawsNothingAndIsNotEnded)
{
    FillList();
    m_canvas.m_refuse = true;
    NamedObject extra("extra", m_log);
    m_editor.Draw(m_context);
    m_editor.Draw(m_context, extra);
    m_editor.DrawObject(m_context, extra, false);
    m_editor.DrawOverlay(m_context, m_overlayContext, extra, false);
    // Four calls leave four begin lines, with no draw and no end: EndDraw belongs only to a frame
    // that BeginDraw accepted.
    EXPECT_EQ(m_log, (Log{"begin back clear", "begin back clear", "begin back clear", "begin back clear"}));
}

TEST_F(CCanvasTest, DrawsOneExtraObjectOnTopOfTheList)
{
    FillList();
    NamedObject extra("extra", m_log);
    // The extra object is passed by reference and never enters the list, so the editor does not
    // delete it and it can live on the stack.
    m_editor.Draw(m_context, extra);
    EXPECT_EQ(m_log, (Log{"begin back clear", "draw a", "draw b", "draw extra", "end back"}));
}

TEST_F(CCanvasTest, DrawObjectReusesTheLastFrameOnlyWhenTheWindowBoundBackBufferStillHoldsIt)
{
    struct Case
    {
        bool windowBound;
        bool backEqFront;
        bool inList;
        Log expected;
    };
    // Only with a bound window and a back buffer equal to the front is the old picture kept and
    // the one object painted over it. Otherwise the whole list is redrawn, followed by the object
    // unless the caller says it is already listed. In the last row it is not really in the list,
    // so its absence from the log shows that the flag alone decides.
    const Case cases[] = {
        {true, true, false, {"begin back", "draw extra", "end back"}},
        {true, true, true, {"begin back", "draw extra", "end back"}},
        {false, true, false, {"begin back clear", "draw a", "draw b", "draw extra", "end back"}},
        {true, false, false, {"begin back clear", "draw a", "draw b", "draw extra", "end back"}},
        {true, false, true, {"begin back clear", "draw a", "draw b", "end back"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        FrameCanvas canvas(log);
        if (c.windowBound)
            canvas.Create(PL_Window());
        canvas.m_backEqFront = c.backEqFront;
        CCanvas editor;
        editor.SetWindow(PL_Window(), &canvas);
        editor.AddCanvasObj(new NamedObject("a", log));
        editor.AddCanvasObj(nullptr);
        editor.AddCanvasObj(new NamedObject("b", log));
        NamedObject extra("extra", log);
        CGraphicOps context(nullptr);
        VS_Canvas* const before = context.SetVisualCanvas(nullptr);
        editor.DrawObject(context, extra, c.inList);
        // The three flags are printed so that a failure shows which row it came from.
        EXPECT_EQ(log, c.expected) << c.windowBound << c.backEqFront << c.inList;
        // The context's own visual canvas comes back.
        EXPECT_EQ(context.GetVisualBuilder(), before);
    }
}

TEST_F(CCanvasTest, DrawOverlayDrawsTheListAndTheExtraObjectThroughTheirOwnContexts)
{
    FillList();
    // A named object cannot tell which of two contexts it was given, so this one compares the
    // context's address with the overlay's.
    struct ContextProbe : CCanvasObj
    {
        CGraphicOps* overlay = nullptr;
        std::vector<std::string>* log = nullptr;
        void Draw(CGraphicOps& context) override
        {
            log->push_back(&context == overlay ? "extra through overlay context" : "extra through list context");
        }
    } extra;
    extra.overlay = &m_overlayContext;
    extra.log = &m_log;
    m_editor.DrawOverlay(m_context, m_overlayContext, extra, false);
    EXPECT_EQ(m_log, (Log{"begin back clear", "draw a", "draw b", "extra through overlay context", "end back"}));
    // Both contexts are back at null after the overlay frame, whereas Draw leaves the canvas set
    // in its context.
    EXPECT_EQ(m_context.GetVisualBuilder(), nullptr);
    EXPECT_EQ(m_overlayContext.GetVisualBuilder(), nullptr);

    m_log.clear();
    // True says that the object is already in the list, so it is not drawn a second time through
    // the overlay context.
    m_editor.DrawOverlay(m_context, m_overlayContext, extra, true);
    EXPECT_EQ(m_log, (Log{"begin back clear", "draw a", "draw b", "end back"}));
}

TEST_F(CCanvasTest, InsertsBeforeTheFirstOccurrenceOrAppendsAndRemovesTheFirstOccurrence)
{
    auto* a = new NamedObject("a", m_log);
    auto* b = new NamedObject("b", m_log);
    auto* c = new NamedObject("c", m_log);
    NamedObject stranger("stranger", m_log);
    m_editor.AddCanvasObj(a);
    // b goes in front of a. The anchor for c is not in the list, so c goes to the end, giving b,
    // a, c.
    m_editor.InsertBeforeCanvasObj(b, a);
    m_editor.InsertBeforeCanvasObj(c, &stranger);
    EXPECT_EQ(m_editor.GetObjects(), (std::vector<CCanvasObj*>{b, a, c}));
    m_editor.AddCanvasObj(b);
    // b is now listed twice. Only the first entry is taken out, which leaves a, c, b; removing an
    // object that is not listed changes nothing.
    m_editor.RemoveObj(b);
    m_editor.RemoveObj(&stranger);
    EXPECT_EQ(m_editor.GetObjects(), (std::vector<CCanvasObj*>{a, c, b}));
    // The last entry of b must go before the delete by hand, because the editor deletes whatever
    // is still listed and would free b again.
    m_editor.RemoveObj(b);
    delete b;
}

TEST_F(CCanvasTest, OwnsWhatIsLeftInItsListAndAComplexObjectOwnsItsChildren)
{
    int deleted = 0;
    auto* kept = new NamedObject("kept", m_log, &deleted);
    {
        CCanvas editor;
        auto* group = new GR_ComplexCanvasObj;
        group->Append(new NamedObject("child 1", m_log, &deleted));
        group->Append(nullptr);
        group->Append(new NamedObject("child 2", m_log, &deleted));
        // A null child counts towards the size although drawing skips it.
        EXPECT_EQ(group->Size(), 3);
        editor.AddCanvasObj(group);
        editor.AddCanvasObj(new NamedObject("owned", m_log, &deleted));
        editor.AddCanvasObj(kept);
        editor.SetWindow(PL_Window(), &m_canvas);
        editor.Draw(m_context);
        // Removing hands the object back to the test: it was drawn with the rest but must survive
        // the editor's destruction at the end of this scope.
        editor.RemoveObj(kept);
    }
    EXPECT_EQ(m_log, (Log{"begin back clear", "draw child 1", "draw child 2", "draw owned", "draw kept", "end back"}));
    // The two children, deleted through their group, and the object named owned make three.
    EXPECT_EQ(deleted, 3);
    delete kept;
    EXPECT_EQ(deleted, 4);
}

TEST_F(CCanvasTest, TheViewportGoesToTheBackEndCanvas)
{
    m_editor.SetViewport(3, 4, 640, 480);
    // The viewport is passed on without opening a frame, so this is the only entry.
    EXPECT_EQ(m_log, (Log{"viewport 3,4 640x480"}));
}

} // namespace
