/*
 * Checks that cells copied from a drawing level reach the clipboard in a fixed byte layout, and
 * that pasting them, or damaged forms of them, either works and can be undone or changes nothing.
 * Copy and Paste drive the commands, while ClipboardBytes and SetClipboardBytes read or plant the
 * raw payload. The clipboard is shared by the whole application, so the fixture empties it before
 * and after a test. The damage tests alter a really copied payload, put it back and compare cells
 * and undo count with those noted before the paste.
 */
#include "document/commands/DC_ClipBoardInfo.h"

#include "CellTestSupport.h"
#include "document/commands/DD_DragUtil.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/platform/PL_Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace {

using Bytes = std::vector<unsigned char>;

// Little-endian pieces of a payload, written out by hand.
void Put(Bytes& bytes, std::initializer_list<unsigned char> values)
{
    bytes.insert(bytes.end(), values);
}
void PutI32(Bytes& bytes, std::int32_t value)
{
    // Going through unsigned lets the shifts work on the plain bit pattern of a negative value: -5
    // becomes 0xfffffffb and is written as fb ff ff ff.
    const auto v = static_cast<std::uint32_t>(value);
    Put(bytes, {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v >> 16),
                static_cast<unsigned char>(v >> 24)});
}
void PutU16(Bytes& bytes, unsigned value)
{
    Put(bytes, {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)});
}
void PutId(Bytes& bytes, const UT_Id& id)
{
    const auto v = static_cast<std::uint64_t>(id.Value());
    for (int i = 0; i < 8; ++i)
        Put(bytes, {static_cast<unsigned char>(v >> (8 * i))});
}
// The length counts characters, not bytes, and each character takes two bytes with a zero high
// byte, so this holds for ASCII text only. "2" gives 01 00 00 00 32 00, and an empty string just
// four zero bytes.
void PutText(Bytes& bytes, const char* text)
{
    const std::string ascii(text);
    PutI32(bytes, std::int32_t(ascii.size()));
    for (char c : ascii)
        Put(bytes, {static_cast<unsigned char>(c), 0});
}

// Gives an empty result both when the clipboard holds nothing and when it holds nothing under the
// drawing format's MIME type.
Bytes ClipboardBytes()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    const QByteArray raw =
        data ? data->data(PL_Clipboard::GetMimeType(DC_ClipBoardInfo::GetDopeSheetDrawingClipBoardFormat()))
             : QByteArray();
    return Bytes(raw.begin(), raw.end());
}

void SetClipboardBytes(const Bytes& bytes)
{
    auto* data = new QMimeData;
    data->setData(PL_Clipboard::GetMimeType(DC_ClipBoardInfo::GetDopeSheetDrawingClipBoardFormat()),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

class DC_ClipBoard : public CellCommandTest
{
protected:
    void SetUp() override
    {
        CellCommandTest::SetUp();
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
        CellCommandTest::TearDown();
    }

    void Copy(const AS_CellIterator& cells)
    {
        DC_CopyCommand copy(m_project.get(), true, cells, DD_DropMode::GetClipBoardDefault(), m_scene->GetId());
        EXPECT_EQ(copy.Execute(), nullptr);
    }
    // Pastes at the cells; false when refused; a damaged payload throws.
    bool Paste(AS_CellIterator cells)
    {
        unsigned frames = 0;
        unsigned columns = 0;
        return DC_ClipBoardInfo::PasteFromClipboard(m_project.get(), cells, DD_DropMode::GetClipBoardDefault(), false,
                                                    frames, columns);
    }
};

// Compares the payload whole, so a change in the width, order or value of a field fails here even
// when copy and paste still agree with each other. Frames 2 and 3 hold drawing "2" and an empty
// cell, which covers both a filled and an empty frame.
TEST_F(DC_ClipBoard, CopiedCellsAreLaidOutAsTheFormatSays)
{
    Copy(Select(*m_ink, 2, 3));
    // The properties block comes from the level itself, so the test fixes its place and how its
    // length is written, not its content.
    const std::unique_ptr<DD_DragDataStore> properties(m_ink->CreateLevelProperties());

    Bytes expected{1};                                // marker
    Put(expected, {1, 0, 0});                         // copy, move, link
    PutI32(expected, 2);                              // write mode: overwrite
    PutI32(expected, 1);                              // delete mode: clear
    PutI32(expected, 2);                              // drawing mode: decided per level
    PutI32(expected, 0);                              // template source
    expected.insert(expected.end(), 16, 0);           // template and template version ids
    // These close the drop mode, which takes 46 bytes: 3 flags, four 4-byte numbers, 16 id bytes
    // and 11 options. RunsBeyondTheDropBoundsAreRefused counts on that size.
    Put(expected, {1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0}); // the eleven options
    PutI32(expected, 54);                             // data version
    PutU16(expected, 56);                             // level descriptor list
    PutI32(expected, 1);
    PutU16(expected, 53); // vector level descriptor
    PutI32(expected, 1);  // depth
    PutI32(expected, 2);  // runs: gap 2, length 2
    PutI32(expected, 2);
    PutI32(expected, 2);
    PutI32(expected, 2); // column runs: gap 0, count 1
    PutI32(expected, 0);
    PutI32(expected, 1);
    PutU16(expected, 66); // level list
    PutI32(expected, 1);
    Put(expected, {0});
    PutU16(expected, 62); // level
    Put(expected, {0});
    PutU16(expected, 50); // properties byte store
    PutI32(expected, std::int32_t(properties->GetStoreSize()));
    expected.insert(expected.end(), properties->GetBuffer(), properties->GetBuffer() + properties->GetStoreSize());
    PutI32(expected, 1); // one sequence
    Put(expected, {0});
    PutU16(expected, 52);
    PutI32(expected, 2); // two frames
    Put(expected, {0});
    PutU16(expected, 51);
    Put(expected, {1}); // no drawing content
    PutText(expected, "2");
    PutText(expected, "");
    const AS_DopeSheetDrawingObj* drawing = m_ink->GetDrawing(UT_String("2"));
    PutId(expected, drawing->GetTemplateDrawingId()); // the drawing's ids
    PutId(expected, drawing->GetTemplateId());
    PutId(expected, drawing->GetTemplateVersionId());
    // An empty frame is this one byte, whereas a filled one starts with 0 and goes on with the
    // drawing's names and ids.
    Put(expected, {1}); // the empty cell
    PutText(expected, "Ink");
    PutI32(expected, m_scene->GetId().GetId());
    PutId(expected, m_project->GetSessionId()); // the open project the cells were copied in
    EXPECT_EQ(ClipboardBytes(), expected);
}

TEST_F(DC_ClipBoard, CopyLeavesTheHistoryAndPasteInAnotherSceneIsUndoneThere)
{
    FileEarlierSteps();
    Copy(Select(*m_ink, 0, 2));
    ExpectEarlierStepsKept();

    CDopeSheetObj* other = AddScene("Other");
    AS_DrawingLevelObj* target = AddDrawingLevel(*other, "Target", {"x", "x", "x", "x"});
    m_project->SetCurrentDopeSheet(other->GetId());
    // One target cell is enough: the three copied frames are laid down from frame 1, so x x x x
    // becomes x 1 1 2.
    ASSERT_TRUE(Paste(Select(*target, 1, 1)));
    EXPECT_EQ(Exposed(*target), Names({"x", "1", "1", "2"}));

    // Leaving the pasted scene first makes the undo prove that it switches back to the scene it
    // changes.
    m_project->SetCurrentDopeSheet(m_scene->GetId());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(m_project->GetCurrentDopeSheet(), other);
    EXPECT_EQ(Exposed(*target), Names({"x", "x", "x", "x"}));
    // The drawings the paste made go with it.
    EXPECT_EQ(target->FindDrawing(UT_String("1")), -1);
    EXPECT_EQ(target->GetCommonDrawing()->GetDrawingCount(), 1u);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Exposed(*target), Names({"x", "1", "1", "2"}));
    EXPECT_EQ(target->GetCommonDrawing()->GetDrawingCount(), 3u);
}

TEST_F(DC_ClipBoard, CutClearsTheCellsAndUndoPutsThemBack)
{
    // With eEmptyInPlace the cut cells turn empty and the later ones stay put, so "2" is still at
    // frame 2 instead of moving up to frame 0.
    DD_DropMode clear;
    clear.m_removeMode = DD_DropMode::eEmptyInPlace;
    DC_CutCommand cut(m_project.get(), true, Select(*m_ink, 0, 1), clear, m_scene->GetId());
    ASSERT_TRUE(Run(cut));
    EXPECT_EQ(Exposed(*m_ink), Names({"-", "-", "2", "-", "3"}));
    EXPECT_FALSE(ClipboardBytes().empty());
    ExpectUndoRedo(*m_ink, {"1", "1", "2", "-", "3"}, {"-", "-", "2", "-", "3"});
}

TEST_F(DC_ClipBoard, PasteIntoAColumnOfAnotherKindWarnsAndChangesNothing)
{
    const DopeSheetLevelId id = m_scene->GetNextLevelId();
    m_scene->AddLevel(AS_SoundLevel::BuildLevel(UT_String("Voice"), id));
    Copy(Select(*m_ink, 0, 1));
    FileEarlierSteps();
    UT_RecordingMessageHandler messages;
    UT_MsgHandlerSetter handler(&messages);
    EXPECT_FALSE(Paste(Select(*m_scene->GetLevelPtr(id), 0, 0)));
    ASSERT_EQ(messages.GetMessages().size(), 1u);
    EXPECT_EQ(messages.GetMessages().front().type, UT_MessageHandler::kWarning);
    ExpectEarlierStepsKept();
}

// SetUp has emptied the clipboard, so there is nothing to read. That refusal is quiet, unlike the
// one for a column of another kind, which gives a warning.
TEST_F(DC_ClipBoard, NothingOfTheFormatPastesNothingSilently)
{
    UT_RecordingMessageHandler messages;
    UT_MsgHandlerSetter handler(&messages);
    EXPECT_FALSE(DC_ClipBoardInfo::IsClipboardDataAvailable());
    EXPECT_FALSE(Paste(Select(*m_paint, 0, 0)));
    EXPECT_TRUE(messages.GetMessages().empty());
}

// Bytes from another program: whatever they hold, a paste refuses them or pastes, never crashes, and a refusal
// leaves the scene and the history as they were.
class DC_ClipBoardDamage : public DC_ClipBoard
{
protected:
    // Empty cells at the end are no cells.
    std::vector<UT_String> Shown(const AS_DrawingLevelObj& level)
    {
        std::vector<UT_String> names = Exposed(level);
        // Only the tail is trimmed: A B B - - becomes A B B, while an empty cell between drawings
        // stays. Otherwise a level left longer by an undone paste would count as changed.
        while (!names.empty() && names.back() == UT_String("-"))
            names.pop_back();
        return names;
    }

    // Accepts three outcomes: a false result, a DB_Exception, or a paste that a single undo takes
    // back completely. In all three the shown cells and the undo count must equal those noted
    // beforehand. An exception of another type is not caught and fails the test.
    void ExpectRefusedOrPasted(const Bytes& bytes)
    {
        SetClipboardBytes(bytes);
        const std::vector<UT_String> before = Shown(*m_paint);
        const std::size_t undoCount = History().GetUndoCount();
        UT_RecordingMessageHandler messages;
        UT_MsgHandlerSetter handler(&messages);
        bool pasted = false;
        try {
            pasted = Paste(Select(*m_paint, 0, 0));
        } catch (const DB_Exception&) {
        }
        if (pasted) {
            ASSERT_TRUE(History().Undo());
        }
        EXPECT_EQ(Shown(*m_paint), before);
        EXPECT_EQ(History().GetUndoCount(), undoCount);
    }
};

TEST_F(DC_ClipBoardDamage, TruncatedPayloadsAreRefused)
{
    Copy(Select(*m_ink, 0, 4));
    const Bytes whole = ClipboardBytes();
    // Guards against a copy that put little or nothing on the clipboard, when the loop below would
    // prove next to nothing.
    ASSERT_GT(whole.size(), 60u);
    for (std::size_t length = 1; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        ExpectRefusedOrPasted(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(length)));
    }
}

TEST_F(DC_ClipBoardDamage, CorruptedBytesAreRefusedOrPastedWhole)
{
    Copy(Select(*m_ink, 0, 4));
    const Bytes whole = ClipboardBytes();
    for (std::size_t at = 1; at < whole.size(); ++at) {
        // As the high byte of a little-endian number, 0x7f makes it huge and 0xff makes it
        // negative: a count of 2 turns into 0x7f000002 or 0xff000002. The marker at byte 0 is left
        // intact by the outer loop.
        for (unsigned char value : {0x00, 0x7f, 0xff}) {
            SCOPED_TRACE(testing::Message() << "byte " << at << " = " << int(value));
            Bytes damaged = whole;
            damaged[at] = value;
            ExpectRefusedOrPasted(damaged);
        }
    }
}

TEST_F(DC_ClipBoardDamage, RunsBeyondTheDropBoundsAreRefused)
{
    Copy(Select(*m_ink, 0, 1));
    Bytes bytes = ClipboardBytes();
    // The descriptor's run: marker 1 + drop mode 46 + version 4 + list id 2 + count 4 + entry id 2 + depth 4 +
    // run count 4, then the gap and the length.
    const std::size_t lengthAt = 1 + 46 + 4 + 2 + 4 + 2 + 4 + 4 + 4;
    // One frame over the limit, the largest 32-bit value and a negative one, so both the upper and
    // the lower bound are tried.
    for (std::int32_t length :
         {std::int32_t(DD_DragUtil::kMaxDropFrames + 1), std::int32_t(0x7fffffff), std::int32_t(-5)}) {
        Bytes damaged = bytes;
        // The sum above is 71, so bytes 71 to 74 are replaced, low byte first as in PutI32.
        for (int i = 0; i < 4; ++i)
            damaged[lengthAt + std::size_t(i)] = static_cast<unsigned char>(std::uint32_t(length) >> (8 * i));
        SetClipboardBytes(damaged);
        const std::size_t undoCount = History().GetUndoCount();
        UT_RecordingMessageHandler messages;
        UT_MsgHandlerSetter handler(&messages);
        // No exception is caught here, so these lengths must be turned down with a false result,
        // which is stricter than ExpectRefusedOrPasted.
        EXPECT_FALSE(Paste(Select(*m_paint, 0, 0)));
        EXPECT_EQ(Exposed(*m_paint), Names({"A", "B", "B"}));
        EXPECT_EQ(History().GetUndoCount(), undoCount);
    }
}

TEST_F(DC_ClipBoard, APayloadOfVersionZeroIsReadAtTheStoreVersion)
{
    // The copied cells written again as a payload of data version 0: their objects in the store's own layout.
    Copy(Select(*m_ink, 0, 1));
    DD_DropMode mode;
    std::unique_ptr<DD_DragObject> copied(DC_ClipBoardInfo::GetDragObjectFromClipboard(mode, false));
    ASSERT_NE(copied, nullptr);
    // The data and the descriptor are released from the copied object and handed to a new one
    // whose last argument, 0, is the data version. Putting that one on the clipboard replaces what
    // Copy wrote, so the payload read afterwards is the version 0 one.
    CPersistentObjBase* data = copied->ReleaseDragDataObject();
    const DD_DragObject atZero(data, copied->ReleaseDragObjectDescriptor(), 0);
    ASSERT_TRUE(DC_ClipBoardInfo::SetDragObjectToClipboard(atZero, mode));

    const std::unique_ptr<DD_DragObject> payload(DC_ClipBoardInfo::GetDragObjectFromClipboard(mode, false));
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(payload->GetDataVersion(), CPersistentStore::kCurrentFileVersion);
}

} // namespace
