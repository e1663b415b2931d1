/*
 * Checks the loaders that turn XML definitions into user interface objects: RM_LoadActions fills a
 * UI_Accelerators table, and RM_LoadMenus builds menus whose elements name those actions or
 * describe a command of their own. Actions therefore have to be loaded before the menus that refer
 * to them. Some tests write small files into a ResourceFolder and compare error texts or the
 * objects built; the bundle tests load the files that come with the program.
 */
#include "uikit/definitions/RM_LoadDefinitions.h"

#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/GUT_PopupMenu.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/resources/RM_GetResource.h"
#include "uikit/resources/ResourceFolder.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Writes a definition file into the test's resource folder.
void PutText(ResourceFolder const& folder, char const* name, char const* text)
{
    QFile file(folder.Root() + QLatin1Char('/') + QString::fromLatin1(name));
    // QFile doesn't create missing folders, so the path has to exist before the file is opened.
    QDir().mkpath(folder.Root());
    // A failed ASSERT leaves this helper but not the test that called it, which goes on to load
    // whatever is there.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Writes up to the terminating null. The file is flushed and closed when it goes out of scope,
    // so its text is complete by the time the caller starts a load.
    file.write(text);
}

// The message a load stops with; empty when it succeeds.
template <typename Load> std::string ErrorOf(Load&& load)
{
    // An empty result stands for a load that returned normally. Exceptions not derived from
    // runtime_error pass through and fail the test instead of being taken for success.
    try {
        load();
    } catch (std::runtime_error const& error) {
        return error.what();
    }
    return {};
}

QString Wrap(char const* body)
{
    // The surrounding mode and category are valid, so an error in a wrapped case comes from the
    // body.
    return QStringLiteral(
               "<action-def><mode id=\"global\"><category text=\"IDS_CAT\">%1</category></mode></action-def>")
        .arg(QString::fromUtf8(body));
}

} // namespace

TEST(RM_LoadDefinitionsTest, FiltersKeepThisPlatformAndTheFullProduct)
{
    struct Case
    {
        char const* element;
        bool kept;
    };
    // A missing attribute and an empty one both accept the element. Values are compared with their
    // case, so "Linux" and "Full" are refused, and an element has to pass both filters: "linux"
    // with "lite" is dropped. The table expects a Linux build.
    Case const cases[] = {
        {"<e/>", true},
        {"<e platform=\"\" product=\"\"/>", true},
        {"<e platform=\"linux\"/>", true},
        {"<e platform=\"macos\"/>", false},
        {"<e platform=\"Linux\"/>", false},
        {"<e product=\"full\"/>", true},
        {"<e product=\"lite\"/>", false},
        {"<e product=\"Full\"/>", false},
        {"<e platform=\"linux\" product=\"lite\"/>", false},
    };
    for (Case const& c : cases) {
        QDomDocument document;
        ASSERT_TRUE(document.setContent(QString::fromUtf8(c.element)));
        QDomElement const element = document.documentElement();
        EXPECT_EQ(RM_IsOnValidPlatform(element) && RM_IsValidProduct(element), c.kept) << c.element;
    }
}

TEST(RM_LoadDefinitionsTest, ActionFileErrors)
{
    struct Case
    {
        QString text;
        char const* error;
    };
    // Text that is not well-formed XML, the empty file included, gives the bare message; the
    // longer ones need a parsed document. The platform filter comes before the check of the
    // element name, so an invalid element for another platform is no error. Mode ids are compared
    // with their case, which makes "Global" invalid. An action's id is checked first, then its
    // slot, then its text: an action with an id alone is reported for its slot.
    Case const cases[] = {
        {QStringLiteral("<menu-def/>"), "error while parsing action definition file, invalid root element"},
        {QStringLiteral("<action-def><mode"), "error while parsing action definition file"},
        {QStringLiteral(""), "error while parsing action definition file"},
        {QStringLiteral("<action-def><menu/></action-def>"),
         "error while parsing action definition file, invalid element"},
        {QStringLiteral("<action-def><menu platform=\"macos\"/></action-def>"), ""},
        {QStringLiteral("<action-def><mode/></action-def>"),
         "error while parsing action definition file, mode with no id"},
        {QStringLiteral("<action-def><mode id=\"Global\"/></action-def>"),
         "error while parsing action definition file, mode with invalid id"},
        {QStringLiteral("<action-def><mode id=\"other\"><action/></mode></action-def>"),
         "error while parsing action definition file, invalid element"},
        {QStringLiteral("<action-def><mode id=\"other\"><category/></mode></action-def>"),
         "error while parsing action definition file, category with no text"},
        {Wrap("<separator/>"), "error while parsing action definition file, invalid element"},
        {Wrap("<separator platform=\"windows\"/>"), ""},
        {Wrap("<action/>"), "action with no id"},
        {Wrap("<action id=\"x\" text=\"T\"/>"), "action with no slot"},
        {Wrap("<action id=\"x\"/>"), "action with no slot"},
        {Wrap("<action id=\"x\" slot=\"OnX()\"/>"), "action with no text"},
    };
    for (Case const& c : cases) {
        // Folder, owner and table are new for each row, so actions or files of an earlier row
        // can't change the outcome.
        ResourceFolder folder;
        PutText(folder, "actions.xml", c.text.toUtf8().constData());
        QObject owner;
        UI_Accelerators table;
        EXPECT_EQ(ErrorOf([&] { RM_LoadActions(UT_String("actions.xml"), table, &owner); }), c.error)
            << c.text.toStdString();
    }
    // The folders of the rows are gone here, and the name matches no file, so the load stops at
    // opening and not at parsing.
    QObject owner;
    UI_Accelerators table;
    EXPECT_EQ(ErrorOf([&] { RM_LoadActions(UT_String("no-such-actions.xml"), table, &owner); }),
              "cannot open action definition file");
}

TEST(RM_LoadDefinitionsTest, ActionsAreBuiltFromTheirAttributes)
{
    ResourceFolder folder;
    // The delimiter "xml" is needed because the text contains a closing parenthesis followed by a
    // quote, as in OnComma(), which would end a plain raw string. The comment and the loose text
    // between elements have to be skipped without an error. The id "plain" occurs twice to show
    // what a repeated id does.
    PutText(folder, "actions.xml", R"xml(<?xml version="1.0"?>
<action-def>
  <!-- a comment -->
  text between
  <mode id="drawing-mode">
    <category text="IDS_NO_SUCH_CATEGORY">
      <action id="comma" text="IDS_NO_SUCH_TEXT" slot="OnComma()" accel="," long-desc="IDS_NO_SUCH_HELP"/>
      <action id="toggle" text="T" slot="OnToggle()" toggle="true" target="qApp" short-desc="IDS_TIP"/>
      <action id="plain" text="P" slot="OnPlain()" toggle="True" accel="Ctrl+Shift+P"/>
      <action id="mac" text="M" slot="OnMac()" platform="macos"/>
      <action id="lite" text="L" slot="OnLite()" product="lite"/>
      <action id="plain" text="Q" slot="OnSecond()"/>
    </category>
    <category text="IDS_SKIPPED" platform="windows"><action id="skipped" text="S" slot="OnS()"/></category>
  </mode>
  <mode id="drawing-mode"><category text="IDS_MORE"><action id="more" text="M" slot="OnMore()"/></category></mode>
  <mode id="skipped" platform="macos"/>
</action-def>)xml");
    QObject owner;
    UI_Accelerators table;
    RM_LoadActions(UT_String("actions.xml"), table, &owner);

    GUT_Action* comma = table.GetAction(QStringLiteral("comma"));
    ASSERT_NE(comma, nullptr);
    EXPECT_EQ(comma->accel(), QKeySequence(Qt::Key_Comma));
    EXPECT_EQ(comma->objectName(), QStringLiteral("comma"));
    EXPECT_EQ(comma->parent(), &owner);
    // The file gives the bare signature; the loader adds the 1 that marks a slot in Qt.
    EXPECT_EQ(comma->GetSlot(), "1OnComma()");
    EXPECT_EQ(comma->menuText(), QStringLiteral("IDS_NO_SUCH_TEXT")) << "a text id without text shows as itself";
    QString description;
    ASSERT_TRUE(table.GetActionDescription(QStringLiteral("comma"), description));
    EXPECT_EQ(description, comma->menuText()) << "a help id without text describes by the menu text";
    // The status tip falls back differently from the description: it shows the help id itself,
    // while the description takes the menu text.
    EXPECT_EQ(comma->statusTip(), QStringLiteral("IDS_NO_SUCH_HELP"));
    // Starts with a mode other than the expected one, so the check fails if the call leaves it
    // unset.
    UI_Accelerators::Mode mode = UI_Accelerators::Global;
    ASSERT_TRUE(table.GetActionMode(QStringLiteral("comma"), mode));
    EXPECT_EQ(mode, UI_Accelerators::DrawingMode);

    GUT_Action* toggle = table.GetAction(QStringLiteral("toggle"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isToggleAction());
    EXPECT_EQ(toggle->GetTarget().GetName(), "qApp");
    EXPECT_TRUE(toggle->accel().isEmpty());
    // This action has no long-desc at all, and its description stays empty. The menu text stands
    // in for a long-desc that is given but has no text.
    ASSERT_TRUE(table.GetActionDescription(QStringLiteral("toggle"), description));
    EXPECT_TRUE(description.isEmpty());

    GUT_Action* plain = table.GetAction(QStringLiteral("plain"));
    ASSERT_NE(plain, nullptr);
    // The table now points to the second action. The first is still a child of the owner, which is
    // why two children of that name are found below.
    EXPECT_EQ(plain->GetSlot(), "1OnSecond()") << "a repeated id takes the entry";
    EXPECT_EQ(owner.findChildren<GUT_Action*>(QStringLiteral("plain")).size(), 2) << "the first stays alive";
    // The front child is the first entry, the one with toggle="True". The value is compared with
    // its case, so it makes no toggle.
    EXPECT_FALSE(owner.findChildren<GUT_Action*>(QStringLiteral("plain")).front()->isToggleAction());

    // The first two are dropped by their own platform or product. The third has no filter itself
    // and goes with the category around it.
    EXPECT_EQ(table.GetAction(QStringLiteral("mac")), nullptr);
    EXPECT_EQ(table.GetAction(QStringLiteral("lite")), nullptr);
    EXPECT_EQ(table.GetAction(QStringLiteral("skipped")), nullptr);
    EXPECT_NE(table.GetAction(QStringLiteral("more")), nullptr) << "a mode may come again";
}

namespace {

// A table with the actions "copy" and "paste".
class RM_LoadMenusTest : public ::testing::Test
{
protected:
    RM_LoadMenusTest()
    {
        for (char const* id : {"copy", "paste"}) {
            // The object name is the same id that the table uses, and the owner deletes the action
            // as its child.
            auto* action = new GUT_Action(QString::fromLatin1(id), QKeySequence(), &m_owner, id);
            action->Connect(GUT_ActionTarget(std::string()), "1OnCopy()");
            m_table.Add(QString::fromLatin1(id), UI_Accelerators::Global, QString(), QString(), action);
        }
    }

    std::string Load(char const* text, QWidget* widget, std::map<UT_String, tMenuBarElem>* menus)
    {
        // Opening for writing truncates the file, so one test can load several texts in turn under
        // the same name. A null widget or map is passed on as it is.
        PutText(m_folder, "menus.xml", text);
        return ErrorOf([&] { RM_LoadMenus(UT_String("menus.xml"), m_table, widget, menus); });
    }

    ResourceFolder m_folder;
    // Declared before the table and so destroyed after it: the actions outlive the table that
    // points to them.
    QObject m_owner;
    UI_Accelerators m_table;
};

} // namespace

TEST_F(RM_LoadMenusTest, MenuFileErrors)
{
    struct Case
    {
        char const* text;
        char const* error;
    };
    // An element either names an action of the table or brings its own slot and text, which are
    // checked in that order. A separator's attributes and children are not looked at. An item id
    // has to be a whole number that isn't negative, so "3x", "abc" and "-4" fail. Elements and
    // submenus of one menu share their ids, so a submenu with the id 5 clashes with an element 5
    // beside it, but an element 5 inside that submenu doesn't.
    Case const cases[] = {
        {"<action-def/>", "error while parsing menu definition file, invalid root element"},
        {"<menu-def>", "error while parsing menu definition file"},
        {"<menu-def><toolbar/></menu-def>", "error while parsing menu definition file, invalid element"},
        {"<menu-def><menu/></menu-def>", "menu with no text"},
        {"<menu-def><menu text=\"M\"><element action=\"cut\"/></menu></menu-def>",
         "menu element with undefined action \"cut\""},
        {"<menu-def><menu text=\"M\"><element/></menu></menu-def>", "action with no slot"},
        {"<menu-def><menu text=\"M\"><element slot=\"OnX()\"/></menu></menu-def>", "action with no text"},
        {"<menu-def><menu text=\"M\"><menu/></menu></menu-def>", "menu with no text"},
        {"<menu-def><menu text=\"M\"><item/></menu></menu-def>",
         "error while parsing menu definition file, invalid element"},
        {"<menu-def><menu text=\"M\"><item platform=\"macos\"/></menu></menu-def>", ""},
        {"<menu-def><menu text=\"M\"><separator a=\"b\"><x/></separator></menu></menu-def>", ""},
        {"<menu-def><menu text=\"M\"><element text=\"A\" slot=\"OnA()\" id=\"3x\"/></menu></menu-def>",
         "menu item with invalid id \"3x\""},
        {"<menu-def><menu text=\"M\"><element text=\"A\" slot=\"OnA()\" id=\"abc\"/></menu></menu-def>",
         "menu item with invalid id \"abc\""},
        {"<menu-def><menu text=\"M\"><element text=\"A\" slot=\"OnA()\" id=\"-4\"/></menu></menu-def>",
         "menu item with invalid id \"-4\""},
        {"<menu-def><menu text=\"M\"><element text=\"A\" slot=\"OnA()\" id=\"5\"/>"
         "<menu text=\"S\" id=\"5\"/></menu></menu-def>",
         "menu item with repeated id \"5\""},
        {"<menu-def><menu text=\"M\"><element text=\"A\" slot=\"OnA()\" id=\"5\"/>"
         "<menu text=\"S\"><element text=\"B\" slot=\"OnB()\" id=\"5\"/></menu></menu></menu-def>",
         ""},
    };
    for (Case const& c : cases) {
        // A bar of its own for each row owns the menus built from it, so they go with the bar at
        // the end of the row.
        QMenuBar bar;
        std::map<UT_String, tMenuBarElem> menus;
        EXPECT_EQ(Load(c.text, &bar, &menus), c.error) << c.text;
    }
    std::map<UT_String, tMenuBarElem> menus;
    EXPECT_EQ(ErrorOf([&] { RM_LoadMenus(UT_String("absent.xml"), m_table, nullptr, &menus); }),
              "cannot open menu definition file");
    // A map without a widget is enough to have the menus built, so the undefined action is still
    // found.
    EXPECT_EQ(Load("<menu-def><menu text=\"M\"><element action=\"cut\"/></menu></menu-def>", nullptr, &menus),
              "menu element with undefined action \"cut\"")
        << "a half-built menu without an owner is not lost (the leak check sees to it)";
}

TEST_F(RM_LoadMenusTest, MenusAreBuiltInsertedAndMapped)
{
    // The element for macos is left out, so the first menu has three items: copy, the separator
    // and the submenu. The menu for macos alone is skipped before its content is read; otherwise
    // the undefined action "nothing" would stop the load.
    char const* file = R"xml(<menu-def>
  <menu text="IDS_FILE">
    <element action="copy"/>
    <separator/>
    <menu text="IDS_RECENT" id="20"><element text="IDS_CLEAR" slot="OnClear()" target="qApp" id="1" accel="Ctrl+K"/></menu>
    <element text="IDS_MAC" slot="OnMac()" platform="macos"/>
  </menu>
  <menu text="IDS_EDIT"><element action="paste"/></menu>
  <menu text="IDS_EDIT"><element action="copy"/></menu>
  <menu text="IDS_MACONLY" platform="macos"><element action="nothing"/></menu>
</menu-def>)xml";
    QMenuBar bar;
    // The stale entry shows that the map is emptied first. Two keys remain for the three menus in
    // the bar, because two menus share the text IDS_EDIT.
    std::map<UT_String, tMenuBarElem> menus{{UT_String("stale"), {0, nullptr}}};
    ASSERT_EQ(Load(file, &bar, &menus), "");
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(bar.actions().size(), 3) << "both menus of one text are inserted";

    QMenu* fileMenu = menus[UT_String("IDS_FILE")].menu;
    ASSERT_NE(fileMenu, nullptr);
    EXPECT_EQ(fileMenu->objectName(), QStringLiteral("IDS_FILE"));
    EXPECT_EQ(fileMenu->parent(), &bar);
    // The map's item id leads back to the menu's entry in the bar, which is how a caller can reach
    // that entry later.
    EXPECT_EQ(GUT_FindItem(bar, menus[UT_String("IDS_FILE")].itemId)->menu(), fileMenu);
    ASSERT_EQ(fileMenu->actions().size(), 3);
    EXPECT_TRUE(fileMenu->actions()[1]->isSeparator());
    // Ids from the file work for submenus as well as for items; the clear item is then looked up
    // inside the submenu, where its own id 1 applies.
    QAction* recent = GUT_FindItem(*fileMenu, 20);
    ASSERT_NE(recent, nullptr);
    ASSERT_NE(recent->menu(), nullptr);
    QAction* clear = GUT_FindItem(*recent->menu(), 1);
    ASSERT_NE(clear, nullptr);
    // The text id has no text and so appears as itself, followed by a tab and the shortcut from
    // the accel attribute.
    EXPECT_EQ(clear->text(), QStringLiteral("IDS_CLEAR\tCtrl+K"));
    // The menu holds the QAction of the table's own action and not a copy, so a change to that
    // action shows in the menu too.
    EXPECT_EQ(menus[UT_String("IDS_EDIT")].menu->actions().front(),
              m_table.GetAction(QStringLiteral("copy"))->GetQAction())
        << "the later menu of one text is the one in the map";
}

TEST_F(RM_LoadMenusTest, WithNeitherWidgetNorMapNothingIsBuilt)
{
    // Both menus would be errors if they were built: the first has no text and the second names an
    // undefined action. An empty result shows that neither was looked at.
    EXPECT_EQ(Load("<menu-def><menu/><menu text=\"X\"><element action=\"cut\"/></menu></menu-def>", nullptr, nullptr),
              "");
    // A widget that isn't a menu bar has nowhere to insert the menu, but it still becomes its
    // parent and the map still gets the entry.
    QWidget plain;
    std::map<UT_String, tMenuBarElem> menus;
    ASSERT_EQ(Load("<menu-def><menu text=\"drawing\"/></menu-def>", &plain, &menus), "");
    EXPECT_EQ(menus[UT_String("drawing")].menu->parent(), &plain) << "another widget only owns the menu";
}

TEST(RM_LoadDefinitionsBundleTest, TheBundleFilesLoadTogether)
{
    QMenuBar bar;
    UI_Accelerators table;
    // No ResourceFolder is set up in this test, so the names lead to the program's own files.
    // Actions come first because the menu file refers to them by id.
    RM_LoadActions(UT_String("actions.xml"), table, &bar);
    std::map<UT_String, tMenuBarElem> menus;
    RM_LoadMenus(UT_String("default_menu_bar.xml"), table, &bar, &menus);
    // Looking up a missing key adds an entry to the map, so a menu that the file lacks fails the
    // null check instead of ending the loop.
    for (char const* key : {"File", "Edit", "View", "Play", "Element", "Tools", "Window", "Help"}) {
        EXPECT_NE(menus[UT_String(key)].menu, nullptr) << key;
    }
    struct Keys
    {
        char const* id;
        QKeySequence keys;
    };
    // Three of the rows put the comma key to use, bare, with Ctrl and with Shift. A comma also
    // separates the parts of a key sequence's text, so it is the key that is most easily lost in
    // parsing.
    for (Keys const& k : {Keys{"rotateCounterClockwise", QKeySequence(Qt::Key_Comma)},
                          Keys{"preferences", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
                          Keys{"prevFrame", QKeySequence(Qt::SHIFT | Qt::Key_Comma)},
                          Keys{"copy", QKeySequence(Qt::CTRL | Qt::Key_C)}}) {
        GUT_Action* action = table.GetAction(QString::fromLatin1(k.id));
        ASSERT_NE(action, nullptr) << k.id;
        EXPECT_EQ(action->accel(), k.keys) << k.id;
    }
    EXPECT_FALSE(table.GetAction(QStringLiteral("play"))->iconSet().isNull()) << "the drawn icons are in the bundle";
    QAction* recent = nullptr;
    // Looks one level down, into the submenus of File. An item 1 directly in File would not be
    // found, and that is intended, since the recent files have a submenu of their own.
    for (QAction* item : menus[UT_String("File")].menu->actions()) {
        if (item->menu() && GUT_FindItem(*item->menu(), 1)) {
            recent = GUT_FindItem(*item->menu(), 1);
        }
    }
    EXPECT_NE(recent, nullptr) << "the recent-file item has the id 1 in a submenu of File";

    // Declared before the map and used as the parent of the popup menus, which a plain widget owns
    // without showing them in a bar.
    QWidget window;
    std::map<UT_String, tMenuBarElem> popups;
    RM_LoadMenus(UT_String("canvas_popup_menus.xml"), table, &window, &popups);
    EXPECT_NE(popups[UT_String("drawing")].menu, nullptr);
    EXPECT_NE(popups[UT_String("camera")].menu, nullptr);
}

namespace RM_LoadDefinitionsTestDetail {

// The texts of the menu's items, its submenus' items included, that still read as string keys.
void CollectKeyTexts(QMenu const& menu, QStringList& keys)
{
    for (QAction* item : menu.actions()) {
        // A submenu's title is tested here as well, before its items are. Testing the start of the
        // text also catches a key that is followed by a shortcut, such as "IDS_CLEAR\tCtrl+K".
        if (item->text().startsWith(QLatin1String("IDS_")))
            keys << item->text();
        if (item->menu())
            CollectKeyTexts(*item->menu(), keys);
    }
}

} // namespace RM_LoadDefinitionsTestDetail

// A text the string tables lack shows its key to the user: every menu file's items must find their texts.
TEST(RM_LoadDefinitionsBundleTest, EveryMenuItemOfTheBundleFindsItsText)
{
    QWidget window;
    UI_Accelerators table;
    RM_LoadActions(UT_String("actions.xml"), table, &window);
    // The folder is taken from the place where actions.xml was found, so a menu file added beside
    // it is tested without being listed here.
    QDir const folder = QFileInfo(RM_GetResourcePath(UT_String("actions.xml")).ToQString()).dir();
    QStringList const files = folder.entryList({QStringLiteral("*menu*.xml")}, QDir::Files);
    // With no files the loop below would run zero times and the test would pass without having
    // checked a text.
    ASSERT_FALSE(files.isEmpty());
    for (QString const& file : files) {
        std::map<UT_String, tMenuBarElem> menus;
        // Not wrapped in ErrorOf, so a file that doesn't load ends the test with its exception.
        RM_LoadMenus(UT_String(file), table, &window, &menus);
        QStringList keys;
        // Starts from the top-level menus in the map; the recursion reaches their submenus. The
        // keys gathered from one file are reported together, under that file's name.
        for (auto const& [name, element] : menus)
            if (element.menu)
                RM_LoadDefinitionsTestDetail::CollectKeyTexts(*element.menu, keys);
        EXPECT_TRUE(keys.isEmpty()) << file.toStdString() << ": " << keys.join(QLatin1String(", ")).toStdString();
    }
}
