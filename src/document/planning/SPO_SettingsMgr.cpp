/*
 * Builds one settings object with a default scene id and returns it for whatever id is asked.
 */
#include "document/planning/SPO_SettingsMgr.h"

SPO_SettingsMgr::SPO_SettingsMgr(CAnimationSetObj* project)
    : m_settings(std::make_unique<SPO_Settings>(project, AS_DopeSheetId()))
{
}

SPO_SettingsMgr::~SPO_SettingsMgr() = default;

SPO_Settings* SPO_SettingsMgr::GetSettings(AS_DopeSheetId /*sceneId*/)
{
    return m_settings.get();
}
