#pragma once

class CLightTableHost;
class GUT_CmdUI;

// The two preference toggles of the light-table group of commands: the outline of selected strokes and snapping
// motion to the last key frame. They only flip the flags that other parts read; the preferences are written with the
// others when they are stored, and nothing is redrawn.
class CPreferenceToggles
{
public:
    CPreferenceToggles() = delete;

    static void OnShowOutlineOnSelection();
    static void OnSnapLastKeyFrame();
    // Disabled without a project; otherwise checked, with the menu's mark, while the flag is set.
    static void OnUpdateShowOutlineOnSelection(const CLightTableHost& host, GUT_CmdUI* pCmdUI);
    static void OnUpdateSnapLastKeyFrame(const CLightTableHost& host, GUT_CmdUI* pCmdUI);
};
