#pragma once

#include "foundation/shared/UT_Hook.h"

// The application's side of the onion skin and the automatic light table. The overlays keep no settings of their
// own: how many drawings the onion skin shows, whether the light table is on and whether interactive playback runs
// are state of the application object, which implements this interface and installs itself in Hook() at start-up.
// The overlay commands (static members of the controls) take the host explicitly, so that the application's slots
// are one call each.
class CLightTableHost
{
public:
    // The most drawings the onion skin shows on either side of the current one.
    static constexpr int s_maxOnionSkinDrawings = 3;

    CLightTableHost() = default;
    CLightTableHost(const CLightTableHost&) = delete;
    CLightTableHost& operator=(const CLightTableHost&) = delete;
    virtual ~CLightTableHost() = default;

    // Onion skin: drawings shown before and after the current one, 0 to s_maxOnionSkinDrawings.
    virtual int GetPreviousDrawings() const = 0;
    virtual void SetPreviousDrawings(int count) = 0;
    virtual int GetNextDrawings() const = 0;
    virtual void SetNextDrawings(int count) = 0;
    virtual bool IsAutoLightTableOn() const = 0;
    virtual void SetAutoLightTable(bool on) = 0;
    virtual bool IsInteractivePlayback() const = 0;

    // What the commands ask: whether a project is open, and whether a drawing tool is in the middle of a gesture.
    virtual bool HasDocument() const = 0;
    virtual bool IsToolBusy() const = 0;
    // Redraws the drawing and camera editors, each only when a window shows it.
    virtual void RedrawOnionSkinViews() = 0;
    // Redraws the drawing editor when a window shows it.
    virtual void RedrawDrawingView() = 0;

    // The host the controls draw by. Until the application installs itself, a host with no project, nothing to
    // show and no playback, so that the overlays draw nothing.
    static UT_Hook<CLightTableHost*>& Hook();
};
