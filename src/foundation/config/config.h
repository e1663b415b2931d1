#pragma once

#include "foundation/shared/UT_Hook.h"
#include "foundation/strings/UT_String.h"

#include <string>
#include <vector>

// The product's constants: the few answers in which one edition differs from another (file extensions, the root of
// the stored preferences, product names, feature switches). Everything else asks here instead of writing such a
// value itself. Extensions are given without the dot.
namespace config {

// The project file inside a project folder.
UT_String GetProjectExtension();
// The project folder, which holds the project file and its media.
UT_String GetProjectDirExtension();
// A vector drawing file of a drawing level.
UT_String GetDrawingExtension();
// The root under which preference sections are kept; it ends with a backslash so that the section follows it
// directly.
UT_String GetRegistryHeader();
// The program's name as users read it in texts ("About ..."), without its version; every text that names the
// program takes it from here.
UT_String GetProductFamily();
// The name with its version: the main window's title and the caption of messages that have none of their own.
UT_String GetProductName();
UT_String GetCompanyNameForPref();
UT_String GetProductNameForPref();
// The string table of context help texts.
UT_String GetContextHelpName();

bool NoCenterLineObject();
bool PaintToolOnlyRepaint();
bool GradientAndTextureSupport();
bool IsFlashPlugIn();

// The application's languages live with the application object, above this layer: it installs this source at
// start-up. Until then the localisation is "English" and the list is empty.
class LocalizationSource
{
public:
    virtual ~LocalizationSource() = default;
    virtual std::string Localization() const = 0;
    virtual std::vector<std::string> LanguageList() const = 0;
};
UT_Hook<LocalizationSource*>& LocalizationHook();

// A copy of the application's localisation name (8-bit).
std::string Localization();
std::vector<std::string> LanguageList();

} // namespace config
