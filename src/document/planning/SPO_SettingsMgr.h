#pragma once

#include "document/planning/SPO_Settings.h"
#include "document/planning/SPO_SettingsObserverInterface.h"
#include "foundation/shared/OB_Observable.h"

#include <memory>

// The scene-planning display settings of one open document, shared by its scene views, the interactive playback,
// the timeline and the export dialog: what the scene views draw, whether effects are drawn, whether the selection
// tools pick pegs only, and the playback range. They are not stored; a document starts from the defaults.
//
// The setters only store: callers that want the observers told send a code through UpdateAllObserver.
class SPO_SettingsMgr : public OB_Observable<SPO_SettingsObserverInterface, const SPO_SettingsUpdateData,
                                             &SPO_SettingsObserverInterface::OnUpdateSPSettings>
{
public:
    explicit SPO_SettingsMgr(CAnimationSetObj* project);
    ~SPO_SettingsMgr() override;

    void SetDisplayAllPegs(bool display) { m_displayAllPegs = display; }
    bool DisplayAllPegs() const { return m_displayAllPegs; }
    void SetDisplayPegGhosts(bool display) { m_displayPegGhosts = display; }
    bool DisplayPegGhosts() const { return m_displayPegGhosts; }
    void SetDisplayPegTicks(bool display) { m_displayPegTicks = display; }
    bool DisplayPegTicks() const { return m_displayPegTicks; }
    void SetShowElementArms(bool show) { m_showElementArms = show; }
    bool ShowElementArms() const { return m_showElementArms; }
    void SetDisplayPivotPath(bool display) { m_displayPivotPath = display; }
    bool DisplayPivotPath() const { return m_displayPivotPath; }
    void SetDisplayEffectiveMotion(bool display) { m_displayEffectiveMotion = display; }
    bool DisplayEffectiveMotion() const { return m_displayEffectiveMotion; }
    void SetDisplayFOVMode(int mode) { m_displayFOVMode = mode; }
    int GetDisplayFOVMode() const { return m_displayFOVMode; }
    void SetDisplayDepthCueing(bool display) { m_displayDepthCueing = display; }
    bool DisplayDepthCueing() const { return m_displayDepthCueing; }
    void SetDisableAllEffects(bool disable) { m_disableAllEffects = disable; }
    bool DisableAllEffects() const { return m_disableAllEffects; }
    void SetPegOnlyMode(bool pegOnly) { m_pegOnlyMode = pegOnly; }
    bool IsPegOnlyMode() const { return m_pegOnlyMode; }

    // The one playback range of the document, whatever the scene id.
    SPO_Settings* GetSettings(AS_DopeSheetId sceneId);

    void SetPlaybackStartFrame(int frame) { m_settings->SetPlaybackStartFrame(frame); }
    int GetPlaybackStartFrame() const { return m_settings->GetPlaybackStartFrame(); }
    void SetPlaybackEndFrame(int frame) { m_settings->SetPlaybackEndFrame(frame); }
    int GetPlaybackEndFrame() const { return m_settings->GetPlaybackEndFrame(); }
    void SetPlaybackFreeRange(bool freeRange) { m_settings->SetPlaybackFreeRange(freeRange); }
    bool IsPlaybackFreeRange() const { return m_settings->IsPlaybackFreeRange(); }

private:
    bool m_displayAllPegs = false;
    bool m_displayPegGhosts = false;
    bool m_displayPegTicks = true;
    bool m_showElementArms = false;
    bool m_displayPivotPath = false;
    bool m_displayEffectiveMotion = false;
    int m_displayFOVMode = 0;
    bool m_displayDepthCueing = false;
    bool m_disableAllEffects = false;
    bool m_pegOnlyMode = false;
    std::unique_ptr<SPO_Settings> m_settings;
};
