/*
 * Draws the neighbours of the current drawing and carries out the commands that choose how many
 * are shown. Draw reads the counts from the host, then walks one iterator out and back for each
 * side, washing or tinting each drawing by its distance. The commands check the host's state and
 * the range before they store a count and ask for a redraw; the cycle commands go through the same
 * setters, so the same checks hold for them.
 */
#include "app/views/COnionSkinControl.h"

#include "app/views/CLightTableHost.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "foundation/preferences/PR_Preferences.h"
#include "graphics/context/GR_ColorTransformAutoSetter.h"
#include "graphics/context/GR_GraphicOpsColorWashColorTransform.h"
#include "graphics/context/GR_GraphicOpsWashColorTransform.h"
#include "graphics/drawing/GR_DrawingObj.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <cstdint>

namespace {

using OnionStep = bool (AS_CellIterator::*)();

// One side of the onion skin: where to step out to and back from, and the tint.
struct OnionSide
{
    // An upper limit: DrawSide stops earlier when out returns false.
    int count;
    OnionStep out;
    // Has to reverse out, since DrawSide returns over the same drawings it passed on the way out.
    OnionStep back;
    uint32_t tint;
};

void DrawCurrentDrawing(CGraphicOps& ops, const AS_CellIterator& it)
{
    // A cell without a drawing, or a drawing whose file does not load, is left out; the scene model reports the
    // load error itself.
    if (AS_DopeSheetDrawingObj const* drawing = it.GetDrawing()) {
        if (GR_DrawingObj* content = drawing->GetDrawingObj())
            content->Draw(ops);
    }
}

// Steps out as far as asked (or possible), then draws on the way back, so that the farthest drawing is drawn first
// and palest. The current drawing itself is not drawn.
void DrawSide(CGraphicOps& ops, AS_CellIterator& it, const CSelection& start, const OnionSide& side, bool shade)
{
    // Both sides share one iterator, so each starts by putting it back on the current drawing.
    it.SetCurrentPos(start.GetFrame(), start.GetLevel());
    int steps = 0;
    while (steps < side.count && (it.*side.out)())
        ++steps;
    // With count 3 but only two drawings available, steps is 2: the loop draws the second
    // neighbour, steps back, draws the first, and steps back to the start.
    for (int k = steps; k >= 1; --k) {
        // The wash grows with distance: 0.725 for the nearest drawing, 0.85 for the second, 0.975
        // for the third.
        const float amount = static_cast<float>(k) * 0.125f + 0.6f;
        GR_GraphicOpsColorWashColorTransform tinted(amount, side.tint);
        GR_GraphicOpsWashColorTransform washed(amount);
        {
            // The setter gets a pointer to one of the transforms, so both are declared before it
            // and outlive it. The inner block ends its life before the iterator moves on.
            GR_ColorTransformAutoSetter setter(ops);
            if (shade)
                setter.Set(&tinted);
            else
                setter.Set(&washed);
            DrawCurrentDrawing(ops, it);
        }
        // Without this step k would no longer match the drawing under the iterator, so the rest of
        // the side is given up.
        if (!(it.*side.back)())
            break;
    }
}

bool IsCount(int count)
{
    // Zero is a valid count: it turns that side off.
    return count >= 0 && count <= CLightTableHost::s_maxOnionSkinDrawings;
}

} // namespace

COnionSkinControl::~COnionSkinControl()
{
    m_canvas = nullptr;
}

void COnionSkinControl::Draw(CGraphicOps& ops)
{
    const CLightTableHost& host = *CLightTableHost::Hook().Get();
    const int before = host.GetPreviousDrawings();
    const int after = host.GetNextDrawings();
    // Until the application installs its host, the default one reports zero for both counts and
    // drawing ends here.
    if (host.IsInteractivePlayback() || (before == 0 && after == 0))
        return;
    if (!AS_GlobalCellIteratorObservable.GetDopeSheet())
        return;
    const PR_Preferences& preferences = *PR_Preferences::GetInstance();
    const CSelection start = AS_GlobalCellIteratorObservable.GetCurrentPos();
    // Every visible level over all frames, so that the drawing steps are not held back by the user's selection.
    AS_CellIterator it(AS_GlobalCellIteratorObservable);
    it.BeginVisibleFullIteration(true);
    if (before > 0) {
        const OnionSide side{before, &AS_CellIterator::PreviousDrawing, &AS_CellIterator::NextDrawing,
                             preferences.m_colorBefore};
        DrawSide(ops, it, start, side, preferences.m_enableOSShade);
    }
    // Drawn second, so these drawings lie over the earlier ones where they overlap.
    if (after > 0) {
        const OnionSide side{after, &AS_CellIterator::NextDrawing, &AS_CellIterator::PreviousDrawing,
                             preferences.m_colorAfter};
        DrawSide(ops, it, start, side, preferences.m_enableOSShade);
    }
}

bool COnionSkinControl::CanChangeCounts(const CLightTableHost& host)
{
    return host.HasDocument() && !host.IsToolBusy();
}

void COnionSkinControl::OnPreviousDrawings(CLightTableHost& host, int count)
{
    // A refused command returns before the setter, so it causes no redraw either.
    if (!CanChangeCounts(host) || !IsCount(count))
        return;
    host.SetPreviousDrawings(count);
    host.RedrawOnionSkinViews();
}

void COnionSkinControl::OnNextDrawings(CLightTableHost& host, int count)
{
    if (!CanChangeCounts(host) || !IsCount(count))
        return;
    host.SetNextDrawings(count);
    host.RedrawOnionSkinViews();
}

void COnionSkinControl::UpdateCount(const CLightTableHost& host, int current, int count, GUT_CmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    // A busy tool does not disable these items, unlike the cycle commands; without a project the
    // check mark is left as it was.
    pCmdUI->SetEnabled(host.HasDocument());
    if (host.HasDocument())
        pCmdUI->SetCheck(current == count, true);
}

void COnionSkinControl::OnUpdatePreviousDrawings(const CLightTableHost& host, int count, GUT_CmdUI* pCmdUI)
{
    UpdateCount(host, host.GetPreviousDrawings(), count, pCmdUI);
}

void COnionSkinControl::OnUpdateNextDrawings(const CLightTableHost& host, int count, GUT_CmdUI* pCmdUI)
{
    UpdateCount(host, host.GetNextDrawings(), count, pCmdUI);
}

void COnionSkinControl::OnPreviousDrawingCycle(CLightTableHost& host)
{
    // The modulus is 4, one more than the maximum, so 2 becomes 3 and 3 wraps to 0.
    OnPreviousDrawings(host, (host.GetPreviousDrawings() + 1) % (CLightTableHost::s_maxOnionSkinDrawings + 1));
}

void COnionSkinControl::OnNextDrawingCycle(CLightTableHost& host)
{
    OnNextDrawings(host, (host.GetNextDrawings() + 1) % (CLightTableHost::s_maxOnionSkinDrawings + 1));
}

void COnionSkinControl::OnUpdateDrawingCycle(const CLightTableHost& host, GUT_CmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->SetEnabled(CanChangeCounts(host));
}
