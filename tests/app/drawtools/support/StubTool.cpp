/*
 * Records the input a stub tool receives and swaps stubs for real tools in the manager's factory
 * table. The toolbox registers factories, not tools, so a change reaches only managers that build
 * their tools afterwards. Before a stub takes a number, the factory found there is remembered,
 * which lets UseRealTool put it back.
 */
#include "app/drawtools/support/StubTool.h"

void StubTool::OnLButtonDown(PL_Keyboard::Flags, UT_Point const& point, float pressure)
{
    SetAnchor(point);
    events.push_back({"down", point, pressure});
}

void StubTool::OnLButtonUp(PL_Keyboard::Flags, UT_Point const& point)
{
    events.push_back({"up", point, 0.0f});
}

void StubTool::OnMouseMove(PL_Keyboard::Flags, UT_Point const* points, float const* pressures, unsigned count)
{
    // One call may carry several points, and each becomes its own event: three points give three
    // "move" entries. Without a pressure array they record 0.
    for (unsigned i = 0; i < count; ++i)
        events.push_back({"move", points[i], pressures ? pressures[i] : 0.0f});
}

void StubTool::OnLButtonDblClk(PL_Keyboard::Flags, UT_Point const& point)
{
    events.push_back({"dblclk", point, 0.0f});
}

StubToolbox StubToolbox::Everything()
{
    StubToolbox box;
    for (ToolEnum tool : DT_DrawingToolManager::GetVectorToolOrder())
        box.Add(ToolTypeEnum::VectorToolType, tool);
    for (ToolEnum tool : DT_DrawingToolManager::GetNavigationToolOrder()) {
        box.Add(ToolTypeEnum::BitmapToolType, tool);
        box.Add(ToolTypeEnum::SoundToolType, tool);
        box.Add(ToolTypeEnum::MediaToolType, tool);
    }
    return box;
}

void StubToolbox::Add(ToolTypeEnum type, ToolEnum tool, uint32_t featureMask, bool lockedDrawingAware)
{
    // try_emplace keeps the first entry, so adding a stub twice under one number does not
    // overwrite the remembered factory with the first stub's.
    m_real.try_emplace({type, tool}, DT_DrawingToolManager::GetToolFactory(type, tool));
    m_scope->Register(type, tool, [tool, featureMask, lockedDrawingAware](DT_ToolContext& context) {
        auto* stub = new StubTool(context, tool);
        stub->featureMask = featureMask;
        stub->lockedDrawingAware = lockedDrawingAware;
        return stub;
    });
}

void StubToolbox::AddEverywhere(ToolEnum tool, uint32_t featureMask)
{
    for (ToolTypeEnum type : {ToolTypeEnum::VectorToolType, ToolTypeEnum::BitmapToolType, ToolTypeEnum::SoundToolType,
                              ToolTypeEnum::MediaToolType})
        Add(type, tool, featureMask);
}

void StubToolbox::UseRealTool(ToolTypeEnum type, ToolEnum tool)
{
    // With nothing remembered, no stub was put there by this box, and the factory now in force is
    // registered again.
    auto const real = m_real.find({type, tool});
    m_scope->Register(type, tool,
                      real == m_real.end() ? DT_DrawingToolManager::GetToolFactory(type, tool) : real->second);
}

StubTool* StubToolbox::Find(DT_DrawingToolManager const& manager, ToolTypeEnum type, ToolEnum tool)
{
    return dynamic_cast<StubTool*>(manager.GetTool(type, tool));
}
