#include "app/views/CLightTableHost.h"

namespace {

// Nothing open, nothing shown: what the overlays see before the application exists (and in tests of other views).
class NoLightTableHost final : public CLightTableHost
{
public:
    int GetPreviousDrawings() const override { return 0; }
    void SetPreviousDrawings(int) override {}
    int GetNextDrawings() const override { return 0; }
    void SetNextDrawings(int) override {}
    bool IsAutoLightTableOn() const override { return false; }
    void SetAutoLightTable(bool) override {}
    bool IsInteractivePlayback() const override { return false; }
    bool HasDocument() const override { return false; }
    bool IsToolBusy() const override { return false; }
    void RedrawOnionSkinViews() override {}
    void RedrawDrawingView() override {}
};

} // namespace

UT_Hook<CLightTableHost*>& CLightTableHost::Hook()
{
    static NoLightTableHost s_none;
    static UT_Hook<CLightTableHost*> s_hook(&s_none);
    return s_hook;
}
