#pragma once

#include "app/views/CLightTableHost.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/drawing/GR_DrawingObj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What a probe drawing saw when it was drawn: its name and what the colour transform in force made of the probe
// colour.
struct DrawnProbe
{
    std::string name;
    VS_RGBA color;

    friend bool operator==(const DrawnProbe&, const DrawnProbe&) = default;
};

void PrintTo(const DrawnProbe& probe, std::ostream* out);

// The colour every probe drawing reports through the transform in force.
inline constexpr VS_RGBA kProbeColor(40, 120, 200, 255);

// The content of a drawing that draws nothing but notes each draw in a log.
class ProbeDrawing : public GR_DrawingObj
{
public:
    ProbeDrawing(std::string name, std::vector<DrawnProbe>& log) : m_name(std::move(name)), m_log(log) {}

    void Load(CPersistentStore&) override {}
    void Store(CPersistentStore&) const override {}
    GR_Box2d GetWorldBBox() const override { return GR_Box2d(); }
    GR_Box2d GetDeviceBBox(CGraphicOps&) const override { return GR_Box2d(); }
    bool IsIntersecting(const GR_BezierPath2d&) const override { return false; }
    void Draw(CGraphicOps& ops) override;

private:
    std::string m_name;
    std::vector<DrawnProbe>& m_log;
};

// The application's overlay state as the tests set it, with the redraws it was asked for.
class FakeLightTableHost : public CLightTableHost
{
public:
    int GetPreviousDrawings() const override { return m_previous; }
    void SetPreviousDrawings(int count) override { m_previous = count; }
    int GetNextDrawings() const override { return m_next; }
    void SetNextDrawings(int count) override { m_next = count; }
    bool IsAutoLightTableOn() const override { return m_autoLightTable; }
    void SetAutoLightTable(bool on) override { m_autoLightTable = on; }
    bool IsInteractivePlayback() const override { return m_playback; }
    bool HasDocument() const override { return m_document; }
    bool IsToolBusy() const override { return m_toolBusy; }
    void RedrawOnionSkinViews() override { ++m_onionSkinRedraws; }
    void RedrawDrawingView() override { ++m_drawingViewRedraws; }

    int m_previous = 0;
    int m_next = 0;
    bool m_autoLightTable = false;
    bool m_playback = false;
    bool m_document = true;
    bool m_toolBusy = false;
    int m_onionSkinRedraws = 0;
    int m_drawingViewRedraws = 0;
};

// A scene of three vector drawing levels A, B and C (visible indices 0, 1 and 2), made the application's current
// scene, with the fake host installed and the onion-skin and light-table preferences put back afterwards.
class LightTableScene : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Exposes the level's drawing of that name (made on first use, with a probe content named level + name) on
    // frames [first, first + count).
    void Expose(const char* level, const char* name, unsigned first, unsigned count = 1);
    // Puts the application's current cell on the level (0 A, 1 B, 2 C) at the frame.
    void GoTo(int frame, int level);
    // The probe of a drawing drawn through a plain wash, or a tinted one, of the amount.
    static DrawnProbe Washed(const char* name, float amount);
    static DrawnProbe Tinted(const char* name, float amount, uint32_t color);
    static DrawnProbe Unwashed(const char* name);

    CDopeSheetObj m_scene;
    std::vector<DrawnProbe> m_drawn;
    FakeLightTableHost m_host;

private:
    AS_DrawingLevelObj& Level(const char* name);

    UT_Hook<CLightTableHost*>::ScopedOverride m_override{CLightTableHost::Hook(), &m_host};
    unsigned m_colorBefore = 0;
    unsigned m_colorAfter = 0;
    bool m_enableOSShade = true;
    bool m_enableALTShade = true;
};
