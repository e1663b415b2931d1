// Menu and tool-bar actions, and connections made elsewhere, reach the shell's views by slot signature, so each
// class's meta-object is an interface of its own: the Qt base, the names the class answers when cast by name, and
// every signal and slot it declares, in order, with its access and parameter names.

#include "app/shell/CPenSizeListBox.h"
#include "app/shell/CPenStyleEditorDlg.h"
#include "app/shell/CPropertyBar.h"
#include "app/shell/QDS_RecentFileList.h"
#include "app/shell/QDT_AboutDlg.h"
#include "app/views/CCanvasView.h"
#include "app/views/CDrawingView.h"
#include "app/views/CMainSceneView.h"
#include "app/views/CSceneView.h"
#include "app/views/CScrollDrawView.h"
#include "app/views/QDSCanvasGL.h"
#include "app/views/QDSCanvasWidget.h"
#include "app/views/QDT_BaseDrawingView.h"
#include "uikit/dialogs/UI_DialogController.h"
#include "uikit/toolbars/CameraListWidget.h"
#include "uikit/widgets/GUT_BasePanelDlg.h"

#include <QDialog>
#include <QMetaMethod>
#include <QOpenGLWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Access = QMetaMethod::Access;
constexpr Access kPublic = QMetaMethod::Public;
constexpr Access kProtected = QMetaMethod::Protected;
constexpr Access kPrivate = QMetaMethod::Private;

// One signal or slot as declared. Parameter names are checked where the declaration is fixed to name them.
struct Member
{
    // The helpers below fill this struct by position, so a new field belongs at the end or they
    // have to change too.
    QMetaMethod::MethodType type;
    Access access;
    // May be written as in a class declaration, since it is normalised before it is compared.
    std::string signature;
    // One name per parameter, in order; empty for a member without parameters.
    std::vector<std::string> names;
    // When false, the names are left out of the actual description too. An empty name list alone
    // would not do, because the names found in the meta-object would still be added and the texts
    // would differ.
    bool checkNames = true;
};

// Leave the names out only for a slot without parameters; for one with parameters use SlotAnyNames
// if the names do not matter.
Member Slot(Access access, std::string signature, std::vector<std::string> names = {})
{
    return Member{QMetaMethod::Slot, access, std::move(signature), std::move(names)};
}

// A slot whose parameters carry no fixed names.
Member SlotAnyNames(Access access, const char* signature)
{
    return Member{QMetaMethod::Slot, access, signature, {}, false};
}

Member Signal(std::string signature, std::vector<std::string> names = {})
{
    // Qt reports signals as public, so a signal needs no access argument.
    return Member{QMetaMethod::Signal, kPublic, std::move(signature), std::move(names)};
}

// One row of the table, filled by position. The member test reads only the static meta-objects,
// while the cast test calls the maker to get a live object.
struct ClassCase
{
    const char* name;
    const QMetaObject* meta;
    // Compared by address, so it must be the direct base that has a meta-object, not one further
    // up.
    const QMetaObject* base;
    // What the class answers when cast by name, besides its own name.
    std::vector<const char*> casts;
    // Signals first, then slots, as the meta-object lists them.
    std::vector<Member> members;
    std::function<std::unique_ptr<QObject>()> make;
};

const char* AccessName(Access access)
{
    switch (access) {
    case QMetaMethod::Public:
        return "public";
    case QMetaMethod::Protected:
        return "protected";
    case QMetaMethod::Private:
        return "private";
    }
    // Reached only by a value outside the enumeration; the text then matches no expected row.
    return "?";
}

const char* TypeName(QMetaMethod::MethodType type)
{
    switch (type) {
    case QMetaMethod::Signal:
        return "signal";
    case QMetaMethod::Slot:
        return "slot";
    case QMetaMethod::Method:
        return "method";
    case QMetaMethod::Constructor:
        return "constructor";
    }
    return "?";
}

// Puts a member into one line of text, so that a plain string comparison covers kind, access,
// signature and names at once and a failure prints readable rows. OnClear's update slot becomes
// "slot public OnUpdateClear(GUT_CmdUI*) i_cmdUI".
std::string Describe(QMetaMethod::MethodType type, Access access, const QByteArray& signature,
                     const QList<QByteArray>& names)
{
    std::string text = std::string(TypeName(type)) + " " + AccessName(access) + " " + signature.toStdString();
    // A parameter without a name still adds its blank, so an unnamed parameter differs from an
    // empty list of names.
    for (const QByteArray& name : names)
        text += " " + name.toStdString();
    return text;
}

std::string ShellViewSlotTableExpected(const Member& member)
{
    QList<QByteArray> names;
    for (const std::string& name : member.names)
        names.push_back(QByteArray::fromStdString(name));
    // The meta-object stores normalised signatures: "OnMinEdit(const QString&)" is kept as
    // "OnMinEdit(QString)". Without this step the rows with constant references could not match.
    return Describe(member.type, member.access, QMetaObject::normalizedSignature(member.signature.c_str()), names);
}

std::string Actual(const QMetaMethod& method, bool withNames)
{
    return Describe(method.methodType(), method.access(), method.methodSignature(),
                    withNames ? method.parameterNames() : QList<QByteArray>());
}

// The methods the class itself declares, in the meta-object's order, described as the table is.
std::vector<std::string> DeclaredMembers(const QMetaObject& meta, const std::vector<Member>& expected)
{
    std::vector<std::string> described;
    // Methods below the offset are inherited; starting there leaves just those the class declares
    // itself, and index minus offset gives the matching row of the table.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const size_t at = static_cast<size_t>(i - meta.methodOffset());
        // The size test comes first and guards the index. A member beyond the end of the table is
        // still described, with its names, so the two lists differ in length and the extra member
        // shows in the failure.
        const bool withNames = at >= expected.size() || expected[at].checkNames;
        described.push_back(Actual(meta.method(i), withNames));
    }
    return described;
}

std::vector<std::string> ExpectedMembers(const std::vector<Member>& members)
{
    std::vector<std::string> described;
    for (const Member& member : members)
        described.push_back(ShellViewSlotTableExpected(member));
    return described;
}

// Returns a function that makes a new object at each call. The arguments are captured by value
// because the function runs after this one has returned. A null pointer argument must be written
// nullptr, since it keeps its type here, whereas a captured 0 would be an int and no longer
// convert to a pointer.
template <class T, class... Args> std::function<std::unique_ptr<QObject>()> Maker(Args... args)
{
    return [=] { return std::unique_ptr<QObject>(new T(args...)); };
}

// Builds the 37 rows of CCanvasView in declaration order: 14 for the grids, 14 for the edit
// commands and 9 for the canvas. The order counts, because rows are compared by position.
std::vector<Member> CanvasViewMembers()
{
    std::vector<Member> members;
    for (const char* grid :
         {"ShowHideGrid", "NormalGrid", "12FieldGrid", "16FieldGrid", "OverlayGrid", "TVSafety", "RatioField"}) {
        // Each grid name gives a command and its update slot side by side, so "12FieldGrid" yields
        // On12FieldGrid() and then OnUpdate12FieldGrid(GUT_CmdUI*).
        members.push_back(Slot(kProtected, "On" + std::string(grid) + "()"));
        members.push_back(Slot(kProtected, "OnUpdate" + std::string(grid) + "(GUT_CmdUI*)", {"pCmdUI"}));
    }
    // These names follow no single pattern, so each pair is spelled out. Unlike the grid slots
    // they are public, and their parameter is i_cmdUI rather than pCmdUI.
    for (const auto& [command, update] : std::vector<std::pair<const char*, const char*>>{
             {"cut()", "updateCut(GUT_CmdUI*)"},
             {"copy()", "updateCopy(GUT_CmdUI*)"},
             {"paste()", "updatePaste(GUT_CmdUI*)"},
             {"OnEditPasteSpecial()", "OnUpdateEditPasteSpecial(GUT_CmdUI*)"},
             {"OnClear()", "OnUpdateClear(GUT_CmdUI*)"},
             {"selectAll()", "updateSelectAll(GUT_CmdUI*)"},
             {"deselect()", "updateDeselect(GUT_CmdUI*)"}}) {
        members.push_back(Slot(kPublic, command));
        members.push_back(Slot(kPublic, update, {"i_cmdUI"}));
    }
    for (const char* canvas :
         {"OnResetCanvasZoom()", "OnCanvasZoomIn()", "OnCanvasZoomOut()", "OnCanvasRotateClockwise()",
          "OnCanvasRotateCounterClockwise()", "OnResetCanvasRotation()", "OnResetCanvasCenter()",
          "OnResetCanvasTransform()", "OnCenterOnMouse()"})
        members.push_back(Slot(kPublic, canvas));
    return members;
}

// The rows are matched to the meta-objects position by position, so a slot added to a class or
// moved within it needs the same change here. CCanvasView's row makes a CDrawingView, which
// answers to its base's names as well. A slot that a derived class declares again, such as
// OnCanvasZoomIn(), is listed in both rows. An empty member list is a check too:
// CPenStyleEditorView must declare none.
std::vector<ClassCase> Classes()
{
    return {
        {"CCanvasView",
         &CCanvasView::staticMetaObject,
         &QObject::staticMetaObject,
         {"AS_CellIteratorObserverInterface", "CM_ColorEditorObserverInterface", "AS_DopeSheetObserverInterface"},
         CanvasViewMembers(),
         Maker<CDrawingView>(nullptr, "drawing")},
        {"CDrawingView",
         &CDrawingView::staticMetaObject,
         &CCanvasView::staticMetaObject,
         {"CCanvasView", "AS_CellIteratorObserverInterface"},
         {Slot(kPublic, "OnResetCanvasZoom()"), Slot(kPublic, "OnCanvasZoomIn()"), Slot(kPublic, "OnCanvasZoomOut()"),
          Slot(kPublic, "OnCenterOnMouse()"), Slot(kPublic, "OnShowSceneBGColor()"),
          Slot(kPublic, "OnUpdateShowSceneBGColor(GUT_CmdUI*)", {"i_cmdUI"})},
         Maker<CDrawingView>(nullptr, "drawing")},
        {"CSceneView",
         &CSceneView::staticMetaObject,
         &CCanvasView::staticMetaObject,
         {"SPO_SettingsObserverInterface", "CCanvasView", "AS_DopeSheetObserverInterface"},
         {Slot(kPublic, "OnSceneSwitchviews()")},
         Maker<CSceneView>(nullptr, nullptr, true, "scene")},
        {"CMainSceneView",
         &CMainSceneView::staticMetaObject,
         &CSceneView::staticMetaObject,
         {"CSceneView", "SPO_SettingsObserverInterface", "CCanvasView"},
         {Slot(kPublic, "OnShowSceneBGColor()"), Slot(kPublic, "OnUpdateShowSceneBGColor(GUT_CmdUI*)", {"i_cmdUI"}),
          Slot(kPublic, "OnShowCurrentDrawingOnTop()"),
          Slot(kPublic, "OnUpdateShowCurrentDrawingOnTop(GUT_CmdUI*)", {"i_cmdUI"})},
         Maker<CMainSceneView>(nullptr, nullptr, true, "camera")},
        {"CScrollDrawView",
         &CScrollDrawView::staticMetaObject,
         &QMainWindow::staticMetaObject,
         {"CCanvasListener"},
         {Slot(kProtected, "OnHScroll(int)", {"value"}), Slot(kProtected, "OnVScroll(int)", {"value"}),
          Slot(kProtected, "OnResetCanvasTransform()"), Slot(kProtected, "OnResetCanvasCenter()"),
          Slot(kProtected, "OnResetCanvasRotation()"), Slot(kProtected, "OnResetCanvasZoom()"),
          Slot(kProtected, "OnSceneSwitchviews()"), Slot(kProtected, "switchToDrawing()"),
          Slot(kProtected, "switchToCamera()"), Slot(kProtected, "switchToSide()"), Slot(kProtected, "switchToTop()"),
          Slot(kProtected, "OnShowHideToolbar()"),
          Slot(kProtected, "OnUpdateShowHideToolbar(GUT_CmdUI*)", {"io_cmdUI"}),
          Slot(kProtected, "OnCustomizeToolbar()"),
          Slot(kProtected, "OnUpdateCustomizeToolbar(GUT_CmdUI*)", {"io_cmdUI"})},
         Maker<CScrollDrawView>(nullptr, "editor")},
        {"CPropertyBar",
         &CPropertyBar::staticMetaObject,
         &QWidget::staticMetaObject,
         {"AS_CellIteratorObserverInterface", "AS_DopeSheetObserverInterface"},
         {Slot(kPrivate, "UpdateCurrentPanel()")},
         [] { return std::unique_ptr<QObject>(new CPropertyBar(nullptr, "properties")); }},
        {"CPenSizeListBox",
         &CPenSizeListBox::staticMetaObject,
         &QListWidget::staticMetaObject,
         {},
         {Slot(kProtected, "OnNewName()"), Slot(kProtected, "OnDoubleClickItem(QListWidgetItem*)", {"item"})},
         Maker<CPenSizeListBox>(nullptr, "pens")},
        {"CPenStyleEditorDlg",
         &CPenStyleEditorDlg::staticMetaObject,
         &GUT_BasePanelDlg::staticMetaObject,
         {"GR_PenStyleObserverInterface"},
         {Slot(kPublic, "EndMinSliderEdit()"), Slot(kPublic, "EndMaxSliderEdit()"),
          Slot(kPublic, "EndSmoothSliderEdit()"), Slot(kPublic, "OnMinSliderEdit(int)", {"i_value"}),
          Slot(kPublic, "OnMaxSliderEdit(int)", {"i_value"}), Slot(kPublic, "OnSmoothSliderEdit(int)", {"i_value"}),
          Slot(kPublic, "OnMinEdit(const QString&)", {"i_value"}),
          Slot(kPublic, "OnMaxEdit(const QString&)", {"i_value"}),
          Slot(kPublic, "OnSmoothEdit(const QString&)", {"i_value"}), Slot(kPublic, "OnSelChange()"),
          Slot(kPublic, "OnNewPen()"), Slot(kPublic, "OnDeletePen()")},
         Maker<CPenStyleEditorDlg>(nullptr, "pen styles")},
        {"CPenStyleEditorView",
         &CPenStyleEditorView::staticMetaObject,
         &QWidget::staticMetaObject,
         {},
         {},
         Maker<CPenStyleEditorView>(nullptr, "pen preview")},
        {"CameraListWidget",
         &CameraListWidget::staticMetaObject,
         &QObject::staticMetaObject,
         {},
         {Signal("selectionChanged()")},
         Maker<CameraListWidget>(nullptr)},
        {"QDS_RecentFileList",
         &QDS_RecentFileList::staticMetaObject,
         &QObject::staticMetaObject,
         {},
         {Signal("FileSelected(int)", {"i_index"}), SlotAnyNames(kProtected, "OnActivated(int)"),
          Slot(kProtected, "PopulateMenu()"), Slot(kProtected, "MenuDestroyed()")},
         [] {
             // Written out so that the UT_String arguments are built afresh at each call instead
             // of being stored in the table.
             return std::unique_ptr<QObject>(
                 new QDS_RecentFileList(UT_String("Recent"), UT_String("File%d"), 4, nullptr));
         }},
        {"QDT_AboutDlg",
         &QDT_AboutDlg::staticMetaObject,
         &UI_DialogController::staticMetaObject,
         {},
         {Slot(kProtected, "OnTimer()")},
         Maker<QDT_AboutDlg>(nullptr)},
        {"QDSCanvasGL",
         &QDSCanvasGL::staticMetaObject,
         &QOpenGLWidget::staticMetaObject,
         {"QDSCanvasImplementation"},
         {SlotAnyNames(kPublic, "GetDelegate(QObject**)")},
         Maker<QDSCanvasGL>(nullptr)},
        {"QDSCanvasWidget",
         &QDSCanvasWidget::staticMetaObject,
         &QWidget::staticMetaObject,
         {"QDSCanvasImplementation"},
         {SlotAnyNames(kPublic, "GetDelegate(QObject**)")},
         Maker<QDSCanvasWidget>(nullptr)},
    };
}

TEST(ShellViewSlotTable, EachClassDeclaresExactlyItsSignalsAndSlotsInOrderWithTheirAccessAndNames)
{
    for (const ClassCase& entry : Classes()) {
        SCOPED_TRACE(entry.name);
        EXPECT_STREQ(entry.meta->className(), entry.name);
        // Fails also when a class with a meta-object of its own is put between the two.
        EXPECT_EQ(entry.meta->superClass(), entry.base);
        // Equal lists mean the same number of members in the same order, so a member that is
        // added, dropped or moved fails here.
        EXPECT_EQ(DeclaredMembers(*entry.meta, entry.members), ExpectedMembers(entry.members));
    }
}

TEST(ShellViewSlotTable, EachClassAnswersItsNamesWhenCastByName)
{
    for (const ClassCase& entry : Classes()) {
        SCOPED_TRACE(entry.name);
        // Rows that make widgets need a running QApplication, as Qt does not allow a widget
        // without one.
        const std::unique_ptr<QObject> object = entry.make();
        ASSERT_NE(object, nullptr);
        // The lookup goes by the text of the name and passes from a class to its bases, so
        // inherited names are answered as well.
        EXPECT_NE(object->qt_metacast(entry.name), nullptr);
        for (const char* name : entry.casts)
            EXPECT_NE(object->qt_metacast(name), nullptr) << name;
        // Guards against a cast that answers whatever name it is asked for, which would pass the
        // checks above.
        EXPECT_EQ(object->qt_metacast("NoSuchInterface"), nullptr);
    }
}

// The base drawing view adds behaviour but no slots: it answers with the canvas view's meta-object.
TEST(ShellViewSlotTable, TheBaseDrawingViewHasNoMetaObjectOfItsOwn)
{
    // Without a meta-object of its own, the name resolves to the inherited static member, hence
    // the same address. Declaring Q_OBJECT in the base drawing view would give it a separate one
    // and fail this line.
    EXPECT_EQ(&QDT_BaseDrawingView::staticMetaObject, &CCanvasView::staticMetaObject);
    EXPECT_EQ(CDrawingView::staticMetaObject.superClass(), &CCanvasView::staticMetaObject);
}

} // namespace
