/*
 * Builds the scene the light table tests draw from: three vector levels, a composition order that
 * shows them all, and drawings that log their name and transformed colour instead of painting.
 * SetUp must add the levels, load the order and then point the global cell iterator at both. After
 * that, Expose fills cells and GoTo picks the current one. Washed, Tinted and Unwashed give the
 * log entries to compare with.
 */
#include "LightTableSceneSupport.h"

#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/preferences/PR_Preferences.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_GraphicOpsColorTransform.h"
#include "graphics/context/GR_GraphicOpsColorWashColorTransform.h"
#include "graphics/context/GR_GraphicOpsWashColorTransform.h"

#include <cstdint>
#include <iterator>
#include <ostream>
#include <stdexcept>

namespace {

struct LevelName
{
    const char* name;
    DopeSheetLevelId id;
};

// Fixed ids let SetUp and Level refer to the same levels without storing any pointers.
constexpr LevelName kLevels[] = {{"A", 3101}, {"B", 3102}, {"C", 3103}};

} // namespace

// GoogleTest finds this function by the type of its argument and uses it in failure messages. The
// channels go through int so that they print as numbers.
void PrintTo(const DrawnProbe& probe, std::ostream* out)
{
    *out << probe.name << "(" << int(probe.color.r) << "," << int(probe.color.g) << "," << int(probe.color.b) << ","
         << int(probe.color.a) << ")";
}

void ProbeDrawing::Draw(CGraphicOps& ops)
{
    // The transform is read at the moment of drawing, so the entry shows which wash was in force
    // for this drawing.
    m_log.push_back({m_name, ops.GetColorTransform()->ApplyColorTransform(kProbeColor)});
}

void LightTableScene::SetUp()
{
    const PR_Preferences& preferences = *PR_Preferences::GetInstance();
    // Tests may change these shared preferences; TearDown puts the four values back.
    m_colorBefore = preferences.m_colorBefore;
    m_colorAfter = preferences.m_colorAfter;
    m_enableOSShade = preferences.m_enableOSShade;
    m_enableALTShade = preferences.m_enableALTShade;

    m_scene.Initialize(AS_DopeSheetId(1), UT_String("Light table"), nullptr);
    for (const LevelName& level : kLevels)
        m_scene.AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String(level.name), level.id));
    // The order: every level at the top, visible everywhere.
    DB_MemFile stream;
    // The order is loaded from a stream: first the number of levels, then one record for each. The
    // casts fix the integer width of what is written, and the sequence of fields has to match what
    // Update reads.
    CPersistentStore writer(stream, true);
    writer << static_cast<std::int32_t>(std::size(kLevels));
    for (const LevelName& level : kLevels)
        writer << level.id << true << static_cast<std::int32_t>(1) << false << true << true;
    CPersistentStore reader(stream, true);
    m_scene.GetSPCompositionOrder()->Update(reader);
    AS_GlobalCellIteratorObservable.Initialize(&m_scene, m_scene.GetSPCompositionOrder());
}

void LightTableScene::TearDown()
{
    // The global iterator outlives the fixture, so it is detached before m_scene is destroyed.
    AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
    PR_Preferences& preferences = *PR_Preferences::GetInstance();
    preferences.m_colorBefore = m_colorBefore;
    preferences.m_colorAfter = m_colorAfter;
    preferences.m_enableOSShade = m_enableOSShade;
    preferences.m_enableALTShade = m_enableALTShade;
}

AS_DrawingLevelObj& LightTableScene::Level(const char* name)
{
    for (const LevelName& level : kLevels) {
        // Compared as strings, since comparing two character pointers would compare addresses. An
        // unknown name leaves the loop and throws, which fails the test.
        if (std::string(level.name) == name)
            return *dynamic_cast<AS_DrawingLevelObj*>(m_scene.GetLevelPtr(level.id));
    }
    throw std::invalid_argument(name);
}

void LightTableScene::Expose(const char* level, const char* name, unsigned first, unsigned count)
{
    AS_DrawingLevelObj& drawingLevel = Level(level);
    DopeSheetDrawingId id = drawingLevel.FindDrawing(UT_String(name));
    // A name exposed before keeps its drawing and probe and only gains cells. Drawing 1 on level A
    // logs as A1.
    if (id == -1) {
        id = drawingLevel.CreateDrawing(UT_String(name));
        drawingLevel.GetDrawing(id)->SetDrawingObj(new ProbeDrawing(std::string(level) + name, m_drawn));
    }
    drawingLevel.SetCellDrawingId(id, first, count);
}

void LightTableScene::GoTo(int frame, int level)
{
    // The level is given as an index within the group of all levels, not as one of the ids above.
    AS_GlobalCellIteratorObservable.SetCurrentPos(frame, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, level));
}

DrawnProbe LightTableScene::Washed(const char* name, float amount)
{
    // Computed with the transform class itself, so a comparison checks which transform and amount
    // were used, not the arithmetic inside it.
    return {name, GR_GraphicOpsWashColorTransform(amount).ApplyColorTransform(kProbeColor)};
}

DrawnProbe LightTableScene::Tinted(const char* name, float amount, uint32_t color)
{
    return {name, GR_GraphicOpsColorWashColorTransform(amount, color).ApplyColorTransform(kProbeColor)};
}

DrawnProbe LightTableScene::Unwashed(const char* name)
{
    return {name, kProbeColor};
}
