#pragma once

#include "foundation/strings/UT_String.h"

#include <functional>
#include <map>

class QWidget;

// The makers of the panels that surround the editors (property bar, exposure sheet, timeline, template browser,
// function editor, scene list). Each panel's own code installs its maker under the panel's name; a panel without
// a maker is never made, and the commands that show it stay disabled.
class QDS_PanelCreators
{
public:
    using Creator = std::function<QWidget*(QWidget* parent)>;

    static constexpr char s_propertyBar[] = "PropertyBar";
    static constexpr char s_sceneList[] = "SceneList";
    static constexpr char s_templateBrowser[] = "TemplateBrowser";
    static constexpr char s_functionEditor[] = "FunctionEditor";
    static constexpr char s_exposureSheet[] = "ExposureSheet";
    static constexpr char s_timeline[] = "Timeline";

    // Installs (an empty creator removes) the maker of the named panel; answers the one it replaces.
    static Creator Install(UT_String const& name, Creator creator);
    static bool Has(UT_String const& name);
    // The new panel, or null without a maker.
    static QWidget* Create(UT_String const& name, QWidget* parent);

private:
    static std::map<UT_String, Creator>& Creators();
};
