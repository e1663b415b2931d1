#pragma once

#include "app/dopesheet/DS_DopeSheetGrid.h"
#include "app/dopesheet/DS_WebQuenGridObserverInterface.h"
#include "app/dopesheet/DS_WebQuenGridUpdateData.h"
#include "app/toolbase/DT_ToolHost.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/shared/UT_Hook.h"
#include "uikit/actions/UI_Accelerators.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class AS_DopeSheetLevelObj;
class AS_DrawingLevelObj;
class AS_PegLevelObj;
class AS_SoundLevel;
class CDopeSheetObj;

// Hears every event of a grid, in order.
class GridEventRecorder : public DS_WebQuenGridObserverInterface
{
public:
    void OnUpdateWebQuenGrid(const DS_WebQuenGridUpdateData& data) override { events.push_back(data); }
    int Count(DS_WebQuenGridEvent type) const;
    // The last event of the kind, or null.
    const DS_WebQuenGridUpdateData* Last(DS_WebQuenGridEvent type) const;
    void Clear() { events.clear(); }

    std::vector<DS_WebQuenGridUpdateData> events;
};

// A host whose shortcut table holds the application's actions, so that the grid can load its menus.
class GridMenuHost : public DT_ToolHost
{
public:
    UI_Accelerators* GetAccelerators() override { return accelerators; }
    UI_Accelerators* accelerators = nullptr;
};

// A project whose current scene holds, beside the levels of a new scene: a vector level "Ink" exposing
// 1 1 1 2 - 3 (frame 4 empty; drawing 2 locked and noted at frame 3), a bitmap level "Scan" exposing A A, a sound
// level "Voice" with a plain sound on frames 0 to 12 and a lip-sync sound from frame 20, a peg "Peg" carrying a
// vector level "Child" exposing 1, and a second peg "Other" carrying "Far". The global cell iterator walks the scene;
// the grid (30 rows, one column per shown level) is shown at 1000 by 700 with a recorder as its one observer.
class DopeSheetGridFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    DS_DopeSheetGrid& Grid() { return *m_grid; }
    GridEventRecorder& Events() { return m_events; }
    CAnimationSetObj& Project() { return *m_project; }
    CDopeSheetObj& Scene() { return *m_scene; }
    AS_DrawingLevelObj& Ink() { return *m_ink; }
    AS_DrawingLevelObj& Scan() { return *m_scan; }
    AS_SoundLevel& Voice() { return *m_voice; }
    AS_PegLevelObj& Peg() { return *m_peg; }
    AS_DrawingLevelObj& Child() { return *m_child; }
    AS_DrawingLevelObj& Far() { return *m_far; }
    AS_PegLevelObj& Other() { return *m_otherPeg; }

    // The grid column of a level; -1 when it has none.
    int ColumnOf(const AS_DopeSheetLevelObj& level) const;
    // Points of a cell in viewport coordinates.
    QPoint CellCentre(int row, int col) const;
    QPoint CellBottom(int row, int col) const;
    // The colour the grid shows at a viewport point.
    QColor PixelAt(const QPoint& point) const;
    // The scene as stored, to compare states byte for byte.
    static std::vector<unsigned char> SceneBytes(const CDopeSheetObj& scene);
    // The drawing names a level exposes from frame 0, "-" for an empty cell, up to its last drawing.
    static std::string Exposed(const AS_DrawingLevelObj& level);
    // Rebuilds the grid after the scene changed: one column per shown level.
    void Refresh();
    // Loads the application's actions, then builds a grid with menus.
    void UseMenus();

private:
    void BuildGrid();

    std::unique_ptr<CAnimationSetObj> m_project;
    CDopeSheetObj* m_scene = nullptr;
    AS_DrawingLevelObj* m_ink = nullptr;
    AS_DrawingLevelObj* m_scan = nullptr;
    AS_SoundLevel* m_voice = nullptr;
    AS_PegLevelObj* m_peg = nullptr;
    AS_DrawingLevelObj* m_child = nullptr;
    AS_PegLevelObj* m_otherPeg = nullptr;
    AS_DrawingLevelObj* m_far = nullptr;
    GridEventRecorder m_events;
    GridMenuHost m_host;
    UI_Accelerators m_accelerators;
    QObject m_actionOwner;
    std::optional<UT_Hook<DT_ToolHost*>::ScopedOverride> m_hostOverride;
    std::unique_ptr<DS_DopeSheetGrid> m_grid;
};
