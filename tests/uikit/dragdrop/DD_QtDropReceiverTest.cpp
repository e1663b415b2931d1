/*
 * Feeds hand-made Qt drag events to the event filter of a drop receiver and checks what the
 * receiver is told and what Qt gets back. A payload is written to bytes together with the actions
 * its source permits and wrapped in MIME data. On enter and move the descriptor at the head is
 * matched against the receiver's supported types, and the action is settled from keys, source and
 * receiver; only a drop decodes the body. The accepted flag and the action taken are static
 * members of the drag source, so they outlast a single test and have to be reset.
 */
#include "uikit/dragdrop/DD_QtDropReceiver.h"

#include "document/dragdrop/DD_DragBitmapLevelDescriptor.h"
#include "document/dragdrop/DD_DragFile.h"
#include "document/dragdrop/DD_DragImageFileDescriptor.h"
#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_DragLevelDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMessage.h"
#include "document/dragdrop/DD_DragObject.h"
#include "foundation/input/PL_Keyboard.h"
#include "foundation/input/PL_KeyboardStateProvider.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "uikit/dragdrop/DD_DropReceiver.h"
#include "uikit/dragdrop/DD_QtComponent.h"
#include "uikit/dragdrop/DD_QtDragObject.h"
#include "uikit/dragdrop/DD_QtDragSource.h"
#include "uikit/dragdrop/DD_QtDragStream.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The keys the test holds down.
class HeldKeys : public PL_KeyboardStateProvider
{
public:
    // The receiver learns the keys through this hook, not from the events: the fixture builds its
    // drag events with Qt::NoModifier, and still the action follows m_modifiers.
    HeldKeys() : m_installed(PL_Keyboard::StateProviderHook(), this) {}
    Qt::KeyboardModifiers GetHeldModifiers() const override { return m_modifiers; }
    bool IsKeyHeld(uint16_t) const override { return false; }

    // Qt's Alt is Option, Ctrl is Command.
    Qt::KeyboardModifiers m_modifiers = Qt::NoModifier;

private:
    // Declared after m_modifiers, so it is set up last and torn down first: the modifiers exist
    // for as long as the override stands.
    UT_Hook<PL_KeyboardStateProvider*>::ScopedOverride m_installed;
};

// A view that takes bitmap levels and records what it is told.
class RecordingReceiver : public DD_DropReceiver
{
public:
    explicit RecordingReceiver(QWidget* widget) : DD_DropReceiver(DD_QtComponent(widget))
    {
        // Both types are needed for an exact match of BitmapPayload: the list is a descriptor in
        // its own right, besides the column descriptors it holds.
        AddSupportedObject(DD_DragLevelDescriptorList::s_pObjectType);
        AddSupportedObject(DD_DragBitmapLevelDescriptor::s_pObjectType);
    }
    DD_DropMode DragEnter(const DD_DragMessage& message, const DD_DragObjectDescriptor&) override
    {
        ++m_enters;
        m_lastMessage = message;
        return m_answer;
    }
    DD_DropMode DragOver(const DD_DragMessage&, const DD_DragObjectDescriptor&) override
    {
        ++m_overs;
        return m_answer;
    }
    void DragLeave() override { ++m_leaves; }
    bool DropObject(const DD_DropMode& mode, DD_DragObject& payload) override
    {
        // Counted before anything can throw, so that m_drops also includes the drops that fail.
        ++m_drops;
        m_dropped = mode;
        if (m_throw)
            throw DB_Exception("The level is damaged.");
        // The body is decoded on this call, not when the drag enters. With damaged bytes the
        // exception starts here and leaves DropObject, and the receiver's filter turns it into a
        // message.
        if (const auto* file = dynamic_cast<const DD_DragFile*>(payload.GetDragDataObject()))
            m_fileName = file->GetName();
        if (const auto* levels = dynamic_cast<const DD_DragLevelList*>(payload.GetDragDataObject()))
            m_levelName = levels->GetName();
        return m_takes;
    }

    // The flags stand in the order copy, move, link. All three are permitted by default, so a test
    // that leaves this alone is limited only by the source and the keys.
    DD_DropMode m_answer{true, true, true};
    bool m_takes = true;
    bool m_throw = false;
    int m_enters = 0;
    int m_overs = 0;
    int m_leaves = 0;
    int m_drops = 0;
    DD_DropMode m_dropped;
    DD_DragMessage m_lastMessage;
    UT_String m_fileName;
    UT_String m_levelName;
};

// A payload of two bitmap columns.
DD_DragObject BitmapPayload(int dataVersion = DD_DragObject::kCurrentDataVersion)
{
    // One descriptor for each level added below. Together with the list itself that makes three
    // descriptors, the total the counting test expects.
    auto* descriptors = new DD_DragLevelDescriptorList();
    descriptors->AddObjectDescriptor(new DD_DragBitmapLevelDescriptor(1), true);
    descriptors->AddObjectDescriptor(new DD_DragBitmapLevelDescriptor(1), true);
    auto* levels = new DD_DragLevelList(UT_String("Scans"), AS_DopeSheetId(3));
    levels->AddLevel(new DD_DragLevel(), true);
    levels->AddLevel(new DD_DragLevel(), true);
    return DD_DragObject(levels, descriptors, dataVersion);
}

std::unique_ptr<QMimeData> Mime(const QByteArray& bytes)
{
    // A Qt drop event keeps only a pointer to its MIME data, so the caller has to hold the result
    // for as long as an event uses it.
    auto data = std::make_unique<QMimeData>();
    data->setData(DD_QtDragStream::kMimeType, bytes);
    return data;
}

class DD_QtBridge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_widget.resize(200, 100);
        // Static, so an accepted drop in an earlier test would otherwise still show here.
        DD_QtDragSource::m_actionAccepted = false;
    }

    bool Enter(const QMimeData& data, QPoint at = QPoint(20, 30))
    {
        // The event offers all three actions, whatever the payload says. Any narrowing seen in the
        // tests thus comes from the permissions written into the bytes and from the receiver's
        // answer.
        QDragEnterEvent event(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        Deliver(event);
        // Kept apart from the return value because the two can differ: an enter may be accepted
        // with IgnoreAction as its action.
        m_lastAction = event.dropAction();
        return event.isAccepted();
    }
    bool Move(const QMimeData& data)
    {
        QDragMoveEvent event(QPoint(25, 30), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                             Qt::NoModifier);
        Deliver(event);
        m_lastAction = event.dropAction();
        return event.isAccepted();
    }
    void Leave()
    {
        QDragLeaveEvent event;
        Deliver(event);
    }
    Qt::DropAction Drop(const QMimeData& data)
    {
        QDropEvent event(QPointF(25, 30), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                         Qt::NoModifier);
        Deliver(event);
        // A refused event may still carry a drop action, so acceptance is asked first and a
        // refusal is folded into IgnoreAction.
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    }
    // Straight to the receiver's filter, as Qt hands it the events of the watched widget. (Qt's own routing sends
    // no move or drop after a refused enter; the real drags on the virtual display go through it.)
    void Deliver(QEvent& event)
    {
        // Qt creates drop events as ignored. Starting from accepted instead means that a refusal
        // seen by a test was made by the filter and is not just the initial state.
        event.setAccepted(true);
        m_receiver.GetNativeImp()->eventFilter(&m_widget, &event);
    }

    QWidget m_widget;
    // Built on the widget's address, so the widget has to be declared before it; destruction in
    // reverse order then removes the receiver first.
    RecordingReceiver m_receiver{&m_widget};
    HeldKeys m_keys;
    // Set by Enter and Move only; Drop returns its action directly.
    Qt::DropAction m_lastAction = Qt::IgnoreAction;
};

TEST_F(DD_QtBridge, TheActionFollowsTheKeysAndFallsBackToWhatBothSidesPermit)
{
    // The source flags travel inside the bytes, while the answer is what the receiver returns from
    // DragEnter and DragOver. Only an action set in both can be chosen.
    struct Case
    {
        const char* name;
        Qt::KeyboardModifiers keys;
        DD_DropMode source;
        DD_DropMode answer;
        Qt::DropAction action;
        DD_DragAction taken;
    };
    // Alt asks for a copy, Alt with Ctrl for a link, anything else here for a move. If the wish is
    // not shared, a link falls back to move and then copy, a move to copy, and a copy to move. In
    // the fourth row the source permits copy only and the receiver everything: link and move drop
    // out, and copy is left.
    const Case cases[] = {
        {"copy asked, move only answered",
         Qt::AltModifier,
         {true, true, false},
         {false, true, false},
         Qt::MoveAction,
         DD_DragAction::kMove},
        {"link asked and permitted",
         Qt::AltModifier | Qt::ControlModifier,
         {true, true, true},
         {true, true, true},
         Qt::LinkAction,
         DD_DragAction::kLink},
        {"link asked, the source permits none: move",
         Qt::AltModifier | Qt::ControlModifier,
         {true, true, false},
         {true, true, true},
         Qt::MoveAction,
         DD_DragAction::kMove},
        {"link asked, move not shared: copy",
         Qt::AltModifier | Qt::ControlModifier,
         {true, false, false},
         {true, true, true},
         Qt::CopyAction,
         DD_DragAction::kCopy},
        {"no key: move asked, the source copies only",
         Qt::NoModifier,
         {true, false, false},
         {true, true, true},
         Qt::CopyAction,
         DD_DragAction::kCopy},
        {"Command alone asks for a move",
         Qt::ControlModifier,
         {true, true, true},
         {true, true, true},
         Qt::MoveAction,
         DD_DragAction::kMove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_keys.m_modifiers = c.keys;
        m_receiver.m_answer = c.answer;
        const std::unique_ptr<QMimeData> data = Mime(DD_QtDragStream::Write(c.source, BitmapPayload()));
        ASSERT_TRUE(Enter(*data));
        EXPECT_EQ(m_lastAction, c.action);
        ASSERT_TRUE(Move(*data));
        EXPECT_EQ(m_lastAction, c.action);
        // The row before left this true, so without the reset the check after the drop would prove
        // nothing.
        DD_QtDragSource::m_actionAccepted = false;
        EXPECT_EQ(Drop(*data), c.action);
        EXPECT_TRUE(DD_QtDragSource::m_actionAccepted);
        EXPECT_EQ(DD_QtDragSource::m_actionTaken, c.taken);
        // The receiver is handed the one action settled on, not the set of permitted ones: exactly
        // one of the three flags may be true.
        EXPECT_EQ(m_receiver.m_dropped.m_copy, c.taken == DD_DragAction::kCopy);
        EXPECT_EQ(m_receiver.m_dropped.m_move, c.taken == DD_DragAction::kMove);
        EXPECT_EQ(m_receiver.m_dropped.m_link, c.taken == DD_DragAction::kLink);
        EXPECT_EQ(m_receiver.m_levelName, UT_String("Scans"));
    }
}

TEST_F(DD_QtBridge, NoSharedActionRefusesTheDragAndTheDrop)
{
    // The receiver takes links only and the source permits copy and move, so the shared set is
    // empty.
    m_receiver.m_answer = DD_DropMode(false, false, true);
    const std::unique_ptr<QMimeData> data = Mime(DD_QtDragStream::Write({true, true, false}, BitmapPayload()));
    Enter(*data);
    EXPECT_EQ(m_lastAction, Qt::IgnoreAction);
    EXPECT_FALSE(Move(*data));
    EXPECT_EQ(Drop(*data), Qt::IgnoreAction);
    EXPECT_EQ(m_receiver.m_drops, 0);
    // A drop without an agreed action ends as a leave: DropObject is not called, but a receiver
    // that has seen DragEnter still gets its one DragLeave to clear up after the drag.
    EXPECT_EQ(m_receiver.m_leaves, 1);
    EXPECT_FALSE(DD_QtDragSource::m_actionAccepted);
}

// Coming in over a place that takes nothing must not lose the drag: Qt sends no moves to a widget that refused the
// enter, so the place further on that takes the payload would never be asked.
TEST_F(DD_QtBridge, AnEnterWhereNothingLandsKeepsTheDragForAPlaceFurtherOn)
{
    m_receiver.m_answer = DD_DropMode(false, false, false);
    const std::unique_ptr<QMimeData> data = Mime(DD_QtDragStream::Write({true, true, false}, BitmapPayload()));
    EXPECT_TRUE(Enter(*data));
    // Accepted and yet without an action: the acceptance keeps the moves coming, and IgnoreAction
    // says that nothing would land here.
    EXPECT_EQ(m_lastAction, Qt::IgnoreAction);
    // Only the answer changes, with no second enter, so the move has to ask the receiver again.
    // The source permits copy and move, the receiver now copy alone, which leaves copy although no
    // key asks for it.
    m_receiver.m_answer = DD_DropMode(true, false, false);
    EXPECT_TRUE(Move(*data));
    EXPECT_EQ(m_lastAction, Qt::CopyAction);
    EXPECT_EQ(Drop(*data), Qt::CopyAction);
    EXPECT_EQ(m_receiver.m_drops, 1);
}

TEST_F(DD_QtBridge, TheMessageCarriesTheKeysAndThePosition)
{
    // Alt without Ctrl is the copy key and not the link key; Shift is reported separately and
    // changes neither.
    m_keys.m_modifiers = Qt::AltModifier | Qt::ShiftModifier;
    const std::unique_ptr<QMimeData> data = Mime(DD_QtDragStream::Write({true, true, false}, BitmapPayload()));
    Enter(*data, QPoint(12, 34));
    EXPECT_TRUE(m_receiver.m_lastMessage.IsCopyKey());
    EXPECT_FALSE(m_receiver.m_lastMessage.IsLinkKey());
    EXPECT_TRUE(m_receiver.m_lastMessage.IsShift());
    EXPECT_EQ(m_receiver.m_lastMessage.GetX(), 12);
    EXPECT_EQ(m_receiver.m_lastMessage.GetY(), 34);
    EXPECT_EQ(m_receiver.m_lastMessage.GetState(), 0);
}

TEST(DD_QtReceiverRendering, TheAnswerCountsWhatTheReceiverTakesExactlyOrInPart)
{
    QWidget widget;
    DD_DropReceiver levelsOnly{DD_QtComponent(&widget)};
    levelsOnly.AddSupportedObject(DD_DragLevelDescriptor::s_pObjectType);
    // Needs no widget, since matching descriptors against the supported types involves no window.
    DD_DropReceiver bitmaps;
    bitmaps.AddSupportedObject(DD_DragLevelDescriptorList::s_pObjectType);
    bitmaps.AddSupportedObject(DD_DragBitmapLevelDescriptor::s_pObjectType);
    const DD_DragObject payload = BitmapPayload();
    const DD_DragObjectDescriptor& list = *payload.GetDragObjectDescriptor();
    const DD_DragImageFileDescriptor file;

    EXPECT_EQ(levelsOnly.CanRenderWith(list), 2);
    EXPECT_EQ(levelsOnly.CanRenderWith(file), 0);
    EXPECT_EQ(bitmaps.CanRenderWith(list), 1);
    EXPECT_EQ(bitmaps.CanRenderWith(file), 0);
    int partial = 0;
    int exact = 0;
    int total = 0;
    levelsOnly.CountRenderObject(list, &partial, &exact, &total);
    EXPECT_EQ(partial, 2);
    EXPECT_EQ(exact, 0);
    // The total of 3 is the list plus its two columns. This receiver supports plain levels, so the
    // two bitmap columns match in part, nothing matches exactly, and the list itself counts only
    // towards the total.
    EXPECT_EQ(total, 3);
}

TEST_F(DD_QtBridge, LeavingCallsDragLeaveOnlyAfterADescriptorTheReceiverTakes)
{
    const std::unique_ptr<QMimeData> taken = Mime(DD_QtDragStream::Write({true, true, false}, BitmapPayload()));
    // An image file descriptor is not among the types this receiver supports, so neither the enter
    // nor the move gets as far as its DragEnter.
    DD_DragObject files(new DD_DragFile(UT_Id(5), UT_String("a.png")), new DD_DragImageFileDescriptor(), 0);
    const std::unique_ptr<QMimeData> refused = Mime(DD_QtDragStream::Write({true, true, false}, files));

    EXPECT_FALSE(Enter(*refused));
    EXPECT_FALSE(Move(*refused));
    Leave();
    EXPECT_EQ(m_receiver.m_leaves, 0);
    EXPECT_EQ(m_receiver.m_enters, 0);

    m_receiver.m_answer = DD_DropMode(false, false, true); // no action agreed here
    // The descriptor is one the receiver takes, so it has been entered and is owed a leave even
    // though no action was agreed.
    Enter(*taken);
    EXPECT_EQ(m_lastAction, Qt::IgnoreAction);
    Leave();
    EXPECT_EQ(m_receiver.m_leaves, 1);
    Leave(); // not inside any more: the widget's
    EXPECT_EQ(m_receiver.m_leaves, 1);
}

TEST_F(DD_QtBridge, DamagedOrForeignBytesRefuseTheDragWithoutThrowing)
{
    // Declared before the setter that points to it, so it outlives the setter. The later tests
    // with both objects rely on the same order.
    UT_RecordingMessageHandler messages;
    UT_MsgHandlerSetter setter(&messages);
    const QByteArray good = DD_QtDragStream::Write({true, true, false}, BitmapPayload());
    int refused = 0;
    // Cuts of 0, 7, 14 and so on stay below the full size, so the intact payload is never
    // delivered and no drop in the loop may succeed.
    for (qsizetype cut = 0; cut < good.size(); cut += 7) {
        const std::unique_ptr<QMimeData> data = Mime(good.left(cut));
        if (!Enter(*data))
            ++refused;
        // A descriptor that reads leaves the body to fail on the drop, which is reported and not taken.
        EXPECT_EQ(Drop(*data), Qt::IgnoreAction) << cut;
    }
    // Makes sure that some cuts fell within the head; otherwise the loop would have tried damaged
    // bodies only.
    EXPECT_GT(refused, 0);
    EXPECT_FALSE(DD_QtDragSource::m_actionAccepted);
    // One message for each DropObject call: a cut that fails in the head is refused quietly, and
    // one that fails in the body is reported once.
    EXPECT_EQ(int(messages.GetMessages().size()), m_receiver.m_drops);

    // A data version no writer of ours uses.
    QByteArray badVersion = good;
    badVersion[46] = char(0x7f);
    EXPECT_FALSE(Enter(*Mime(badVersion)));

    // The count is not zero at this point, because cuts with a readable head have entered. Data
    // without the stream's MIME type must not add to it.
    const int enters = m_receiver.m_enters;
    QMimeData text;
    text.setText("cells");
    EXPECT_FALSE(Enter(text));
    EXPECT_EQ(m_receiver.m_enters, enters);
}

// The descriptor reads fine but the body does not: the drop is reported and not taken.
TEST_F(DD_QtBridge, AFailingDropIsReportedAndNotAccepted)
{
    UT_RecordingMessageHandler messages;
    UT_MsgHandlerSetter setter(&messages);
    const std::unique_ptr<QMimeData> data = Mime(DD_QtDragStream::Write({true, true, false}, BitmapPayload()));

    // The payload is intact here and the receiver itself fails. The exception must not escape into
    // Qt, whose event delivery does not support it, so its text arrives as a message instead.
    m_receiver.m_throw = true;
    ASSERT_TRUE(Enter(*data));
    EXPECT_EQ(Drop(*data), Qt::IgnoreAction);
    EXPECT_FALSE(DD_QtDragSource::m_actionAccepted);
    ASSERT_EQ(messages.GetMessages().size(), 1u);
    EXPECT_EQ(messages.GetMessages()[0].text, UT_String("The level is damaged."));

    m_receiver.m_throw = false;
    QByteArray damagedBody = data->data(DD_QtDragStream::kMimeType);
    // Takes three bytes off the end only: the head stays readable and the enter succeeds, while
    // decoding the body on the drop fails and adds the second message.
    damagedBody.chop(3);
    const std::unique_ptr<QMimeData> damaged = Mime(damagedBody);
    ASSERT_TRUE(Enter(*damaged));
    EXPECT_EQ(Drop(*damaged), Qt::IgnoreAction);
    EXPECT_EQ(messages.GetMessages().size(), 2u);

    // The third way to lose a drop: nothing throws, but DropObject returns false, and the source
    // must not be told that its action was accepted.
    m_receiver.m_takes = false;
    ASSERT_TRUE(Enter(*data));
    EXPECT_EQ(Drop(*data), Qt::IgnoreAction);
    EXPECT_FALSE(DD_QtDragSource::m_actionAccepted);
}

// A library payload carries data version 0: its node name (UTF-16) is read at the carrying store's version.
TEST_F(DD_QtBridge, DataVersionZeroReadsAtTheStoresVersion)
{
    DD_DragObject files(new DD_DragFile(UT_Id(5), UT_String("Walk ü")), new DD_DragImageFileDescriptor(), 0);
    // Without this the descriptor would be refused on enter, as in the test on leaving.
    m_receiver.AddSupportedObject(DD_DragImageFileDescriptor::s_pObjectType);
    const std::unique_ptr<QMimeData> data = Mime(DD_QtDragStream::Write({true, true, false}, files));
    ASSERT_TRUE(Enter(*data));
    EXPECT_NE(Drop(*data), Qt::IgnoreAction);
    // The ü shows that characters outside ASCII survive the way through the stream.
    EXPECT_EQ(m_receiver.m_fileName, UT_String("Walk ü"));
}

TEST(DD_QtDragStreamTest, OldDataVersionsAreWrittenAtTheStoresOwn)
{
    for (const int version : {30, 31, 40, 53, 0}) {
        SCOPED_TRACE(version);
        DD_DropMode permitted;
        int dataVersion = -1;
        const QByteArray bytes = DD_QtDragStream::Write({true, false, false}, BitmapPayload(version));
        const std::unique_ptr<DD_DragObjectDescriptor> head = DD_QtDragStream::ReadHead(bytes, permitted, dataVersion);
        // Versions 30 and 31 are replaced by the store's current version when written, whereas 40,
        // 53 and 0 come back as they went in. The reader has to use the version from the head, as
        // the one the payload was made with may no longer describe the bytes.
        EXPECT_EQ(dataVersion, version == 30 || version == 31 ? CPersistentStore::kCurrentFileVersion : version);
        EXPECT_TRUE(permitted.m_copy);
        EXPECT_NE(dynamic_cast<DD_DragLevelDescriptorList*>(head.get()), nullptr);
        // The body is read with the version that ReadHead has just filled in, so the head has to
        // be read first.
        EXPECT_NE(DD_QtDragStream::ReadData(bytes, dataVersion), nullptr);
    }
    // A payload without content gives no bytes at all, not a head with nothing behind it.
    EXPECT_TRUE(DD_QtDragStream::Write({}, DD_DragObject()).isEmpty());
}

// The payload keeps its own share of the bytes: decoding after the drop event's data is gone reads clean.
TEST(DD_QtDragObjectTest, ThePayloadOutlivesTheDropEventsData)
{
    auto data = Mime(DD_QtDragStream::Write({true, false, false}, BitmapPayload()));
    auto native = std::make_unique<DD_QtDragObject>(data.get(), DD_DragObject::kCurrentDataVersion);
    // Frees the MIME data before anything has been decoded; the name is first read through
    // GetDragDataObject below.
    data.reset();
    DD_DragObject payload(native.release(), new DD_DragLevelDescriptorList());
    const auto* levels = dynamic_cast<const DD_DragLevelList*>(payload.GetDragDataObject());
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->GetName(), UT_String("Scans"));

    QMimeData other;
    DD_QtDragObject none(&other, 53);
    // MIME data without the stream's format gives null and no exception.
    EXPECT_EQ(none.ConvertNativeData(), nullptr);
}

} // namespace
