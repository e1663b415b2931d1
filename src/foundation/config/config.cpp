/*
 * Gathers the product's fixed names, file extensions and feature switches in one place. The
 * language queries are the exception: they go through a replaceable source, which answers English
 * until another is installed.
 */
#include "foundation/config/config.h"

namespace config {

namespace {

class EnglishOnly : public LocalizationSource
{
public:
    std::string Localization() const override { return "English"; }
    std::vector<std::string> LanguageList() const override { return {}; }
};

} // namespace

UT_String GetProjectExtension()
{
    return UT_String(u"qdp");
}

UT_String GetProjectDirExtension()
{
    return UT_String(u"qdpd");
}

UT_String GetDrawingExtension()
{
    return UT_String(u"qdd");
}

UT_String GetProductFamily()
{
    return UT_String(u"Quen Dala Studio");
}

UT_String GetRegistryHeader()
{
    // Ends in a backslash, so a subkey name can be appended directly.
    return UT_String(u"Software\\Quen Dala Animation Inc.\\") + GetProductName() + UT_String(u"\\");
}

UT_String GetProductName()
{
    return GetProductFamily() + UT_String(u" 3.0");
}

UT_String GetCompanyNameForPref()
{
    return UT_String(u"quendala");
}

UT_String GetProductNameForPref()
{
    // Written out rather than built from GetProductName, so a change of version there does not
    // reach this name.
    return UT_String(u"quendalastudio3.0");
}

UT_String GetContextHelpName()
{
    return UT_String(u"UI_HelpStrings");
}

bool NoCenterLineObject()
{
    return false;
}

bool PaintToolOnlyRepaint()
{
    return false;
}

bool GradientAndTextureSupport()
{
    return true;
}

bool IsFlashPlugIn()
{
    return false;
}

UT_Hook<LocalizationSource*>& LocalizationHook()
{
    // Static because the hook keeps a pointer to it; being constructed before the hook, it is also
    // destroyed after it.
    static EnglishOnly s_englishOnly;
    static UT_Hook<LocalizationSource*> s_hook(&s_englishOnly);
    return s_hook;
}

std::string Localization()
{
    // Asks the hook on each call, so a source installed later takes effect at once; it must not be
    // null.
    return LocalizationHook().Get()->Localization();
}

std::vector<std::string> LanguageList()
{
    return LocalizationHook().Get()->LanguageList();
}

} // namespace config
