/*
 * Checks how a command named by a slot signature finds the object that answers it, along a chain
 * from the focus widget over its delegate and parents to the active document and the application.
 * The tests send focus events straight to widgets, let GUT_NullTarget validate or perform a
 * command, and read from CommandReceiver's log which slots ran. Focus widget, active document and
 * log are shared by the whole process, so the fixture resets them around its tests. The remaining
 * tests cover update slot names, slot lookup and targets found by name.
 */
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"

#include "uikit/actions/CommandReceiver.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Called by each fixture object, but the static flag lets Init run only once in the process.
void StartSniffing()
{
    static bool s_started = false;
    if (!s_started) {
        GUT_NullTarget::Init();
        s_started = true;
    }
}

// sendEvent delivers before it returns, so the next line of a test already sees the new focus
// widget. No window has to be shown or truly active.
void SendFocus(QWidget* widget, QEvent::Type type, Qt::FocusReason reason = Qt::OtherFocusReason)
{
    QFocusEvent event(type, reason);
    QApplication::sendEvent(widget, &event);
}

std::vector<QObject*> Walk(QObject* start)
{
    std::vector<QObject*> visited;
    // The limit of 20 keeps a chain that runs in a circle from hanging the test; the overlong
    // result then fails the comparison.
    for (ChainOfCommandIterator it(start); it.Current() && visited.size() < 20; ++it) {
        visited.push_back(it.Current());
    }
    return visited;
}

// Leaves no focus widget and no document behind.
class ChainOfCommandTest : public ::testing::Test
{
protected:
    ChainOfCommandTest()
    {
        StartSniffing();
        CommandReceiver::Log().clear();
    }
    // The scratch receiver takes the focus from whatever a test left there and is destroyed when
    // this body ends, which leaves no focus widget at all.
    ~ChainOfCommandTest() override
    {
        GUT_NullTarget::SetActiveDocument(nullptr);
        CommandReceiver scratch("scratch");
        SendFocus(&scratch, QEvent::FocusIn);
    }
};

} // namespace

// The leading 1 is the code Qt's SLOT macro puts before a signature. "On" or "Do", in upper or
// lower case, counts as a prefix only when no lower-case letter follows, and "Update" goes in
// behind it. Otherwise "update" goes in front, its first letter in the case of the name's own. So
// "1OnCopy()" gives OnUpdateCopy, but in "1onion()" an "i" follows "on", which gives updateOnion.
TEST(GUT_NullTargetTest, UpdateSlotNames)
{
    struct Case
    {
        char const* slot;
        char const* update;
    };
    Case const cases[] = {
        {"", ""},
        {"1OnCopy()", "1OnUpdateCopy(GUT_CmdUI*)"},
        {"1DoPrint()", "1DoUpdatePrint(GUT_CmdUI*)"},
        {"1refresh()", "1updateRefresh(GUT_CmdUI*)"},
        {"1Refresh()", "1UpdateRefresh(GUT_CmdUI*)"},
        {"1On()", "1OnUpdate(GUT_CmdUI*)"},
        {"1onion()", "1updateOnion(GUT_CmdUI*)"},
        {"1On12FieldGrid()", "1OnUpdate12FieldGrid(GUT_CmdUI*)"},
        {"1oN_x()", "1oNUpdate_x(GUT_CmdUI*)"},
        {"1Dot()", "1UpdateDot(GUT_CmdUI*)"},
        {"1cut()", "1updateCut(GUT_CmdUI*)"},
        {"1OnSet(int)", "1OnUpdateSet(intGUT_CmdUI*)"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(GUT_NullTarget::GenerateUpdateSlotName(c.slot), c.update) << c.slot;
    }
}

TEST_F(ChainOfCommandTest, TheChainRunsFocusDelegateParentsDocumentApplication)
{
    CommandReceiver window("window");
    CommandReceiver panel("panel", &window);
    CommandReceiver canvas("canvas", &panel);
    PlainReceiver view("view");
    PlainReceiver document("document");
    // The delegate comes right after the widget that names it and before that widget's parent, so
    // view stands between canvas and panel in the expected order.
    canvas.m_delegate = &view;
    canvas.m_answersDelegate = true;
    panel.m_answersDelegate = true; // answers null: its parent follows directly
    GUT_NullTarget::SetActiveDocument(&document);
    SendFocus(&canvas, QEvent::FocusIn);
    ASSERT_EQ(FocusSniffer::focusWidget(), &canvas);

    std::vector<QObject*> const expected = {&canvas, &view, &panel, &window, &document, qApp};
    EXPECT_EQ(Walk(nullptr), expected);
    EXPECT_EQ(Walk(&panel), std::vector<QObject*>{&panel}) << "an explicit start is visited alone";

    // The target's update slot is asked first: it may hand the command on.
    GUT_NullTarget::PerformAction(nullptr, "1OnCopy()");
    // The window has an OnCopy too, yet it is missing from the log: the walk ends at the first
    // object that takes the command.
    EXPECT_EQ(CommandReceiver::Log(), (std::vector<std::string>{"canvas.OnUpdateCopy", "canvas.OnCopy"}));
}

TEST_F(ChainOfCommandTest, WithoutFocusTheDocumentThenTheApplication)
{
    // Holds only because the fixture leaves neither a focus widget nor a document behind from an
    // earlier test.
    EXPECT_EQ(Walk(nullptr), std::vector<QObject*>{qApp});
    PlainReceiver document("document");
    GUT_NullTarget::SetActiveDocument(&document);
    EXPECT_EQ(Walk(nullptr), (std::vector<QObject*>{&document, qApp}));
}

TEST_F(ChainOfCommandTest, MenusPopupsAndHidingMoveTheFocusWidgetAsTheyShould)
{
    CommandReceiver window("window");
    CommandReceiver field("field", &window);
    QMenu menu;
    SendFocus(&field, QEvent::FocusIn);
    SendFocus(&menu, QEvent::FocusIn);
    EXPECT_EQ(FocusSniffer::focusWidget(), &field) << "a menu taking the focus is invisible";
    // Here the reason decides, not the kind of widget: window is an ordinary receiver that would
    // otherwise become the focus widget.
    SendFocus(&window, QEvent::FocusIn, Qt::PopupFocusReason);
    EXPECT_EQ(FocusSniffer::focusWidget(), &field) << "a focus move caused by a pop-up is invisible";
    SendFocus(&field, QEvent::FocusOut, Qt::PopupFocusReason);
    EXPECT_EQ(FocusSniffer::focusWidget(), &field);
    QHideEvent hide;
    // The hide event alone takes the field out of the chain; no focus-out event comes before it.
    QApplication::sendEvent(&field, &hide);
    EXPECT_EQ(FocusSniffer::focusWidget(), nullptr);

    {
        CommandReceiver gone("gone");
        SendFocus(&gone, QEvent::FocusIn);
        EXPECT_EQ(FocusSniffer::focusWidget(), &gone);
    }
    EXPECT_EQ(FocusSniffer::focusWidget(), nullptr) << "a destroyed focus widget leaves the chain";
}

TEST_F(ChainOfCommandTest, ValidationAsksTheFirstObjectWithTheCommandOnly)
{
    CommandReceiver window("window");
    CommandReceiver field("field", &window);
    SendFocus(&field, QEvent::FocusIn);

    GUT_CmdUI state;
    // The window keeps its enabled state, so a disabled answer can only have come from the field.
    field.m_enabled = false;
    GUT_NullTarget::ValidateAction(nullptr, "1OnCopy()", state);
    EXPECT_FALSE(state.IsEnabled()) << "the update slot refines the command's state";

    GUT_CmdUI missing;
    // With no object along the chain that has the slot, the command ends up disabled. Each
    // question gets a fresh GUT_CmdUI, so no earlier answer can show through.
    GUT_NullTarget::ValidateAction(nullptr, "1OnNowhere()", missing);
    EXPECT_FALSE(missing.IsEnabled());

    GUT_CmdUI noUpdate;
    GUT_NullTarget::ValidateAction(nullptr, "1OnPaste()", noUpdate);
    EXPECT_TRUE(noUpdate.IsEnabled()) << "a command without an update slot is enabled";

    // Validating calls update slots, which write to the log too; it has to be empty before the
    // check that nothing ran.
    CommandReceiver::Log().clear();
    PlainReceiver explicitTarget("explicit");
    GUT_CmdUI fixed;
    // The focused field does have OnPaste, as the step before showed, so this answer proves that
    // the chain was not asked.
    GUT_NullTarget::ValidateAction(&explicitTarget, "1OnPaste()", fixed);
    EXPECT_FALSE(fixed.IsEnabled()) << "an explicit target without the slot does not pass the command on";
    GUT_NullTarget::PerformAction(&explicitTarget, "1OnPaste()");
    EXPECT_TRUE(CommandReceiver::Log().empty()) << "nothing along the chain ran";
}

// A target that cannot do the command with what there is now hands it on: the menu's state and the command itself
// both come from the object further along, so a shortcut and the menu item reach the same one.
TEST_F(ChainOfCommandTest, ATargetThatPassesTheCommandOnLeavesItToTheNextOneAlongTheChain)
{
    CommandReceiver window("window");
    CommandReceiver sheet("sheet", &window);
    SendFocus(&sheet, QEvent::FocusIn);
    window.m_text = QStringLiteral("Copy Drawing Objects");
    for (bool passesOn : {false, true}) {
        SCOPED_TRACE(passesOn ? "passed on" : "taken");
        sheet.m_passesOn = passesOn;
        // The sheet is disabled in both rounds, so only m_passesOn decides whose state comes out.
        sheet.m_enabled = false;
        GUT_CmdUI state;
        GUT_NullTarget::ValidateAction(nullptr, "1OnCopy()", state);
        EXPECT_EQ(state.IsEnabled(), passesOn) << "the sheet's disabled state, or the window's enabled one";
        EXPECT_EQ(state.GetText(), UT_String(passesOn ? u"Copy Drawing Objects" : u""));
        // The mark that a target passed the command on must not be left in the state handed back
        // to the caller.
        EXPECT_FALSE(state.IsPassedOn());
        CommandReceiver::Log().clear();
        GUT_NullTarget::PerformAction(nullptr, "1OnCopy()");
        std::vector<std::string> const ran = CommandReceiver::Log();
        // Only the last entry counts, since update slots log before the command does. In the first
        // round the sheet runs OnCopy although its state is disabled: PerformAction does not hold
        // a command back for that.
        EXPECT_EQ(ran.back(), passesOn ? "window.OnCopy" : "sheet.OnCopy");
    }
}

// A text field takes Undo and Redo for itself only while it has typing of its own to take back or make again;
// otherwise they reach the document, enabled as the document says.
TEST_F(ChainOfCommandTest, AFieldWithNothingToUndoLeavesUndoAndRedoToTheDocument)
{
    struct Case
    {
        char const* name;
        QWidget* (*make)(QWidget* parent);
        // Types by inserting, which the field can undo. Setting the whole text would clear its
        // undo history instead.
        void (*type)(QWidget* field);
    };
    Case const cases[] = {
        {"line edit", [](QWidget* parent) -> QWidget* { return new QLineEdit(parent); },
         [](QWidget* field) { static_cast<QLineEdit*>(field)->insert(QStringLiteral("12")); }},
        {"text edit", [](QWidget* parent) -> QWidget* { return new QTextEdit(parent); },
         [](QWidget* field) { static_cast<QTextEdit*>(field)->insertPlainText(QStringLiteral("12")); }},
        {"plain text edit", [](QWidget* parent) -> QWidget* { return new QPlainTextEdit(parent); },
         [](QWidget* field) { static_cast<QPlainTextEdit*>(field)->insertPlainText(QStringLiteral("12")); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CommandReceiver::Log().clear();
        QWidget panel;
        // The panel owns the field, so the field goes at the end of each round.
        QWidget* field = c.make(&panel);
        PlainReceiver document("document");
        GUT_NullTarget::SetActiveDocument(&document);
        SendFocus(field, QEvent::FocusIn);

        for (char const* slot : {"1undo()", "1redo()"}) {
            // Both answers are tried, because an enabled state alone could also be the default of
            // a command without an update slot. The document's m_canUndo answers for redo as well
            // as undo.
            for (bool documentCan : {true, false}) {
                document.m_canUndo = documentCan;
                GUT_CmdUI state;
                GUT_NullTarget::ValidateAction(nullptr, slot, state);
                EXPECT_EQ(state.IsEnabled(), documentCan) << slot;
            }
        }
        document.m_canUndo = true;
        GUT_NullTarget::PerformAction(nullptr, "1undo()");
        GUT_NullTarget::PerformAction(nullptr, "1redo()");
        EXPECT_EQ(CommandReceiver::Log(), (std::vector<std::string>{"document.undo", "document.redo"}));

        // Typing in the field: its Undo is the field's until the typing is taken back.
        c.type(field);
        CommandReceiver::Log().clear();
        // The document now refuses, so an enabled state can only come from the field.
        document.m_canUndo = false;
        GUT_CmdUI typed;
        GUT_NullTarget::ValidateAction(nullptr, "1undo()", typed);
        EXPECT_TRUE(typed.IsEnabled());
        GUT_NullTarget::PerformAction(nullptr, "1undo()");
        EXPECT_TRUE(CommandReceiver::Log().empty()) << "the field's own undo ran, not the document's";
        GUT_CmdUI redone;
        GUT_NullTarget::ValidateAction(nullptr, "1redo()", redone);
        EXPECT_TRUE(redone.IsEnabled()) << "the field can make its typing again";
        GUT_NullTarget::PerformAction(nullptr, "1redo()");
        EXPECT_TRUE(CommandReceiver::Log().empty());
        // The document is a local of this round and has to leave the chain before it is destroyed.
        GUT_NullTarget::SetActiveDocument(nullptr);
    }
}

TEST(GUT_NullTargetTest, CallingAMissingSlotNamesClassAndSlot)
{
    CommandReceiver receiver("receiver");
    try {
        GUT_NullTarget::PerformSlot(&receiver, "1OnNowhere()");
        FAIL() << "no exception";
    } catch (std::invalid_argument const& error) {
        // The message names the receiver's class and the signature without its leading code. It is
        // compared whole, so any change of wording fails here.
        EXPECT_STREQ(error.what(), "CommandReceiver::OnNowhere() slot not reconized");
    }
    EXPECT_THROW(GUT_NullTarget::PerformSlot(&receiver, "OnCopy()"), std::invalid_argument) << "no slot code";
    // A null receiver or a null slot is quietly ignored, unlike a slot that does not exist.
    EXPECT_NO_THROW(GUT_NullTarget::PerformSlot(nullptr, "1OnCopy()"));
    EXPECT_NO_THROW(GUT_NullTarget::PerformSlot(&receiver, nullptr));
    EXPECT_TRUE(GUT_NullTarget::RespondsToSlot(&receiver, "1OnCopy()"));
    EXPECT_TRUE(GUT_NullTarget::RespondsToSlot(&receiver, "1OnUpdateCopy(GUT_CmdUI *)")) << "normalised";
    // 2 is the code of Qt's SIGNAL macro, so the signature is refused although the receiver has a
    // slot of that name.
    EXPECT_FALSE(GUT_NullTarget::RespondsToSlot(&receiver, "2OnCopy()"));
    EXPECT_TRUE(GUT_NullTarget::RespondsToSlot(&receiver, "1deleteLater()")) << "base class slots count";
}

// Actions ask with their own stored signature at every pass, and the answer is remembered by where the text lies: a
// signature written where another lay is still answered by what it says.
TEST(GUT_NullTargetTest, ASignatureWrittenWhereAnotherLayIsAnsweredByItsOwnText)
{
    CommandReceiver receiver("receiver");
    PlainReceiver plain("plain");
    std::string signature = "1OnCopy()";
    char const* const address = signature.c_str();
    struct Case
    {
        char const* text;
        bool responds;
    };
    // "1OnCupy()" is as long as "1OnCopy()", so address and length together would not tell them
    // apart either. The last case returns to the first text after others lay there.
    for (Case const& asked :
         {Case{"1OnCopy()", true}, Case{"1OnCupy()", false}, Case{"1OnPaste()", true}, Case{"1OnCopy()", true}}) {
        signature.assign(asked.text);
        ASSERT_EQ(signature.c_str(), address) << "the text stays where it was";
        EXPECT_EQ(GUT_NullTarget::RespondsToSlot(&receiver, signature.c_str()), asked.responds) << asked.text;
        // Asked a second time so that the remembered answer is checked as well as the first one.
        EXPECT_EQ(GUT_NullTarget::RespondsToSlot(&receiver, signature.c_str()), asked.responds) << asked.text;
    }
    // At 23 characters this text may outgrow the string's buffer and move, so the address is not
    // compared again. What matters is that both receivers are asked with the same pointer: the
    // answer must depend on the class too.
    signature.assign("1GetDelegate(QObject**)");
    EXPECT_TRUE(GUT_NullTarget::RespondsToSlot(&receiver, signature.c_str()));
    EXPECT_FALSE(GUT_NullTarget::RespondsToSlot(&plain, signature.c_str())) << "another class at the same address";
}

TEST(GUT_ActionTargetListTest, NamesResolveToTheirLatestLiveObject)
{
    GUT_ActionTarget application(std::string("qApp"));
    ASSERT_TRUE(GUT_ActionTargetList::ResolveTarget(application));
    EXPECT_EQ(application.GetObject(), qApp);

    GUT_ActionTarget chain(std::string{});
    EXPECT_TRUE(GUT_ActionTargetList::ResolveTarget(chain));
    // A null object is a valid result here: it is the target with which PerformAction and
    // ValidateAction walk the chain.
    EXPECT_EQ(chain.GetObject(), nullptr);

    GUT_ActionTarget named(std::string("Shared"));
    EXPECT_FALSE(GUT_ActionTargetList::ResolveTarget(named));

    // Held by pointers so that the test decides when each object dies; registering does not take
    // ownership.
    auto first = std::make_unique<PlainReceiver>("Shared");
    auto second = std::make_unique<PlainReceiver>("Shared");
    GUT_ActionTargetList::RegisterTarget(first.get());
    ASSERT_TRUE(GUT_ActionTargetList::ResolveTarget(named));
    EXPECT_EQ(named.GetObject(), first.get());
    // Copied after resolving, so the copy holds the object as well and must forget it in the same
    // way.
    GUT_ActionTarget copy(named);
    GUT_ActionTargetList::RegisterTarget(second.get());

    first.reset();
    EXPECT_EQ(named.GetObject(), nullptr) << "targets forget a destroyed object";
    EXPECT_EQ(copy.GetObject(), nullptr);
    // The target does not move to the second object by itself: it stays null until it is resolved
    // again.
    ASSERT_TRUE(GUT_ActionTargetList::ResolveTarget(named)) << "the later object keeps the name";
    EXPECT_EQ(named.GetObject(), second.get());

    // Once the last holder is gone the name is unknown again, as it was before the first
    // registration.
    second.reset();
    EXPECT_FALSE(GUT_ActionTargetList::ResolveTarget(named));
    EXPECT_EQ(GUT_ActionTargetList::GetInstance()->FindTarget("Shared"), nullptr);
}
