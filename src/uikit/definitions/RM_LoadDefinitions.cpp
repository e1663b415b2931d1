#include "uikit/definitions/RM_LoadDefinitions.h"

#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/GUT_PopupMenu.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/resources/RM_GetResource.h"

#include <QDomDocument>
#include <QFile>
#include <QMenuBar>
#include <QRegularExpression>

#include <set>
#include <stdexcept>
#include <string>

namespace {

constexpr char kThisPlatform[] = "linux";
constexpr char kThisProduct[] = "full";
constexpr char kHelpTable[] = "UI_HelpStrings";
constexpr char kCategoryTable[] = "UI_Strings";

using FileKind = RM_DefinitionFileKind;

constexpr FileKind kActionsKind{"actions", "action-def", "cannot open action definition file",
                                "error while parsing action definition file"};
constexpr FileKind kMenusKind{"menus", "menu-def", "cannot open menu definition file",
                              "error while parsing menu definition file"};

[[noreturn]] void Fail(std::string const& text)
{
    throw std::runtime_error(text);
}

} // namespace

QDomElement RM_OpenDefinitionFile(UT_String const& fileName, RM_DefinitionFileKind const& kind, QDomDocument& document)
{
    document = QDomDocument(QString::fromLatin1(kind.documentName));
    QFile file(RM_GetResourcePath(fileName).ToQString());
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(kind.cannotOpen);
    }
    if (!document.setContent(&file)) {
        Fail(kind.cannotParse);
    }
    QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String(kind.rootName)) {
        Fail(std::string(kind.cannotParse) + ", invalid root element");
    }
    return root;
}

namespace {

QString Attribute(QDomElement const& element, char const* name)
{
    return element.attribute(QString::fromLatin1(name));
}

// Calls `visit` for every child element that passes the filters, in document order.
template <typename Visit> void ForEachUsedElement(QDomElement const& parent, Visit&& visit)
{
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        QDomElement const element = node.toElement();
        if (!element.isNull() && RM_IsOnValidPlatform(element) && RM_IsValidProduct(element)) {
            visit(element);
        }
    }
}

void RequireName(QDomElement const& element, char const* name, FileKind const& kind)
{
    if (element.tagName() != QLatin1String(name)) {
        Fail(std::string(kind.cannotParse) + ", invalid element");
    }
}

// --- actions ---

struct ModeId
{
    char const* id;
    UI_Accelerators::Mode mode;
};

constexpr ModeId kModes[] = {
    {"global", UI_Accelerators::Global},
    {"drawing-mode", UI_Accelerators::DrawingMode},
    {"sceneplanning-mode", UI_Accelerators::ScenePlanningMode},
    {"other", UI_Accelerators::Other},
};

UI_Accelerators::Mode ModeOf(QString const& id)
{
    if (id.isEmpty()) {
        Fail(std::string(kActionsKind.cannotParse) + ", mode with no id");
    }
    for (ModeId const& mode : kModes) {
        if (id == QLatin1String(mode.id)) {
            return mode.mode;
        }
    }
    Fail(std::string(kActionsKind.cannotParse) + ", mode with invalid id");
}

UT_String HelpText(QString const& id)
{
    return UT_LoadString(UT_String(id), kHelpTable);
}

// The shortcut text of the definition files; the comma key alone is written doubled for the parser.
QKeySequence ActionKeys(QString accel)
{
    if (accel == QLatin1String(",")) {
        accel = QStringLiteral(",,");
    }
    return UI_Accelerators::TextToKeys(accel);
}

void LoadAction(UI_Accelerators& accelerators, QObject* owner, UI_Accelerators::Mode mode, UT_String const& category,
                QDomElement const& element)
{
    QString const id = Attribute(element, "id");
    QString const text = Attribute(element, "text");
    QString const slot = Attribute(element, "slot");
    QString const longDesc = Attribute(element, "long-desc");
    if (id.isEmpty()) {
        Fail("action with no id");
    }
    if (slot.isEmpty()) {
        Fail("action with no slot");
    }
    if (text.isEmpty()) {
        Fail("action with no text");
    }
    UT_String const menuText = UT_LoadString(UT_String(text), nullptr);
    QByteArray const name = id.toUtf8();
    auto* action =
        new GUT_Action(menuText.ToQString(), ActionKeys(Attribute(element, "accel")), owner, name.constData());
    action->setToggleAction(Attribute(element, "toggle") == QLatin1String("true"));
    action->SetIconName(UT_String(Attribute(element, "icon")), UT_String(Attribute(element, "iconToggle")));
    if (QString const whatsThis = Attribute(element, "whatsthis"); !whatsThis.isEmpty()) {
        action->setWhatsThis(HelpText(whatsThis).ToQString());
    }
    if (QString const shortDesc = Attribute(element, "short-desc"); !shortDesc.isEmpty()) {
        action->setToolTip(HelpText(shortDesc).ToQString());
    }
    QString description;
    if (!longDesc.isEmpty()) {
        UT_String const tip = HelpText(longDesc);
        action->setStatusTip(tip.ToQString());
        description = tip == UT_String(longDesc) ? menuText.ToQString() : tip.ToQString();
    }
    QByteArray const prefixedSlot = "1" + slot.toUtf8();
    action->Connect(GUT_ActionTarget(Attribute(element, "target").toStdString()), prefixedSlot.constData());
    accelerators.Add(id, mode, category.ToQString(), description, action);
}

void LoadActions(UI_Accelerators& accelerators, QObject* owner, UI_Accelerators::Mode mode, UT_String const& category,
                 QDomElement const& categoryElement)
{
    ForEachUsedElement(categoryElement, [&](QDomElement const& element) {
        RequireName(element, "action", kActionsKind);
        LoadAction(accelerators, owner, mode, category, element);
    });
}

void LoadActions(UI_Accelerators& accelerators, QObject* owner, UI_Accelerators::Mode mode,
                 QDomElement const& modeElement)
{
    ForEachUsedElement(modeElement, [&](QDomElement const& element) {
        RequireName(element, "category", kActionsKind);
        QString const text = Attribute(element, "text");
        if (text.isEmpty()) {
            Fail(std::string(kActionsKind.cannotParse) + ", category with no text");
        }
        LoadActions(accelerators, owner, mode, UT_LoadString(UT_String(text), kCategoryTable), element);
    });
}

// --- menus ---

constexpr int kChosenId = -1;

// The id of an item or submenu: its decimal text, or one Qt chooses when there is none. An id that is no number,
// or that another item of the same menu has, would make one item run another's command.
int ItemId(QDomElement const& element, std::set<int>& taken)
{
    QString const text = Attribute(element, "id");
    if (text.isEmpty()) {
        return kChosenId;
    }
    static QRegularExpression const s_decimal(QStringLiteral("^[0-9]{1,9}$"));
    if (!s_decimal.match(text).hasMatch()) {
        Fail("menu item with invalid id \"" + text.toStdString() + "\"");
    }
    int const id = text.toInt();
    if (!taken.insert(id).second) {
        Fail("menu item with repeated id \"" + text.toStdString() + "\"");
    }
    return id;
}

void InsertSubmenu(QMenu& menu, QMenu& submenu, QString const& title, int id)
{
    submenu.setTitle(title);
    QAction* item = submenu.menuAction();
    item->setData(id == kChosenId ? GUT_FreeItemId(menu) : id);
    menu.addAction(item);
}

GUT_PopupMenu* BuildMenu(UI_Accelerators const& accelerators, QDomElement const& menuElement, QWidget* parent,
                         UT_String const& name);

void AddMenuChild(UI_Accelerators const& accelerators, GUT_PopupMenu& menu, QDomElement const& element,
                  std::set<int>& takenIds)
{
    QString const tag = element.tagName();
    if (tag == QLatin1String("element")) {
        QString const actionId = Attribute(element, "action");
        if (!actionId.isEmpty()) {
            GUT_Action* action = accelerators.GetAction(actionId);
            if (!action) {
                Fail("menu element with undefined action \"" + actionId.toStdString() + "\"");
            }
            action->addTo(&menu, false);
            return;
        }
        int const id = ItemId(element, takenIds);
        QString const text = Attribute(element, "text");
        QString const slot = Attribute(element, "slot");
        if (slot.isEmpty()) {
            Fail("action with no slot");
        }
        if (text.isEmpty()) {
            Fail("action with no text");
        }
        QByteArray const prefixedSlot = "1" + slot.toUtf8();
        menu.InsertItem(UT_LoadString(UT_String(text), nullptr),
                        GUT_ActionTarget(Attribute(element, "target").toStdString()), prefixedSlot.constData(),
                        UI_Accelerators::TextToKeys(Attribute(element, "accel")), -1, id);
    } else if (tag == QLatin1String("menu")) {
        QString const text = Attribute(element, "text");
        int const id = ItemId(element, takenIds);
        if (text.isEmpty()) {
            Fail("menu with no text");
        }
        GUT_PopupMenu* submenu = BuildMenu(accelerators, element, &menu, UT_String(text));
        InsertSubmenu(menu, *submenu, UT_LoadString(UT_String(text), nullptr).ToQString(), id);
    } else if (tag == QLatin1String("separator")) {
        menu.addSeparator();
    } else {
        Fail(std::string(kMenusKind.cannotParse) + ", invalid element");
    }
}

GUT_PopupMenu* BuildMenu(UI_Accelerators const& accelerators, QDomElement const& menuElement, QWidget* parent,
                         UT_String const& name)
{
    QByteArray const objectName = name.ToQString().toUtf8();
    auto* menu = new GUT_PopupMenu(parent, objectName.constData());
    std::set<int> takenIds;
    try {
        ForEachUsedElement(menuElement,
                           [&](QDomElement const& element) { AddMenuChild(accelerators, *menu, element, takenIds); });
    } catch (...) {
        // A half-built menu with a parent stays with it; one without would be lost.
        if (!parent) {
            delete menu;
        }
        throw;
    }
    return menu;
}

// Inserts a top-level menu into a menu bar or menu; answers the item id it got there.
int InsertTopLevel(QWidget* widget, QMenu& menu, QString const& title)
{
    if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
        int const id = GUT_FreeItemId(*bar);
        menu.setTitle(title);
        bar->addMenu(&menu)->setData(id);
        return id;
    }
    if (auto* parentMenu = qobject_cast<QMenu*>(widget)) {
        int const id = GUT_FreeItemId(*parentMenu);
        InsertSubmenu(*parentMenu, menu, title, id);
        return id;
    }
    return kChosenId;
}

} // namespace

bool RM_IsOnValidPlatform(QDomElement const& element)
{
    QString const platform = Attribute(element, "platform");
    return platform.isEmpty() || platform == QLatin1String(kThisPlatform);
}

bool RM_IsValidProduct(QDomElement const& element)
{
    QString const product = Attribute(element, "product");
    return product.isEmpty() || product == QLatin1String(kThisProduct);
}

void RM_LoadActions(UT_String const& fileName, UI_Accelerators& accelerators, QObject* owner)
{
    QDomDocument document;
    QDomElement const root = RM_OpenDefinitionFile(fileName, kActionsKind, document);
    ForEachUsedElement(root, [&](QDomElement const& element) {
        RequireName(element, "mode", kActionsKind);
        LoadActions(accelerators, owner, ModeOf(Attribute(element, "id")), element);
    });
}

void RM_LoadMenus(UT_String const& fileName, UI_Accelerators const& accelerators, QWidget* widget,
                  std::map<UT_String, tMenuBarElem>* menus)
{
    if (menus) {
        menus->clear();
    }
    QDomDocument document;
    QDomElement const root = RM_OpenDefinitionFile(fileName, kMenusKind, document);
    ForEachUsedElement(root, [&](QDomElement const& element) {
        RequireName(element, "menu", kMenusKind);
        if (!widget && !menus) {
            return;
        }
        QString const text = Attribute(element, "text");
        if (text.isEmpty()) {
            Fail("menu with no text");
        }
        GUT_PopupMenu* menu = BuildMenu(accelerators, element, widget, UT_String(text));
        int const itemId = InsertTopLevel(widget, *menu, UT_LoadString(UT_String(text), nullptr).ToQString());
        if (menus) {
            (*menus)[UT_String(text)] = tMenuBarElem{itemId, menu};
        }
    });
}
