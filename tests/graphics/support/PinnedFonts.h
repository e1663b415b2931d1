#pragma once

#include "graphics/font/FontManagerWrap.h"

#include <string>

// The fonts of the tests, as fontconfig files naming only the folders they use.
inline std::string TestFontConfig(const char* name)
{
    return std::string(QD_TEST_DATA_DIR) + "/fonts/" + name + ".conf";
}

// The DejaVu core and FreeFont folders: every test main pins the process's fonts to them.
inline std::string PinnedFontConfig()
{
    return TestFontConfig("pinned");
}

// A font service over the fonts of one configuration, in use while the object lives.
class ScopedFonts
{
public:
    explicit ScopedFonts(const std::string& configFile)
        : m_service(configFile), m_override(FontManagerWrap::InstanceHook(), &m_service)
    {
    }
    FontManagerWrap& Service() { return m_service; }

private:
    FontManagerWrap m_service;
    UT_Hook<FontManagerWrap*>::ScopedOverride m_override;
};
