#pragma once

#include "foundation/strings/UT_String.h"

#include <map>

class QDomDocument;
class QDomElement;
class QMenu;
class QObject;
class QWidget;
class UI_Accelerators;

// The definition files of the bundle: "actions.xml" (every command), and the menu files. Every error is a
// std::runtime_error with a plain English text; a load stops at the first one and keeps what it built before.

// Makes one action per "action" element, owned by `owner`, and enters it in the shortcut table.
void RM_LoadActions(UT_String const& fileName, UI_Accelerators& accelerators, QObject* owner);

// The element filters shared by every definition file: an element is used when its "platform" is empty or names
// this platform ("linux"), and its "product" is empty or "full".
bool RM_IsOnValidPlatform(QDomElement const& element);
bool RM_IsValidProduct(QDomElement const& element);

// What tells one kind of definition file from another: its document and root names, and the texts a load stops
// with when the file cannot be opened or parsed.
struct RM_DefinitionFileKind
{
    char const* documentName;
    char const* rootName;
    char const* cannotOpen;
    char const* cannotParse;
};

// Opens the bundle file and answers its root element, which must be the kind's root; `document` keeps the content.
QDomElement RM_OpenDefinitionFile(UT_String const& fileName, RM_DefinitionFileKind const& kind, QDomDocument& document);

// A top-level menu as built: the id it got in the menu bar or menu it was inserted into (meaningless otherwise),
// and the menu itself.
struct tMenuBarElem
{
    int itemId;
    QMenu* menu;
};

// Builds every top-level "menu" of the file, inserting it into `widget` when that is a menu bar or a menu (and
// parenting it to `widget` in any case), and hands the menus back under their "text" ids in `menus`. With neither a
// widget nor a map nothing is built.
void RM_LoadMenus(UT_String const& fileName, UI_Accelerators const& accelerators, QWidget* widget,
                  std::map<UT_String, tMenuBarElem>* menus);
