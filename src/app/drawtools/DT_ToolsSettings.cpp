/*
 * Keeps three of the shared tool options in step with the user's preferences: the constructor
 * reads them, and each setter changes the member and stores it in the same call.
 */
#include "app/drawtools/DT_ToolsSettings.h"

#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_String.h"

// These names identify values already stored for users; with a changed name the old value is no
// longer found and the default applies.
char const* const DT_ToolsSettings::s_section = "DrawingTools";
char const* const DT_ToolsSettings::s_snapToContourKey = "SnapToContour";
char const* const DT_ToolsSettings::s_mergeWithTopLayerKey = "DrawOnTop";
char const* const DT_ToolsSettings::s_gapClosingKey = "GapClosing";

namespace {

int LoadPref(char const* key, int defaultValue)
{
    return PR_Preferences::GetInstance()->LoadUserPref(UT_String(DT_ToolsSettings::s_section), UT_String(key),
                                                       defaultValue);
}

void StorePref(char const* key, int value)
{
    PR_Preferences::GetInstance()->StoreUserPref(UT_String(DT_ToolsSettings::s_section), UT_String(key), value);
}

} // namespace

DT_ToolsSettings::DT_ToolsSettings()
{
    // The member's initial value from the header serves as the default. Flags are stored as 0 or
    // 1, and any value other than 0 reads as true.
    m_mergeWithTopLayer = LoadPref(s_mergeWithTopLayerKey, m_mergeWithTopLayer ? 1 : 0) != 0;
    m_snapToContour = LoadPref(s_snapToContourKey, m_snapToContour ? 1 : 0) != 0;
    m_gapValue = static_cast<enGapValues>(LoadPref(s_gapClosingKey, m_gapValue));
    m_drawOnTop = true;
}

void DT_ToolsSettings::SetSnapToContour(bool snap)
{
    m_snapToContour = snap;
    StorePref(s_snapToContourKey, snap ? 1 : 0);
}

void DT_ToolsSettings::SetMergeWithTopLayer(bool merge)
{
    m_mergeWithTopLayer = merge;
    StorePref(s_mergeWithTopLayerKey, merge ? 1 : 0);
}

void DT_ToolsSettings::SetGapValue(enGapValues gap)
{
    m_gapValue = gap;
    StorePref(s_gapClosingKey, gap);
}
