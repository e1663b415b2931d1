/*
 * Turns an XML tool bar definition into calls on a tool bar object, either filling a window tool
 * bar the caller supplies or building a floating one. Both loaders open the file through the same
 * helper, walk the root's filtered "toolbar" elements and hand each child to an Add function,
 * which resolves action ids through the accelerators. Malformed content ends the load with
 * std::runtime_error. Items are added as they are read, so a window tool bar keeps those added
 * before the error.
 */
#include "uikit/toolbars/RM_LoadToolBars.h"

#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/definitions/RM_LoadDefinitions.h"
#include "uikit/toolbars/UI_CarbonFloatingToolBar.h"
#include "uikit/toolbars/UI_CarbonToolBar.h"

#include <QDomDocument>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr RM_DefinitionFileKind kToolBarsKind{"toolbars", "toolbar-def", "cannot open toolbar definition file",
                                              "error while parsing toolbar definition file"};
constexpr char kInvalidElement[] = "error while parsing toolbar definition file, invalid element";
constexpr char kDefaultSetId[] = "default";

[[noreturn]] void Fail(char const* text)
{
    throw std::runtime_error(text);
}

// A missing attribute comes back as an empty string, so the callers' isEmpty checks treat absent
// and empty alike.
QString ToolBarAttribute(QDomElement const& element, char const* name)
{
    return element.attribute(QString::fromLatin1(name));
}

// Every child element, filters not applied (they count only for the tool bars themselves).
template <typename Visit> void ForEachChildElement(QDomElement const& parent, Visit&& visit)
{
    // Text and comment nodes are skipped by these two calls; a null element marks the end.
    for (QDomElement element = parent.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        visit(element);
    }
}

// The "toolbar" children of the root that pass the filters, in document order, while `visit` answers true.
template <typename Visit> void ForEachToolBar(QDomElement const& root, Visit&& visit)
{
    for (QDomElement element = root.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        // Evaluation runs left to right, so visit sees only a "toolbar" that passes both filters.
        // A filtered element merely moves the loop on; the return is reached only when visit
        // answers false.
        if (element.tagName() == QLatin1String("toolbar") && RM_IsOnValidPlatform(element) &&
            RM_IsValidProduct(element) && !visit(element)) {
            return;
        }
    }
}

QString ToolBarId(QDomElement const& toolBar)
{
    QString const id = ToolBarAttribute(toolBar, "id");
    if (id.isEmpty()) {
        Fail("toolbar with no id");
    }
    return id;
}

GUT_Action* ElementAction(QDomElement const& element, UI_Accelerators const& accelerators)
{
    QString const id = ToolBarAttribute(element, "action");
    if (id.isEmpty()) {
        Fail("toolbar element with no action");
    }
    GUT_Action* action = accelerators.GetAction(id);
    if (!action) {
        Fail("toolbar element with undefined action");
    }
    return action;
}

// Children with other tags are passed over, and a group without any "element" gives an empty
// vector rather than an error. Document order is kept.
std::vector<GUT_Action*> GroupActions(QDomElement const& group, UI_Accelerators const& accelerators)
{
    std::vector<GUT_Action*> actions;
    ForEachChildElement(group, [&](QDomElement const& element) {
        if (element.tagName() == QLatin1String("element")) {
            actions.push_back(ElementAction(element, accelerators));
        }
    });
    return actions;
}

UT_String Label(QDomElement const& element)
{
    QString const text = ToolBarAttribute(element, "text");
    // The attribute is a key for UT_LoadString, not the label itself; without one the lookup is
    // skipped and the label is empty.
    return text.isEmpty() ? UT_String() : UT_LoadString(UT_String(text), nullptr);
}

// Names are collected as plain strings and not looked up in the accelerators, so an unknown one
// raises no error here.
std::vector<std::string> DefaultNames(QDomElement const& defaultSet)
{
    std::vector<std::string> names;
    ForEachChildElement(defaultSet, [&](QDomElement const& element) {
        if (element.tagName() != QLatin1String("element")) {
            return;
        }
        QString const name = ToolBarAttribute(element, "name");
        if (name.isEmpty()) {
            Fail("default toolbar element with no name");
        }
        names.push_back(name.toStdString());
    });
    return names;
}

// Strict about tags: anything but the three handled here stops the load. A "popup" may lack an id,
// while a "group_tool" may not.
void AddWindowItem(QDomElement const& element, UI_Accelerators const& accelerators, UI_CarbonToolBar& toolBar)
{
    QString const tag = element.tagName();
    if (tag == QLatin1String("element")) {
        GUT_Action* action = ElementAction(element, accelerators);
        toolBar.AddAllowedAction(action, Label(element));
    } else if (tag == QLatin1String("group_tool")) {
        QString const id = ToolBarAttribute(element, "id");
        if (id.isEmpty()) {
            Fail("group_tool with no id");
        }
        std::vector<GUT_Action*> const actions = GroupActions(element, accelerators);
        toolBar.AddAllowedActionPopup(id.toStdString(), Label(element), actions);
    } else if (tag == QLatin1String("popup")) {
        toolBar.AddAllowedCameraList(ToolBarAttribute(element, "id").toStdString(), Label(element));
    } else {
        Fail(kInvalidElement);
    }
}

// More lenient than AddWindowItem: other tags, "popup" included, are ignored, and the text label
// and group id are not read.
void AddFloatingButton(QDomElement const& element, UI_Accelerators const& accelerators,
                       UI_CarbonFloatingToolBar& toolBar)
{
    QString const tag = element.tagName();
    if (tag == QLatin1String("element")) {
        toolBar.AddAction(ElementAction(element, accelerators));
    } else if (tag == QLatin1String("group_tool")) {
        toolBar.AddActions(GroupActions(element, accelerators));
    }
}

} // namespace

void RM_LoadToolBars(UT_String const& fileName, UI_Accelerators const& accelerators, UI_CarbonToolBar* toolBar)
{
    // Tested before the file is opened, so without a tool bar even a missing or malformed file
    // raises nothing.
    if (!toolBar) {
        return;
    }
    QDomDocument document;
    QDomElement const root = RM_OpenDefinitionFile(fileName, kToolBarsKind, document);
    // Doubles as the state of the walk: empty until the first accepted tool bar has been met. With
    // ids "main", "default", "extra", the first supplies the items, the second the default names,
    // and the third fails. A first tool bar whose id is "default" is still read as the items.
    QString toolBarId;
    ForEachToolBar(root, [&](QDomElement const& element) {
        QString const id = ToolBarId(element);
        if (!toolBarId.isEmpty()) {
            if (id != QLatin1String(kDefaultSetId)) {
                Fail(kInvalidElement);
            }
            toolBar->SetDefaultAction(DefaultNames(element));
            // Going on rather than stopping means every later tool bar is checked too, and a
            // second default set calls SetDefaultAction again.
            return true;
        }
        toolBarId = id;
        ForEachChildElement(element, [&](QDomElement const& item) { AddWindowItem(item, accelerators, *toolBar); });
        return true;
    });
    // Create comes after all items and default names have been handed over. If no tool bar passed
    // the filters, it is not called at all.
    if (!toolBarId.isEmpty()) {
        toolBar->Create(UT_String(toolBarId));
    }
}

std::unique_ptr<UI_CarbonFloatingToolBar> RM_LoadFloatingToolBar(QMainWindow*, UI_Accelerators const& accelerators,
                                                                 UT_String const& fileName)
{
    QDomDocument document;
    QDomElement const root = RM_OpenDefinitionFile(fileName, kToolBarsKind, document);
    // Stays null when no tool bar passes the filters, so callers must test the result. If an item
    // throws, the partly filled tool bar is destroyed with this pointer.
    std::unique_ptr<UI_CarbonFloatingToolBar> toolBar;
    ForEachToolBar(root, [&](QDomElement const& element) {
        // Held in a local because constData() points into its buffer; a temporary would end with
        // its own statement.
        QByteArray const name = ToolBarId(element).toUtf8();
        toolBar = std::make_unique<UI_CarbonFloatingToolBar>(name.constData());
        ForEachChildElement(element, [&](QDomElement const& item) { AddFloatingButton(item, accelerators, *toolBar); });
        // Answering false ends the walk, so only the first accepted tool bar is built and later
        // ones are not even checked for an id.
        return false;
    });
    return toolBar;
}
