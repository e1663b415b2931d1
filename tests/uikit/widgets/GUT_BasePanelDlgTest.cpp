#include "uikit/widgets/GUT_BasePanelDlg.h"

#include <gtest/gtest.h>

namespace {

// A panel whose lost-focus handling makes the focus move again, as a message box would.
class ReenteringPanel : public GUT_BasePanelDlg
{
public:
    ReenteringPanel() : GUT_BasePanelDlg(nullptr, "panel") {}
    void Refresh() override {}
    void OnEditLostFocus() override
    {
        ++m_calls;
        OnLineEditLostFocus();
    }
    int m_calls = 0;
};

} // namespace

TEST(GUT_BasePanelDlg, LostFocusDoesNotRunInsideItself)
{
    ReenteringPanel panel;
    panel.OnLineEditLostFocus();
    EXPECT_EQ(panel.m_calls, 1);
    panel.OnLineEditLostFocus();
    EXPECT_EQ(panel.m_calls, 2) << "the next loss of focus is handled again";
}
