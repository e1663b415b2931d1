// Undo and redo against a model of the history: from a seed, a sequence of random edits given through the drawing
// view as a user gives them (every drawing tool's gesture at random pens and gap levels, the selection's commands,
// the clipboard within and between drawings), each forward state kept as the drawings' stored bytes and pictures;
// then everything undone and redone, every state compared with the one kept on the way forward. A failing seed is
// shrunk to the shortest sequence that still fails, which the failure prints.
#include "app/drawtools/support/DrawingViewFixture.h"

#include "app/selection/DT_Selection.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_ColorId_t.h"
#include "graphics/color/GR_PaletteResolver.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorDrawingRecord.h"
#include "graphics/support/SoftwarePicture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ToolEnum = DT_DrawingToolManager::ToolEnum;
using ToolTypeEnum = DT_DrawingToolManager::ToolTypeEnum;

// Every colour id the drawings use, as a solid colour of its own.
class EveryColour : public GR_PaletteResolver
{
public:
    // Colours are made on first request and kept in the map, so asking again for an id gives the
    // same object and the returned pointer stays valid as long as this palette lives. No id is
    // refused, so the result is never null.
    const CM_BaseColorObj* FindColor(const CM_ColorId_t& id) const override
    {
        std::unique_ptr<CM_Color>& color = m_colors[id.Value()];
        if (!color) {
            color = std::make_unique<CM_Color>(UT_String("c"), CM_Color::kSolid, id.Value(), true);
            // The shade is worked out from the id alone, so a stroke drawn in the wrong colour
            // shows in the pictures. For 0x100001 (1048577) the product 70254659 leaves shade 59
            // and the colour (59, 196, 177); 0x100002 gives (126, 129, 122).
            const auto shade = static_cast<int>((id.Value() * 67) % 200);
            color->AddColorMarker(CM_GradientData(0.0, CM_Rgba(shade, 255 - shade, (shade * 3) % 256, 255)));
        }
        return color.get();
    }

private:
    // Mutable because FindColor is const and still fills the map.
    mutable std::map<int64_t, std::unique_ptr<CM_Color>> m_colors;
};

// The pens the Pen tab allows, from the finest to the widest, and the colours drawn with.
struct PenChoice
{
    unsigned min;
    unsigned max;
};
// MakeEdits picks an entry by index, so adding, removing or reordering entries here or in the
// colours below changes the sequence every seed stands for.
constexpr PenChoice kPens[] = {{0, 1}, {4, 8}, {10, 10}, {3, 12}, {10, 25}, {1, 4}, {6, 6}};
constexpr int64_t kColours[] = {CM_kDefaultColorId, 0x100001, 0x100002, 0x100003};

// The order matters: MakeEdits takes the first six kinds as the ones that draw, and kKindNames is
// indexed by these values. Inserting a kind also changes what each seed produces.
enum class Kind
{
    Brush,
    Pencil,
    Rectangle,
    Ellipse,
    Line,
    Polyline,
    Eraser,
    Paint,
    Unpaint,
    PaintUnpainted,
    Cutter,
    Scissor,
    SelectDrag,
    Perspective,
    ContourEditor,
    Stroke,
    SelectArea,
    SelectAll,
    Deselect,
    SendToFront,
    SendToBack,
    UpOne,
    DownOne,
    Group,
    Ungroup,
    Cut,
    Copy,
    Paste,
    Clear,
    FlipHorizontal,
    Rotate90,
    PenToSelection,
    OtherDrawing,
    // Not an edit but the number of kinds before it, so it has to stay last.
    Count
};

// Given in the order of Kind. The assertion after the table compares only the number of names, so
// a name put in the wrong place still compiles and would mislabel the printed sequences.
const char* const kKindNames[] = {"brush",          "pencil",
                                  "rectangle",      "ellipse",
                                  "line",           "polyline",
                                  "eraser",         "paint",
                                  "unpaint",        "paint unpainted",
                                  "cutter",         "scissor",
                                  "select drag",    "perspective",
                                  "contour editor", "stroke",
                                  "select area",    "select all",
                                  "deselect",       "send to front",
                                  "send to back",   "up one",
                                  "down one",       "group",
                                  "ungroup",        "cut",
                                  "copy",           "paste",
                                  "clear",          "flip horizontal",
                                  "rotate 90",      "pen to selection",
                                  "other drawing"};
static_assert(sizeof(kKindNames) / sizeof(kKindNames[0]) == static_cast<std::size_t>(Kind::Count));

// One edit with everything random about it drawn when the sequence is made, so that a shorter sequence made of some
// of its edits replays each of them alike.
struct Edit
{
    Kind kind = Kind::Brush;
    PenChoice pen{0, 1};
    int64_t colour = CM_kDefaultColorId;
    // An index into the four commands of SetGap, from 0 for disabled to 3 for large.
    int gap = 0;
    // Positions in the view, whose meaning depends on the kind: a gesture passes through them all,
    // a click uses the first, and the scissor derives its lasso and its drag from the first four.
    // Even the plain selection drags read two, so an edit of those kinds must have at least that
    // many.
    std::vector<QPoint> points;
};

// Gives one line of the failure text, with everything needed to write the edit down as a fixed
// case. Colours come out in decimal: 0x100003 is printed as 1048579.
std::string Describe(const Edit& edit)
{
    std::ostringstream text;
    text << kKindNames[static_cast<int>(edit.kind)] << " pen " << edit.pen.min << "/" << edit.pen.max << " colour "
         << edit.colour << " gap " << edit.gap << " at";
    for (const QPoint& point : edit.points)
        text << " (" << point.x() << "," << point.y() << ")";
    return text.str();
}

// All randomness is spent here, drawn from one generator in a fixed order, so within one build a
// seed gives the same edits each time, and a larger count only adds edits at the end. An extra
// draw anywhere in the loop would change all edits that follow it.
std::vector<Edit> MakeEdits(unsigned seed, int count)
{
    std::mt19937 random(seed);
    const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Keeps x within 10 to 189 and y within 10 to 89.
    const auto point = [&below] { return QPoint(10 + below(180), 10 + below(80)); };
    std::vector<Edit> edits;
    for (int i = 0; i < count; ++i) {
        Edit edit;
        // Drawing comes first twice as often, so that there is something to edit.
        const int roll = below(static_cast<int>(Kind::Count) + 6);
        // A roll past the last kind is folded onto the first six. With 33 kinds the roll runs from
        // 0 to 38, and 33 to 38 become 3, 4, 5, 0, 1 and 2, so each drawing kind has two chances
        // in 39 and each other kind one.
        edit.kind = static_cast<Kind>(roll < static_cast<int>(Kind::Count) ? roll : roll % 6);
        edit.pen = kPens[below(static_cast<int>(std::size(kPens)))];
        edit.colour = kColours[below(static_cast<int>(std::size(kColours)))];
        edit.gap = below(4);
        // The scissor reads points up to index 3 and so gets a fixed number; the other kinds get
        // two to five.
        const int points = edit.kind == Kind::Scissor ? 5 : 2 + below(4);
        for (int p = 0; p < points; ++p)
            edit.points.push_back(point());
        edits.push_back(std::move(edit));
    }
    return edits;
}

// The two lists run side by side with one entry per drawing, frame 0 first and frame 2 second.
// Both have to match: the bytes catch a difference that cannot be seen, the pictures one that
// shows only when the drawing is painted.
struct State
{
    std::vector<std::vector<char>> bytes;
    std::vector<QImage> pictures;
    bool operator==(const State& other) const { return bytes == other.bytes && pictures == other.pictures; }
};

} // namespace

class DT_UndoRedoModelTest : public DrawingViewFixture
{
protected:
    // The fixture's own setup runs first because the rest works on the manager. The override then
    // makes DT_ToolHost::Hook() yield m_current, which is filled in before it is installed, and
    // only after that does the manager become the current one.
    void SetUp() override
    {
        DrawingViewFixture::SetUp();
        UseEveryRealVectorTool();
        m_current.drawingViewInFocus = true;
        m_current.manager = &Manager();
        m_currentOverride.emplace(DT_ToolHost::Hook(), &m_current);
        Manager().SetCurrentToolManager(true);
    }

    // The hook is given back before the base takes its part down, the reverse of SetUp, so it no
    // longer yields a host whose manager is being torn down.
    void TearDown() override
    {
        m_currentOverride.reset();
        DrawingViewFixture::TearDown();
    }

    UT_UndoRedoManager& History() { return *Project().GetUndoRedoManager(); }

    // Null when the frame has no cell or its drawing is not a vector drawing; Capture and Reset
    // both allow for that.
    GR_VectorDrawingObj* DrawingOf(unsigned frame)
    {
        AS_DopeSheetDrawingObj* cell = Ink().GetDrawing(frame);
        return cell ? dynamic_cast<GR_VectorDrawingObj*>(cell->GetDrawingObj()) : nullptr;
    }

    // The two drawings as their files hold them and as they look.
    State Capture()
    {
        State state;
        // The same two frames that the OtherDrawing edit switches between, so a change to the
        // drawing not on view is noticed too.
        for (unsigned frame : {0u, 2u}) {
            GR_VectorDrawingObj* drawing = DrawingOf(frame);
            if (!drawing) {
                // A missing drawing still takes its place in both lists. That keeps the second
                // entry for frame 2, and a drawing that vanishes or appears counts as a
                // difference.
                state.bytes.emplace_back();
                state.pictures.emplace_back();
                continue;
            }
            DB_MemFile stream;
            CPersistentStore store(stream, true);
            GR_VectorDrawingRecord::Store(*drawing, store);
            // Copied out, since the stream and its buffer end with this turn of the loop.
            state.bytes.emplace_back(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
            state.pictures.push_back(SoftwarePicture(*drawing, m_palettes, 200));
        }
        return state;
    }

    void Reset()
    {
        // Every run has to start alike, because Shrink makes many of them in one fixture. The tool
        // is reset before the history is cleared, so that a step it files on the way out is
        // cleared with the rest.
        Manager().ResetCurrentTool();
        Manager().SelectTool(ToolEnum::Select);
        // Otherwise a paste early in this run could bring in what an earlier run had copied, and a
        // shortened sequence would depend on the ones tried before it.
        QGuiApplication::clipboard()->clear();
        Manager().FlushSelection();
        // The undo loop in Run counts down to 0, which holds only if the history is empty at the
        // start.
        History().ClearAll();
        for (unsigned frame : {0u, 2u}) {
            if (GR_VectorDrawingObj* drawing = DrawingOf(frame))
                drawing->ClearContent();
        }
        // The member and the frame on view are set together, because OtherDrawing works out its
        // target from the member alone.
        m_frame = 0;
        GoTo(Ink(), 0);
        Widget().repaint();
    }

    // Writes the global pen style that the tools share. With applyToSelection the change is
    // announced as a pen change meant for the selected strokes; without it the observers are only
    // told to update, so the pen serves the next gesture.
    void SetPen(const Edit& edit, bool applyToSelection)
    {
        CPenStyle& pen = GR_GlobalPenStyleObservable().GetPenStyle();
        // Starts from a fresh style, so nothing set by an earlier edit is left in it.
        pen = CPenStyle();
        pen.SetMinSize(edit.pen.min);
        pen.SetMaxSize(edit.pen.max);
        pen.SetColorID(CM_ColorId_t::FromValue(edit.colour));
        if (applyToSelection) {
            GR_GlobalPenStyleObservable().NotifyPenChanged(0);
            return;
        }
        GR_GlobalPenStyleObservable().UpdateAllObserver(nullptr, OB_PenStyleUpdateData());
    }

    // The gap is used as an index without a check and must lie in 0 to 3, the range MakeEdits
    // draws from.
    void SetGap(int gap)
    {
        const std::function<void()> commands[] = {
            [this] { Manager().OnAutoGapDisabled(); }, [this] { Manager().OnAutoGapSmall(); },
            [this] { Manager().OnAutoGapMedium(); }, [this] { Manager().OnAutoGapLarge(); }};
        commands[gap]();
    }

    // One drag through all the points of the edit.
    void Gesture(ToolEnum tool, const Edit& edit)
    {
        Manager().SelectTool(tool);
        SetPen(edit, false);
        SetGap(edit.gap);
        MouseDrag(edit.points);
    }

    // A drag of a single point stands for the click. The other points of the edit are not used,
    // though Describe prints them.
    void Click(ToolEnum tool, const Edit& edit)
    {
        Manager().SelectTool(tool);
        SetPen(edit, false);
        SetGap(edit.gap);
        MouseDrag({edit.points.front()});
    }

    // Carries out one edit and draws no random numbers, so the same edit is given the same way in
    // every replay. It may leave work pending in the tool; the caller resets the tool when it
    // wants that filed.
    void Apply(const Edit& edit)
    {
        const std::vector<QPoint>& p = edit.points;
        switch (edit.kind) {
        case Kind::Brush:
            return Gesture(ToolEnum::Brush, edit);
        case Kind::Pencil:
            return Gesture(ToolEnum::Pencil, edit);
        case Kind::Rectangle:
            return Gesture(ToolEnum::Rectangle, edit);
        case Kind::Ellipse:
            return Gesture(ToolEnum::Ellipse, edit);
        case Kind::Line:
            return Gesture(ToolEnum::Line, edit);
        case Kind::Stroke:
            return Gesture(ToolEnum::Stroke, edit);
        case Kind::Eraser:
            return Gesture(ToolEnum::Eraser, edit);
        case Kind::Cutter:
            return Gesture(ToolEnum::Cutter, edit);
        case Kind::Perspective:
            return Gesture(ToolEnum::Perspective, edit);
        case Kind::ContourEditor:
            return Gesture(ToolEnum::ContourEditor, edit);
        case Kind::Paint:
            return Click(ToolEnum::Paint, edit);
        case Kind::Unpaint:
            return Click(ToolEnum::Unpaint, edit);
        case Kind::PaintUnpainted:
            return Click(ToolEnum::PaintUnpainted, edit);
        case Kind::Polyline:
            Manager().SelectTool(ToolEnum::Polyline);
            SetPen(edit, false);
            // Each point is a click of its own, and the double click then falls on the last point,
            // which has already been clicked once.
            for (const QPoint& point : p)
                MouseDrag({point});
            DoubleClick(p.back());
            return;
        case Kind::Scissor: {
            // A closed lasso, then the piece dragged away.
            Manager().SelectTool(ToolEnum::Scissor);
            const QPoint centre = p[0];
            // Half the side of the square lasso, from 8 to 32. With p[1].x() at 110, 110 % 25 is
            // 10, so r is 18 and the square is 36 pixels wide around p[0].
            const int r = 8 + (p[1].x() % 25);
            MouseDrag({centre + QPoint(-r, -r), centre + QPoint(r, -r), centre + QPoint(r, r), centre + QPoint(-r, r),
                       centre + QPoint(-r, -r)});
            // The drag starts at the centre, inside the lasso, and moves by a quarter of the
            // distance between two random points: (100, 60) and (20, 20) differ by (80, 40), which
            // moves the piece by (20, 10).
            MouseDrag({centre, centre + (p[2] - p[3]) / 4});
            return;
        }
        case Kind::SelectDrag:
            Manager().SelectTool(ToolEnum::Select);
            MouseDrag({p[0], p[1]});
            return;
        case Kind::SelectArea: {
            Manager().SelectTool(ToolEnum::Select);
            // Unlike SelectDrag, the pointer first moves a single pixel from the press and only
            // then goes on to the far corner.
            MouseDrag({p[0], p[0] + QPoint(1, 1), p[1]});
            return;
        }
        case Kind::SelectAll:
            Manager().SelectTool(ToolEnum::Select);
            return Manager().selectAll();
        case Kind::Deselect:
            return Manager().deselect();
        case Kind::SendToFront:
            return Manager().OnSendToFront();
        case Kind::SendToBack:
            return Manager().OnSendToBack();
        case Kind::UpOne:
            return Manager().OnSendUpOneLayer();
        case Kind::DownOne:
            return Manager().OnSendDownOneLayer();
        case Kind::Group:
            return Manager().OnGroupSelection();
        case Kind::Ungroup:
            return Manager().OnUnGroupSelection();
        case Kind::Cut:
            return Manager().cut();
        case Kind::Copy:
            return Manager().copy();
        case Kind::Paste:
            return Manager().paste();
        case Kind::Clear:
            return Manager().OnClear();
        case Kind::FlipHorizontal:
            return Manager().OnFlipHorizontal();
        case Kind::Rotate90:
            return Manager().OnRotate90Clockwise();
        case Kind::PenToSelection:
            return SetPen(edit, true);
        case Kind::OtherDrawing:
            m_frame = m_frame == 0 ? 2 : 0;
            GoTo(Ink(), m_frame);
            return;
        // MakeEdits never produces this value; the case is here so that the switch names every
        // enumerator.
        case Kind::Count:
            return;
        }
    }

    // Empty when the edits undo and redo into the states they made; otherwise what went wrong first.
    std::string Run(const std::vector<Edit>& edits)
    {
        Reset();
        // States are filed under the number of undo steps, not under the number of the edit. Edits
        // that file nothing share one entry, and an edit that files two steps leaves a number
        // without an entry, which Compare passes over.
        std::map<std::size_t, State> forward;
        forward[UndoCount()] = Capture();
        for (std::size_t i = 0; i < edits.size(); ++i) {
            std::size_t const before = UndoCount();
            Apply(edits[i]);
            // What a tool still holds is filed when the user goes on with something else.
            Manager().ResetCurrentTool();
            Widget().repaint();
            State now = Capture();
            std::size_t const after = UndoCount();
            // With the count unchanged and nothing to redo, the edit filed no step. The drawings
            // must then equal the state already kept for this count, since no undo could bring the
            // earlier one back.
            if (after == before && History().GetRedoCount() == 0 && !(now == forward[before]))
                return "edit " + std::to_string(i) + " changed the drawing without an undo step";
            // The count may only stay or grow on the way forward; a smaller one would overwrite
            // the state kept for an earlier step.
            if (after < before)
                return "edit " + std::to_string(i) + " took undo steps away";
            forward[after] = std::move(now);
        }
        const std::size_t top = UndoCount();
        if (std::getenv("QD_UNDO_MODEL_VERBOSE"))
            std::printf("%zu edits made %zu undo steps\n", edits.size(), top);
        // The loop variable only limits the steps and names the one refused: with five steps made,
        // the first refusal would read "undo to 4 refused". Compare asks the history itself where
        // it stands.
        for (std::size_t count = top; count > 0; --count) {
            if (!History().Undo())
                return "undo to " + std::to_string(count - 1) + " refused";
            Widget().repaint();
            if (std::string const wrong = Compare(forward, "undo"); !wrong.empty())
                return wrong;
        }
        // Runs from the empty history back to the top against the same kept states, so it tests
        // the commands that the undos above gave back, not the ones first recorded.
        for (std::size_t count = 0; count < top; ++count) {
            if (!History().Redo())
                return "redo to " + std::to_string(count + 1) + " refused";
            Widget().repaint();
            if (std::string const wrong = Compare(forward, "redo"); !wrong.empty())
                return wrong;
        }
        return {};
    }

    // Empty when the drawings are as they were at this step going forward.
    std::string Compare(const std::map<std::size_t, State>& forward, const std::string& what)
    {
        std::string const step = what + " to step " + std::to_string(UndoCount());
        const auto expected = forward.find(UndoCount());
        // An edit that filed two steps at once left no state between them to compare with.
        if (expected == forward.end())
            return {};
        // Taken only once there is something to compare with, which spares storing and painting
        // both drawings at steps without a kept state.
        State const now = Capture();
        if (now == expected->second)
            return {};
        State const& before = expected->second;
        // The loop below indexes all four lists with one counter, so their lengths are compared
        // first.
        if (now.bytes.size() != before.bytes.size() || now.pictures.size() != before.pictures.size() ||
            now.bytes.size() != now.pictures.size())
            return step + " holds " + std::to_string(now.bytes.size()) + " drawings (" +
                   std::to_string(now.pictures.size()) + " pictures), the state made forward " +
                   std::to_string(before.bytes.size()) + " (" + std::to_string(before.pictures.size()) + " pictures)";
        std::string text;
        // Drawings are numbered from 1 in the message: drawing 1 is frame 0 and drawing 2 is frame
        // 2. Bytes named without a picture mean that the difference does not show when painted.
        for (std::size_t d = 0; d < now.bytes.size(); ++d) {
            if (now.bytes[d] != before.bytes[d])
                text += " bytes of drawing " + std::to_string(d + 1);
            if (now.pictures[d] != before.pictures[d])
                text += " picture of drawing " + std::to_string(d + 1);
        }
        return step + " differs from the state made forward:" + text;
    }

    // The shortest sequence found that still fails: pieces taken away while the failure stays.
    std::vector<Edit> Shrink(std::vector<Edit> edits)
    {
        // The pieces are halved from half the sequence down to single edits: 60 edits are tried in
        // pieces of 30, 15, 7, 3 and 1. A sequence of one edit has no pieces and is returned as it
        // is.
        for (std::size_t piece = edits.size() / 2; piece >= 1; piece /= 2) {
            // A rest shorter than the piece is left for the smaller sizes. After a removal start
            // stays where it is, because the edits behind the gap have moved into its place; it
            // advances only past a piece that the failure needs.
            for (std::size_t start = 0; start + piece <= edits.size();) {
                std::vector<Edit> shorter = edits;
                shorter.erase(shorter.begin() + static_cast<long>(start),
                              shorter.begin() + static_cast<long>(start + piece));
                // Any failure counts, not just the first one seen, so the sequence may end up
                // failing in another way than the one it came from.
                if (!Run(shorter).empty())
                    edits = std::move(shorter);
                else
                    start += piece;
            }
        }
        return edits;
    }

    void CheckSeed(unsigned seed, int count)
    {
        std::vector<Edit> const edits = MakeEdits(seed, count);
        std::string const failure = Run(edits);
        if (failure.empty())
            return;
        std::vector<Edit> const shortest = Shrink(edits);
        std::ostringstream text;
        // The shortest sequence is run once more for its own message, which may differ from the
        // failure of the full sequence printed before it.
        text << "seed " << seed << ": " << failure << "\nshortest failing sequence (" << Run(shortest) << "):\n";
        for (const Edit& edit : shortest)
            text << "  " << Describe(edit) << "\n";
        // ADD_FAILURE does not end the test, so the seeds after this one are still tried.
        ADD_FAILURE() << text.str();
    }

    // Gives the seeds 1 to count. The environment variable replaces the default, and text that is
    // no number reads as 0, which gives an empty list.
    static std::vector<unsigned> Seeds(unsigned defaultCount)
    {
        unsigned count = defaultCount;
        if (const char* many = std::getenv("QD_UNDO_MODEL_SEEDS"))
            count = static_cast<unsigned>(std::strtoul(many, nullptr, 10));
        std::vector<unsigned> seeds;
        for (unsigned seed = 1; seed <= count; ++seed)
            seeds.push_back(seed);
        return seeds;
    }

private:
    CurrentManagerHost m_current;
    // Holds the address of m_current and is therefore declared after it, so that it would also be
    // destroyed first. Empty outside SetUp and TearDown.
    std::optional<UT_Hook<DT_ToolHost*>::ScopedOverride> m_currentOverride;
    EveryColour m_palettes;
    // The frame on view, 0 or 2.
    int m_frame = 0;
};

TEST_F(DT_UndoRedoModelTest, RandomHistoriesUndoAndRedoIntoTheStatesTheyMade)
{
    // A handful of short histories by default; scripts/check-slow runs hundreds of long ones.
    const bool many = std::getenv("QD_UNDO_MODEL_SEEDS") != nullptr;
    // Asking for a number of seeds also lengthens each history from 60 edits to 200;
    // QD_UNDO_MODEL_EDITS overrides either length.
    int edits = many ? 200 : 60;
    if (const char* count = std::getenv("QD_UNDO_MODEL_EDITS"))
        edits = std::atoi(count);
    for (unsigned seed : Seeds(3)) {
        SCOPED_TRACE(seed);
        CheckSeed(seed, edits);
    }
}

TEST_F(DT_UndoRedoModelTest, TheEraserCutsALineAtEveryPenAndFilesNothingOverEmptyPaper)
{
    for (PenChoice pen : {PenChoice{4, 8}, PenChoice{10, 10}, PenChoice{3, 12}, PenChoice{10, 25}}) {
        SCOPED_TRACE(std::to_string(pen.min) + "/" + std::to_string(pen.max));
        Reset();
        Edit line;
        line.kind = Kind::Line;
        line.pen = {4, 4};
        line.points = {{30, 50}, {170, 50}};
        Apply(line);
        // Files what the line tool may still hold, so that the line is not counted among the
        // eraser's steps below.
        Manager().ResetCurrentTool();
        State const whole = Capture();
        std::size_t const steps = UndoCount();
        Edit eraser;
        eraser.kind = Kind::Eraser;
        eraser.pen = pen;
        // Crosses the horizontal line at a right angle, with the middle point on it at (100, 50).
        eraser.points = {{100, 20}, {100, 35}, {100, 50}, {100, 65}, {100, 80}};
        Apply(eraser);
        // The tool is not reset before counting, so the eraser has to file its single step by the
        // end of the gesture itself.
        EXPECT_EQ(UndoCount(), steps + 1);
        EXPECT_FALSE(Capture().bytes == whole.bytes) << "the line is whole";
        // Over empty paper the eraser wipes nothing and files nothing.
        eraser.points = {{20, 80}, {40, 85}, {60, 80}};
        // Counted again after the cut, whose step is already in the history.
        std::size_t const before = UndoCount();
        Apply(eraser);
        EXPECT_EQ(UndoCount(), before);
    }
}

// The shortest sequences random histories found failing, kept as they were found.
TEST_F(DT_UndoRedoModelTest, SequencesOnceFoundFailingUndoAndRedoIntoTheirStates)
{
    const auto edit = [](Kind kind, PenChoice pen, int64_t colour, int gap, std::vector<QPoint> points) {
        return Edit{kind, pen, colour, gap, std::move(points)};
    };
    // Each case pairs a description, printed if it fails, with the edits in the order they are
    // made. Run resets everything first, so the cases do not depend on one another.
    const std::vector<std::pair<const char*, std::vector<Edit>>> cases{
        {"a polyline whose chain is written again at its end: the layers read back from snapshots keep their "
         "strokes' serials",
         {edit(Kind::Polyline, {4, 8}, CM_kDefaultColorId, 2, {{175, 87}, {12, 39}, {96, 54}, {66, 54}, {11, 33}})}},
        {"an eraser stroke over a brush stroke",
         {edit(Kind::Brush, {6, 6}, 0x100003, 0, {{167, 42}, {14, 10}}),
          edit(Kind::Eraser, {6, 6}, 0x100003, 1, {{186, 18}, {44, 18}})}},
        {"a cut beside a brush stroke: the layer put back shares its colour with the stroke the cut added",
         {edit(Kind::Brush, {10, 25}, CM_kDefaultColorId, 1, {{93, 59}, {154, 56}, {135, 64}, {80, 44}, {167, 35}}),
          edit(Kind::Cutter, {0, 1}, CM_kDefaultColorId, 2, {{69, 19}, {17, 21}})}},
    };
    for (const auto& [what, edits] : cases)
        EXPECT_EQ(Run(edits), "") << what;
}
