#include "app/views/CCanvasObjAdapter.h"

#include "graphics/context/CGraphicOps.h"
#include "render/editor/CCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An overlay control as the views wrap them: a Draw of its own and further drawing members, one of them virtual.
class Overlay
{
public:
    Overlay(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    virtual ~Overlay() = default;

    void Draw(CGraphicOps&) { m_log.push_back(m_name + ".Draw"); }
    void DrawUnderlay(CGraphicOps&) { m_log.push_back(m_name + ".DrawUnderlay"); }
    virtual void DrawOverlay(CGraphicOps&) { m_log.push_back(m_name + ".DrawOverlay"); }

protected:
    std::vector<std::string>& m_log;
    std::string m_name;
};

class DerivedOverlay : public Overlay
{
public:
    using Overlay::Overlay;
    void DrawOverlay(CGraphicOps&) override { m_log.push_back(m_name + ".DerivedDrawOverlay"); }
};

} // namespace

TEST(CCanvasObjAdapter, DrawsItsTargetInCanvasOrderWithoutOwningIt)
{
    std::vector<std::string> log;
    Overlay grid(log, "grid");
    DerivedOverlay lightTable(log, "lightTable");
    Overlay tools(log, "tools");
    CGraphicOps ops(nullptr);
    {
        CCanvas canvas;
        canvas.AddCanvasObj(new CCanvasObjFunctionAdapter<Overlay>(&Overlay::DrawUnderlay, &grid));
        canvas.AddCanvasObj(new CCanvasObjFunctionAdapter<Overlay>(&Overlay::DrawOverlay, &lightTable));
        canvas.AddCanvasObj(new CCanvasObjAdapter<Overlay>(&tools));
        canvas.AddCanvasObj(new CCanvasObjFunctionAdapter<Overlay>(&Overlay::DrawOverlay, &grid));
        canvas.DrawAllCanvasObj(ops, 0);
    } // the canvas deletes the adapters; the targets, on the stack, stay (a delete would fail under the sanitizer)

    const std::vector<std::string> expected = {"grid.DrawUnderlay", "lightTable.DerivedDrawOverlay", "tools.Draw",
                                               "grid.DrawOverlay"};
    EXPECT_EQ(log, expected);
}

TEST(CCanvasObjAdapter, NullTargetDrawsNothing)
{
    std::vector<std::string> log;
    Overlay target(log, "target");
    CGraphicOps ops(nullptr);

    CCanvasObjAdapter<Overlay> plain(nullptr);
    CCanvasObjFunctionAdapter<Overlay> member(&Overlay::DrawOverlay, nullptr);
    CCanvasObjFunctionAdapter<Overlay> noMember(nullptr, &target);
    plain.Draw(ops);
    member.Draw(ops);
    noMember.Draw(ops);
    EXPECT_TRUE(log.empty());

    // A target cleared while the canvas still holds the adapter (its control went first) stops drawing.
    CCanvasObjAdapter<Overlay> cleared(&target);
    cleared.Draw(ops);
    cleared.SetTarget(nullptr);
    cleared.Draw(ops);
    EXPECT_EQ(log, std::vector<std::string>{"target.Draw"});
}
