/*
 * Draws the scene's other levels around the current drawing and serves the light-table command.
 * Draw walks a cell iterator to collect the levels away from the remembered position, then paints
 * the collected list in reverse. The command handlers are static and work on the host they are
 * given, not on a control.
 */
#include "app/views/CAutoLightTableControl.h"

#include "app/views/CLightTableHost.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetCellIterator.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/context/GR_ColorTransformAutoSetter.h"
#include "graphics/context/GR_GraphicOpsWashColorTransform.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <vector>

namespace {

constexpr float kWashAmount = 0.6f;

void AddLevel(std::vector<AS_DopeSheetLevelObj*>& levels, const AS_CellIterator& it)
{
    // A position without a level adds nothing, so the list holds no null pointers.
    if (AS_DopeSheetLevelObj* level = it.GetCurrentLevelPtr())
        levels.push_back(level);
}

using Step = bool (AS_CellIterator::*)();

// The levels from first on with next whose position differs from the remembered one (in frame or level).
std::vector<AS_DopeSheetLevelObj*> OtherLevels(AS_CellIterator& it, const CSelection& remembered, Step first, Step next)
{
    std::vector<AS_DopeSheetLevelObj*> levels;
    // The steps move the iterator itself, so the caller must read the remembered position before
    // this walk.
    if (!(it.*first)())
        return levels;
    do {
        if (it.GetCurrentPos() != remembered)
            AddLevel(levels, it);
    } while ((it.*next)());
    return levels;
}

} // namespace

CAutoLightTableControl::~CAutoLightTableControl()
{
    m_canvas = nullptr;
}

void CAutoLightTableControl::Draw(CGraphicOps& ops)
{
    const CLightTableHost& host = *CLightTableHost::Hook().Get();
    const bool playback = host.IsInteractivePlayback();
    if (!host.IsAutoLightTableOn() && !playback)
        return;
    if (!AS_GlobalCellIteratorObservable.GetDopeSheet())
        return;
    AS_DopeSheetCellIterator it(AS_GlobalCellIteratorObservable);
    const CSelection remembered = it.GetCurrentPos();
    // Declared before the setter, which receives its address: locals are destroyed in reverse
    // order, so the wash outlives the setter.
    GR_GraphicOpsWashColorTransform wash(kWashAmount);
    GR_ColorTransformAutoSetter setter(ops);
    // Playback shows the levels as the scene will: unwashed.
    if (!playback && PR_Preferences::GetInstance()->m_enableALTShade)
        setter.Set(&wash);
    // Playback draws what is selected, otherwise every visible level.
    const std::vector<AS_DopeSheetLevelObj*> levels =
        playback
            ? OtherLevels(it, remembered, &AS_CellIterator::FirstLevel, &AS_CellIterator::NextLevel)
            : OtherLevels(it, remembered, &AS_CellIterator::FirstLevelUnBounded, &AS_CellIterator::NextLevelUnbounded);
    // Backwards, so that the first visible level ends on top.
    const int frame = it.GetCurrentFrame();
    // If the walk found A, B and C, then C is drawn first and A last, over both.
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        (*level)->Draw(ops, frame);
}

void CAutoLightTableControl::OnAutoLightTable(CLightTableHost& host)
{
    host.SetAutoLightTable(!host.IsAutoLightTableOn());
    // The new state is stored even without a document; only the redraw needs one.
    if (host.HasDocument())
        host.RedrawDrawingView();
}

void CAutoLightTableControl::OnUpdateAutoLightTable(const CLightTableHost& host, GUT_CmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    // Without a document the command is only disabled; its check mark and text stay as they were.
    pCmdUI->SetEnabled(host.HasDocument());
    if (!host.HasDocument())
        return;
    const bool on = host.IsAutoLightTableOn();
    pCmdUI->SetCheck(on, false);
    // The text names what the command would do next, so a light table that is on picks the format
    // for turning it off.
    const UT_String format =
        UT_LoadString(UT_String(on ? "IDS_COMMON_TURNONOFF_OFF" : "IDS_COMMON_TURNONOFF_ON"), nullptr);
    pCmdUI->SetText(UT_FormatMessage(format, UT_LoadString(UT_String("IDS_AUTOLIGHTTABLE_TURNONOFF"), nullptr)));
}
