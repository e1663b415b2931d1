/*
 * Checks a pen style's defaults, its stored form in old and new file versions, the list that holds
 * pens, and the observable that announces pen changes. Expected bytes are built field by field
 * with PenRecord, then either read through a CPersistentStore or compared with what Store wrote.
 * Before version 52 the smoothing travels inside the name, after a NUL; from 52 on it is a field
 * of its own. Two kinds of comparison matter throughout: pen equality ignores smoothing but sees
 * the colour id, while the list's Find does the opposite.
 */
#include "graphics/context/CPenStyle.h"

#include "../vector/StoreTestSupport.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/context/CPenStyleList.h"
#include "graphics/context/GR_PenStyleObservable.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A pen record as files of the given version hold it; the smoothing field only from version 52 on.
Bytes PenRecord(std::int32_t minimum, std::int32_t maximum, std::int32_t attribute, std::int64_t colorId,
                const std::u16string& name, std::int32_t smoothing, int version)
{
    // The order of the appends is the stored field order. Changing it here without changing Load
    // and Store makes the round trip and version tests fail.
    Bytes bytes = Int32(minimum);
    Append(bytes, Int32(maximum));
    Append(bytes, Int32(attribute));
    Append(bytes, Int64(colorId));
    Append(bytes, Utf16(name));
    if (version >= 52)
        Append(bytes, Int32(smoothing));
    return bytes;
}

// Exceptions from Load pass through to the caller, which the truncation test relies on.
CPenStyle LoadPen(int version, const Bytes& bytes)
{
    CPenStyle pen;
    ReadBytes(version, bytes, [&](CPersistentStore& s) { pen.Load(s); });
    return pen;
}

TEST(CPenStyleTest, DefaultsAndLineStyle)
{
    const CPenStyle pen;
    EXPECT_EQ(pen.GetMinSize(), 3u);
    EXPECT_EQ(pen.GetMaxSize(), 12u);
    EXPECT_EQ(pen.GetName(), UT_String("Pen"));
    EXPECT_EQ(pen.GetAttribute(), 0);
    EXPECT_EQ(pen.GetSmoothing(), 2u);
    // Each newly built pen takes a colour id of its own, so two default pens differ in it.
    EXPECT_NE(pen.GetColorID(), CPenStyle().GetColorID());

    const GR_LineStyle thick = pen.GetLineStyle();
    EXPECT_EQ(thick.GetLineType(), GR_LineStyle::ThickLine);
    EXPECT_EQ(thick.GetThickness(), 12.0f);
    EXPECT_EQ(thick.GetColorID(), pen.GetColorID());

    CPenStyle hair = pen;
    // The line style takes its thickness from the maximum size: 12 gives a thick line, and 0 means
    // a hairline, not an invisible one.
    hair.SetMaxSize(0);
    EXPECT_EQ(hair.GetLineStyle().GetLineType(), GR_LineStyle::HairLine);
    EXPECT_EQ(hair.GetLineStyle().GetThickness(), 0.0f);
}

// The same record is read as versions 51, 52 and 53, so that the two places for the smoothing
// cannot be confused.
TEST(CPenStyleTest, RecordsOfEveryVersionLoad)
{
    struct Case
    {
        const char* name;
        int version;
        std::u16string storedName;
        std::int32_t smoothingField;
        UT_String expectedName;
        std::uint32_t expectedSmoothing;
    };
    // The names with a NUL need an explicit length, since building a string from the literal alone
    // would stop at the NUL. Five units are the three letters, the NUL and the smoothing value 7;
    // with four units nothing follows the NUL, so the default 2 stays.
    const Case cases[] = {
        {"version 51 carries the smoothing after a NUL", 51, std::u16string(u"Ink\0\x07", 5), 0, UT_String("Ink"), 7},
        {"version 51 plain name keeps the default", 51, u"Ink", 0, UT_String("Ink"), 2},
        {"version 51 name ending in a NUL keeps the default", 51, std::u16string(u"Ink\0", 4), 0, UT_String("Ink"), 2},
        {"version 52 field overrides the name", 52, std::u16string(u"Ink\0\x07", 5), 4, UT_String("Ink"), 4},
        {"version 53 plain", 53, u"Brush", 9, UT_String("Brush"), 9},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const CPenStyle pen =
            LoadPen(test.version, PenRecord(1, 30, 5, 77, test.storedName, test.smoothingField, test.version));
        EXPECT_EQ(pen.GetName(), test.expectedName);
        EXPECT_EQ(pen.GetSmoothing(), test.expectedSmoothing);
        EXPECT_EQ(pen.GetMinSize(), 1u);
        EXPECT_EQ(pen.GetMaxSize(), 30u);
        EXPECT_EQ(pen.GetAttribute(), 5);
        EXPECT_EQ(pen.GetColorID(), CM_ColorId_t(77));
    }
}

// Comparing the bytes shows that writing puts nothing behind the name any more, which the round
// trip alone could not tell.
TEST(CPenStyleTest, RoundTripWritesThePlainNameAndTheField)
{
    CPenStyle pen;
    pen.SetMinSize(4);
    pen.SetMaxSize(40);
    pen.SetAttribute(-3);
    pen.SetName(UT_String("Fine"));
    pen.SetSmoothing(6);
    const Bytes bytes = WrittenBytes(53, [&](CPersistentStore& s) { pen.Store(s); });
    EXPECT_EQ(bytes, PenRecord(4, 40, -3, pen.GetColorID().Value(), u"Fine", 6, 53));
    const CPenStyle read = LoadPen(53, bytes);
    EXPECT_EQ(read, pen);
    // Needs its own check, because equality would accept a pen that had lost its smoothing.
    EXPECT_EQ(read.GetSmoothing(), 6u);
}

// Cuts the record at every possible length, from nothing to one byte short, so no field may fall
// back to a default when its bytes run out.
TEST(CPenStyleTest, TruncatedRecordThrows)
{
    const Bytes bytes = PenRecord(1, 2, 3, 4, u"Pen", 5, 53);
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_THROW(LoadPen(53, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length))),
                     DB_Exception)
            << length;
}

// Each copy changes one property of the stored pen, which isolates its effect on the two
// comparisons. Plain copying keeps the colour id, otherwise the first copy could not equal its
// source.
TEST(CPenStyleTest, EqualityIgnoresSmoothingAndFindIgnoresColour)
{
    CPenStyleList list;
    list.AddStyle(2, 8, 3, UT_String("A"), 0);
    CPenStyle& stored = **list.Begin();

    CPenStyle smoother = stored;
    smoother.SetSmoothing(9);
    EXPECT_EQ(smoother, stored);
    EXPECT_EQ(list.Find(smoother), list.End());

    CPenStyle recoloured = stored;
    recoloured.SetColorID(CM_ColorId_t(12345));
    EXPECT_NE(recoloured, stored);
    EXPECT_EQ(list.Find(recoloured), list.Begin());

    CPenStyle renamed = stored;
    // Find tells upper from lower case, unlike CheckNameExist in the list test below.
    renamed.SetName(UT_String("a"));
    EXPECT_EQ(list.Find(renamed), list.End());
}

// The last argument of AddStyle is the position: "second" is inserted at 1 and pushes "third" to
// 2.
TEST(CPenStyleListTest, EditsKeepOrderAndGiveCopiesTheirOwnColour)
{
    CPenStyleList list;
    list.AddStyle(1, 2, 2, UT_String("first"), 0);
    list.AddStyle(3, 4, 2, UT_String("third"), 1);
    list.AddStyle(5, 6, 2, UT_String("second"), 1);
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_EQ(list.At(1)->GetName(), UT_String("second"));

    CPenStyle pen = *list.At(0);
    pen.SetAttribute(7);
    // AddPen does not take the pen over whole: the name is kept, but the stored pen gets a new
    // colour id and an attribute of 0 instead of 7.
    list.AddPen(pen, list.Size());
    EXPECT_EQ(list.At(3)->GetName(), UT_String("first"));
    EXPECT_NE(list.At(3)->GetColorID(), pen.GetColorID());
    EXPECT_EQ(list.At(3)->GetAttribute(), 0);

    list.RenamPen(0, UT_String("renamed"));
    EXPECT_TRUE(list.CheckNameExist(UT_String("RENAMED")));
    // Case is ignored but a trailing space is not. A pen called "first" is still in the list at
    // this point, at position 3.
    EXPECT_FALSE(list.CheckNameExist(UT_String("first ")));
    list.RemovePen(0);
    EXPECT_EQ(list.Size(), 3u);
    EXPECT_EQ(list.At(0)->GetName(), UT_String("second"));

    // Positions outside the list reach nothing.
    list.RemovePen(17);
    list.RenamPen(17, UT_String("x"));
    EXPECT_EQ(list.Size(), 3u);
    EXPECT_EQ(list.At(17), nullptr);
}

TEST(CPenStyleListTest, NewProjectsGetFiveNumberedPens)
{
    CPenStyleList list;
    list.CreateDefaultPenStyles();
    ASSERT_EQ(list.Size(), 5u);
    const unsigned sizes[5][2] = {{5, 20}, {1, 5}, {3, 12}, {10, 10}, {10, 25}};
    for (unsigned i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.At(i)->GetMinSize(), sizes[i][0]);
        EXPECT_EQ(list.At(i)->GetMaxSize(), sizes[i][1]);
        EXPECT_EQ(list.At(i)->GetSmoothing(), 2u);
        EXPECT_EQ(list.At(i)->GetName(), UT_String("Pen ") + UT_String(std::to_string(i + 1).c_str()));
    }
}

// First writes the list as a typed object, so that LoadDynamic can find the class from the stream,
// then reads an untyped version 51 body with Load.
TEST(CPenStyleListTest, TypedRecordRoundTripsPreAndPostSmoothingField)
{
    CPenStyleList list;
    list.AddStyle(1, 9, 5, UT_String("one"), 0);
    list.AddStyle(2, 0, 0, UT_String("two"), 1);
    const Bytes bytes = WrittenBytes(53, [&](CPersistentStore& s) { s.StoreObject(&list); });
    std::unique_ptr<CPersistentObjBase> object;
    // The unique_ptr takes ownership of the object that LoadDynamic creates.
    ReadBytes(53, bytes, [&](CPersistentStore& s) { object.reset(s.LoadDynamic()); });
    auto* read = dynamic_cast<CPenStyleList*>(object.get());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Size(), 2u);
    for (unsigned i = 0; i < 2; ++i) {
        EXPECT_EQ(*read->At(i), *list.At(i));
        EXPECT_EQ(read->At(i)->GetSmoothing(), list.At(i)->GetSmoothing());
    }

    // A list of version 51 carries the smoothing in the names.
    Bytes old = Int32(2);
    Append(old, PenRecord(1, 9, 0, 1, std::u16string(u"one\0\x05", 5), 0, 51));
    Append(old, PenRecord(2, 0, 0, 2, u"two", 0, 51));
    CPenStyleList fromOld;
    ReadBytes(51, old, [&](CPersistentStore& s) { fromOld.Load(s); });
    ASSERT_EQ(fromOld.Size(), 2u);
    EXPECT_EQ(fromOld.At(0)->GetSmoothing(), 5u);
    EXPECT_EQ(fromOld.At(1)->GetSmoothing(), 2u);
    EXPECT_EQ(fromOld.At(1)->GetName(), UT_String("two"));
}

// Loading is all or nothing: even when the first pen was read completely and the second was cut
// off, the list must keep just what it held before. Load therefore may not add pens one by one as
// it reads them.
TEST(CPenStyleListTest, DamagedRecordThrowsAndAddsNothing)
{
    CPenStyleList list;
    list.AddStyle(1, 9, 5, UT_String("one"), 0);
    list.AddStyle(2, 3, 4, UT_String("two"), 1);
    const Bytes bytes = WrittenBytes(53, [&](CPersistentStore& s) { list.Store(s); });
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        CPenStyleList read;
        read.AddStyle(7, 7, 7, UT_String("kept"), 0);
        EXPECT_THROW(ReadBytes(53, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)),
                               [&](CPersistentStore& s) { read.Load(s); }),
                     DB_Exception)
            << length;
        ASSERT_EQ(read.Size(), 1u);
        EXPECT_EQ(read.At(0)->GetName(), UT_String("kept"));
    }
    // The count stands alone with no pens behind it. A negative or huge count must end in
    // DB_Exception, so it may not lead to a large allocation that fails with another exception
    // type.
    for (const std::int32_t count : {-1, 1000000, 0x7FFFFFFF}) {
        CPenStyleList read;
        EXPECT_THROW(ReadBytes(53, Int32(count), [&](CPersistentStore& s) { read.Load(s); }), DB_Exception) << count;
    }
}

class CountingPenObserver : public GR_PenStyleObserverInterface
{
public:
    void OnUpdatePenstyleEditor(const OB_PenStyleUpdateData& data) override
    {
        ++m_calls;
        m_last = data;
        // Reads the global pen during the call, not afterwards, to prove that observers already
        // find the new value when they are told.
        m_seenMaxSize = GR_GlobalPenStyleObservable().GetPenStyle().GetMaxSize();
    }
    int m_calls = 0;
    OB_PenStyleUpdateData m_last;
    uint32_t m_seenMaxSize = 0;
};

// The sender is passed along so that it is left out of its own announcement, while the other
// observer gets the data unchanged.
TEST(GR_PenStyleObservableTest, ObserversButTheSenderSeeTheNewPen)
{
    CountingPenObserver sender;
    CountingPenObserver other;
    GR_PenStyleObservable& observable = GR_GlobalPenStyleObservable();
    observable.AttachObserver(&sender);
    observable.AttachObserver(&other);
    observable.GetPenStyle().SetMaxSize(33);
    OB_PenStyleUpdateData data;
    data.m_updateType = 5;
    data.m_status = OB_PenStyleUpdateData::LastDragStep;
    observable.UpdateAllObserver(&sender, data);
    // The observable is global and outlives the two local observers, so both must be detached
    // before the test ends. Doing it ahead of the checks keeps that true whatever they find.
    observable.DetachObserver(&sender);
    observable.DetachObserver(&other);
    EXPECT_EQ(sender.m_calls, 0);
    EXPECT_EQ(other.m_calls, 1);
    EXPECT_EQ(other.m_last.m_updateType, 5);
    EXPECT_EQ(other.m_last.m_status, OB_PenStyleUpdateData::LastDragStep);
    EXPECT_EQ(other.m_seenMaxSize, 33u);
}

} // namespace
