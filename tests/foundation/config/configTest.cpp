/*
 * Pins down the fixed answers of the config functions, the shape of the registry root and the
 * extensions, and the switch of the language answers once a source is installed in the
 * localization hook. The first two tests compare plain values. The last one needs the hook to hold
 * no source when it starts, and it installs its own through a scoped override.
 */
#include "foundation/config/config.h"

#include <gtest/gtest.h>

TEST(configTest, AnswersOfThisEdition)
{
    struct Case
    {
        UT_String (*function)();
        char const* expected;
    };
    Case const cases[] = {
        {config::GetProjectExtension, "qdp"},
        {config::GetProjectDirExtension, "qdpd"},
        {config::GetDrawingExtension, "qdd"},
        {config::GetRegistryHeader, "Software\\Quen Dala Animation Inc.\\Quen Dala Studio 3.0\\"},
        {config::GetProductName, "Quen Dala Studio 3.0"},
        {config::GetProductFamily, "Quen Dala Studio"},
        {config::GetCompanyNameForPref, "quendala"},
        {config::GetProductNameForPref, "quendalastudio3.0"},
        {config::GetContextHelpName, "UI_HelpStrings"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(c.function(), UT_String(c.expected)) << c.expected;
    }
    EXPECT_FALSE(config::NoCenterLineObject());
    EXPECT_FALSE(config::PaintToolOnlyRepaint());
    EXPECT_TRUE(config::GradientAndTextureSupport());
    EXPECT_FALSE(config::IsFlashPlugIn());
}

TEST(configTest, TheRootEndsWithOneBackslashAndExtensionsHaveNoDot)
{
    UT_String const root = config::GetRegistryHeader();
    EXPECT_EQ(root.back(), u'\\');
    // After escaping, this literal is two backslashes, so the search finds doubled separators,
    // while the single ones between key names pass.
    EXPECT_EQ(root.find(u"\\\\"), UT_String::npos);
    for (UT_String const& extension :
         {config::GetProjectExtension(), config::GetProjectDirExtension(), config::GetDrawingExtension()}) {
        EXPECT_EQ(extension.find(u'.'), UT_String::npos);
    }
}

namespace {

class FrenchApplication : public config::LocalizationSource
{
public:
    std::string Localization() const override { return "French"; }
    std::vector<std::string> LanguageList() const override { return {"English", "French"}; }
};

} // namespace

TEST(configTest, LanguagesComeFromTheApplicationOnceItIsInstalled)
{
    EXPECT_EQ(config::Localization(), "English");
    EXPECT_TRUE(config::LanguageList().empty());

    FrenchApplication application;
    // Declared after application and so destroyed before it, which keeps the hook from pointing at
    // a dead object.
    UT_Hook<config::LocalizationSource*>::ScopedOverride installed(config::LocalizationHook(), &application);
    EXPECT_EQ(config::Localization(), "French");
    EXPECT_EQ(config::LanguageList(), (std::vector<std::string>{"English", "French"}));
}
