#pragma once

#include "app/drawtools/CDrawTool.h"
#include "app/drawtools/DT_DrawingToolManager.h"
#include "graphics/font/OB_FontPropUpdateData.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// A stand-in for a tool not built yet: it records what the manager asks of it and answers with the feature mask and
// locked-drawing awareness it is given. Registered under any tool number, in place of the real tool.
class StubTool : public CDrawTool
{
public:
    StubTool(DT_ToolContext& context, DT_DrawingToolManager::ToolEnum id) : CDrawTool(context), m_id(id) {}

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count) override;
    void OnLButtonDblClk(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void ResetTool() override { ++resets; }
    void ActivateTool() override { ++activations; }
    void Draw(CGraphicOps&) override { ++draws; }
    bool IsSupportingFeature(Feature feature) const override { return (feature & ~featureMask) == 0; }
    bool LockedDrawingAware() const override { return lockedDrawingAware; }
    void SetFontProperties(OB_FontPropUpdateData const& change) override { fontNotices.push_back(change.m_kind); }

    DT_DrawingToolManager::ToolEnum GetId() const { return m_id; }

    uint32_t featureMask = NoFeature;
    bool lockedDrawingAware = false;
    int resets = 0;
    int activations = 0;
    int draws = 0;
    // The kinds of the font-property notices the manager handed on.
    std::vector<int32_t> fontNotices;
    // "down", "move", "up", "dblclk" with the point and pressure each message carried.
    struct Event
    {
        std::string kind;
        UT_Point point;
        float pressure = 0.0f;
    };
    std::vector<Event> events;

private:
    DT_DrawingToolManager::ToolEnum m_id;
};

// Registers stub tools under tool numbers for its own life, and finds the stubs each manager built.
class StubToolbox
{
public:
    using ToolEnum = DT_DrawingToolManager::ToolEnum;
    using ToolTypeEnum = DT_DrawingToolManager::ToolTypeEnum;

    // Every number of every context: the vector context's 25 tools, and zoom, grabber and rotate elsewhere.
    static StubToolbox Everything();

    StubToolbox() = default;
    StubToolbox(StubToolbox&&) = default;

    // A stub for the number in that kind of context, with the feature mask it is to report.
    void Add(ToolTypeEnum type, ToolEnum tool, uint32_t featureMask = CDrawTool::NoFeature,
             bool lockedDrawingAware = false);
    // A stub for the number in every kind of context.
    void AddEverywhere(ToolEnum tool, uint32_t featureMask = CDrawTool::NoFeature);

    // Gives the number back to the tool class registered for it before this box put a stub there (none when there
    // was none): a tool's own tests use the real tool and stubs for the rest.
    void UseRealTool(ToolTypeEnum type, ToolEnum tool);

    // The stub the manager built for that number in that context, or null.
    static StubTool* Find(DT_DrawingToolManager const& manager, ToolTypeEnum type, ToolEnum tool);

private:
    std::map<std::pair<ToolTypeEnum, ToolEnum>, DT_DrawingToolManager::ToolFactory> m_real;
    std::unique_ptr<DT_DrawingToolManager::ScopedToolFactories> m_scope =
        std::make_unique<DT_DrawingToolManager::ScopedToolFactories>();
};
