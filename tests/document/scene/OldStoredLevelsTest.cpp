// Levels in the stored forms of older files, written here by hand byte for byte: they read, and stored again at the
// current version they read back equal.
#include "SceneTestSupport.h"

#include "document/motion/C3DFunction.h"
#include "document/motion/CFunctionBase.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "foundation/persist/DB_TypeIds.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// Writes the parts of a stored form in the store's layout, little-endian.
class StoredFormBytes
{
public:
    // The version has to be set before the first value goes out, because Text chooses its string
    // layout by it.
    explicit StoredFormBytes(int version) : m_store(m_stream, false) { m_store.SetFileVersion(version); }

    // The argument's C++ type decides how many bytes go out, so callers cast each value to the
    // stored width: std::int16_t(0) takes two bytes, a bare 0 would go out as an int, and 0.0f and
    // 0.0 differ in the same way. A wrong width shifts everything read after it.
    template <class T> StoredFormBytes& operator<<(T value)
    {
        m_store << value;
        return *this;
    }
    // Strings: before version 41 a byte count and 8-bit text, from 41 on the count and the UTF-16 units.
    StoredFormBytes& Text(const char* text)
    {
        if (m_store.GetFileVersion() >= 41) {
            m_store << UT_String(text);
            return *this;
        }
        // No terminator is written: "Bob" becomes the count 3 in four bytes, then three
        // characters.
        std::string const bytes = text;
        m_store << static_cast<std::uint32_t>(bytes.size());
        m_store.StoreBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        return *this;
    }
    StoredFormBytes& Point(float x, float y, float z) { return *this << x << y << z; }
    StoredFormBytes& Type(std::uint16_t id) { return *this << id; }
    // A new registered object: the flag, then the typed object that follows.
    StoredFormBytes& NewShared(std::uint16_t id) { return *this << static_cast<std::int16_t>(1) << id; }

    std::vector<unsigned char> Get() const { return BytesOf(m_stream); }

private:
    // Declared before the store that works on it, so it is constructed first and destroyed last.
    DB_MemFile m_stream;
    CPersistentStore m_store;
};

// A linear function of two keys (frame, value), of version 51: no constant-key byte.
void LinearFunction(StoredFormBytes& out, float lastFrame, float first, float last)
{
    // Key count, then frame and value as floats and two 16-bit fields for each key. With (23, 0,
    // 90) the keys are (0, 0) and (23, 90), which is why CheckPeg expects 90 at frame 23.
    out.Type(DB_TypeId<CInterpolation>) << static_cast<std::int32_t>(2);
    out << 0.0f << first << std::int16_t(0) << std::int16_t(0);
    out << lastFrame << last << std::int16_t(0) << std::int16_t(1);
}

// A linear 3D path of two keys, of version 51: no constant-key byte; depth lock and resolution follow the keys.
void WriteLinearPath(StoredFormBytes& out, double lastFrame, C3DPoint first, C3DPoint last)
{
    // Here the point comes first in a key and its frame is a double, unlike the float frames of
    // LinearFunction; lastFrame is a double parameter for that reason.
    out.Type(DB_TypeId<C3DInterpolation>) << static_cast<std::uint32_t>(2);
    out.Point(first.GetX(), first.GetY(), first.GetZ()) << std::int16_t(0) << 0.0 << false << false;
    out.Point(last.GetX(), last.GetY(), last.GetZ()) << std::int16_t(1) << lastFrame << false << false;
    out << false << std::int16_t(4);
}

// A vector drawing level of version 32: strings of 8 bits, the shared data with its own id, the element
// properties before the cells, and drawings whose contents lie in their files.
std::vector<unsigned char> VectorLevel32()
{
    StoredFormBytes out(32);
    // The level's own part comes first: its id and its annotation. The name "Bob" belongs to the
    // shared data written after it.
    out.Type(DB_TypeId<AS_VectorGraphicLevelObj>) << std::int32_t(2001);
    out.Text("walk cycle") << std::int32_t(0);
    out.NewShared(DB_TypeId<AS_CommonVectorDrawingLevel>);
    out.Text("Bob") << std::int32_t(0) << std::int32_t(2001);
    // The 2 counts the drawing records that follow. Each holds the id, the name suffix, the id
    // again and two flags, first locked, then whether a drawing file should exist: 1002 is
    // unlocked with a file, 1003 locked without one.
    out << std::uint32_t(1003) << std::uint32_t(2);
    out << std::int32_t(1002);
    out.Text("1") << std::int32_t(1002) << false << true;
    out << std::int32_t(1003);
    out.Text("2") << std::int32_t(1003) << true << false;
    // Offset, rotation pivot, scale pivot and fourth point, in the order CheckVectorLevel compares
    // them; rotation, the north-south and east-west scales, element type and proportional flag
    // come next.
    out.Point(10, 20, 0).Point(1, 2, 0).Point(3, 4, 0).Point(5, 6, 7) << std::int32_t(0);
    out << 30.0 << 1.5 << 2.0 << std::int32_t(1) << true;
    // Three cells, each a drawing id and an annotation. The id -1 marks the empty cell, so frames
    // 0, 1 and 2 hold 1002, nothing and 1003.
    out << std::uint32_t(3);
    out << std::int32_t(1002);
    out.Text("");
    out << std::int32_t(-1);
    out.Text("");
    out << std::int32_t(1003);
    out.Text("hold");
    return out.Get();
}

// Run on the level read from the old bytes and again on the one read from the new bytes, so it may
// test just what both forms carry. A failed ASSERT leaves this function, not the test that called
// it.
void CheckVectorLevel(const AS_DopeSheetLevelObj& level)
{
    const auto* vector = dynamic_cast<const AS_VectorGraphicLevelObj*>(&level);
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(vector->GetLevelId(), 2001);
    EXPECT_EQ(vector->GetLevelName(), UT_String("Bob"));
    EXPECT_EQ(vector->GetAnnotation(), UT_String("walk cycle"));
    EXPECT_EQ(vector->GetCommonLevelId(), AS_CommonLevelId(2001));
    EXPECT_EQ(vector->GetCellDrawingId(0u), 1002);
    EXPECT_EQ(vector->GetCellDrawingId(1u), -1);
    EXPECT_EQ(vector->GetCellDrawingId(2u), 1003);
    EXPECT_EQ(vector->GetCellAnnotation(2), UT_String("hold"));
    EXPECT_EQ(vector->GetOffset(), C3DPoint(10, 20, 0));
    EXPECT_EQ(vector->GetRotationPivot(), C3DPoint(1, 2, 0));
    EXPECT_EQ(vector->GetScalePivot(), C3DPoint(3, 4, 0));
    EXPECT_EQ(vector->GetFourthPoint(), C3DPoint(5, 6, 7));
    // Exact comparison works because 30, 1.5 and 2 have exact binary forms and are stored as
    // doubles.
    EXPECT_EQ(vector->GetRotation(), 30.0);
    EXPECT_EQ(vector->GetScaleNS(), 1.5);
    EXPECT_EQ(vector->GetScaleEW(), 2.0);
    EXPECT_EQ(vector->GetElementType(), AS_BaseLevelElement::kElementType1);
    EXPECT_TRUE(vector->IsProportionalScaling());
    // Looked up by drawing id, not by frame: the level has just three cells.
    const AS_DopeSheetDrawingObj* second = vector->GetDrawing(DopeSheetDrawingId(1003));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetNameSuffix(), UT_String("2"));
    EXPECT_TRUE(second->IsDrawingLocked());
    EXPECT_FALSE(second->IsDrawingFileShouldExists());
    const AS_DopeSheetDrawingObj* first = vector->GetDrawing(DopeSheetDrawingId(1002));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsDrawingFileShouldExists());
}

// A peg of version 51: no skewing function and no static skewing, functions without constant-key bytes.
std::vector<unsigned char> Peg51()
{
    StoredFormBytes out(51);
    out.Type(DB_TypeId<AS_PegLevelObj>) << std::int32_t(2002);
    out.Text("") << std::int32_t(0);
    out.NewShared(DB_TypeId<AS_CommonPegLevel>);
    out.Text("Pan") << std::int32_t(0) << std::int32_t(2002);
    // The duration in frames. Keys count from 0, so the last key of each function below lies on
    // frame 23.
    out << std::int32_t(24);
    // The four functions share one type id and nothing in the bytes names them, so their order
    // alone says which is which. Swapping two would still load, with the values in the wrong
    // attributes.
    LinearFunction(out, 23, 0, 90);  // rotation
    LinearFunction(out, 23, 1, 2);   // scale north-south
    LinearFunction(out, 23, 1, 1);   // scale east-west
    LinearFunction(out, 23, 0, 100); // velocity
    WriteLinearPath(out, 23, {0, 0, 0}, {100, 50, 0});
    WriteLinearPath(out, 23, {0, 0, 0}, {0, 0, 0});
    out << false << 1.0f << 1.0f << 15.0 << true << false;
    // Start frame 3, then the offsets north-south, east-west and front-back as doubles.
    out << std::int32_t(3) << 1.0 << 2.0 << 3.0 << 0.0 << 0.0 << 0.0 << false << std::int32_t(0) << std::int32_t(1)
        << std::int32_t(0);
    return out.Get();
}

void CheckPeg(const AS_DopeSheetLevelObj& level)
{
    const auto* peg = dynamic_cast<const AS_PegLevelObj*>(&level);
    ASSERT_NE(peg, nullptr);
    EXPECT_EQ(peg->GetLevelName(), UT_String("Pan"));
    const AS_CommonPegLevel::Attributes& motion = peg->GetPegCommon()->GetAttributes();
    EXPECT_EQ(motion.duration, 24);
    ASSERT_NE(motion.skewingAngle.Get(), nullptr) << "a peg without skewing gets a flat one";
    // The flat function made up on loading has to span the peg's 24 frames, as the stored ones do.
    EXPECT_EQ(motion.skewingAngle.Get()->GetDuration(), 24);
    EXPECT_EQ(motion.skewingAngle.Get()->ValueAt(12), 0.0);
    EXPECT_EQ(motion.staticSkewing, 0.0);
    EXPECT_EQ(motion.staticRotation, 15.0);
    EXPECT_TRUE(motion.proportionalScaling);
    ASSERT_NE(motion.rotationAngle.Get(), nullptr);
    // Interpolated values are compared with a few units of rounding tolerance, stored ones
    // exactly.
    EXPECT_DOUBLE_EQ(motion.rotationAngle.Get()->ValueAt(23), 90.0);
    ASSERT_NE(motion.scaleNS.Get(), nullptr);
    EXPECT_DOUBLE_EQ(motion.scaleNS.Get()->ValueAt(23), 2.0);
    ASSERT_NE(motion.motionPath.Get(), nullptr);
    EXPECT_EQ(motion.motionPath.Get()->ValueAt(23), C3DPoint(100, 50, 0));
    const AS_PegLevelObj::Attributes& placement = peg->GetAttributes();
    EXPECT_EQ(placement.startFrame, 3);
    EXPECT_EQ(placement.offsetNS, 1.0);
    EXPECT_EQ(placement.offsetEW, 2.0);
    EXPECT_EQ(placement.offsetFB, 3.0);
}

std::unique_ptr<AS_DopeSheetLevelObj> Read(const std::vector<unsigned char>& bytes, int version)
{
    std::unique_ptr<DB_MemFile> stream = StreamOf(bytes);
    CPersistentStore reader(*stream, false);
    // The bytes carry no version of their own here, so the reader must be told the one they were
    // written in.
    reader.SetFileVersion(version);
    std::unique_ptr<CPersistentObjBase> object(reader.LoadDynamic());
    // Catches a loader that stops early: the values could all match while a trailing field stays
    // unread.
    EXPECT_EQ(stream->GetBytesLeft(), 0u);
    // Ownership passes on only if the cast succeeds. Otherwise object still deletes what was
    // loaded, and the caller gets null, which the test asserts against.
    auto* level = dynamic_cast<AS_DopeSheetLevelObj*>(object.get());
    if (level)
        object.release();
    return std::unique_ptr<AS_DopeSheetLevelObj>(level);
}

std::vector<unsigned char> WrittenNow(const AS_DopeSheetLevelObj& level)
{
    DB_MemFile stream;
    // No version is set, so the store's default applies; the test reads these bytes back as
    // kCurrentFileVersion. StoreObject is the counterpart of the LoadDynamic call in Read.
    CPersistentStore writer(stream, false);
    writer.StoreObject(&level);
    return BytesOf(stream);
}

TEST(OldStoredLevels, ReadAndStoredAgainAtTheCurrentVersionTheyReadBackEqual)
{
    struct Case
    {
        const char* name;
        int version;
        std::function<std::vector<unsigned char>()> bytes;
        std::function<void(const AS_DopeSheetLevelObj&)> check;
    } const cases[] = {
        {"vector drawing level of version 32", 32, VectorLevel32, CheckVectorLevel},
        {"peg of version 51 without skewing", 51, Peg51, CheckPeg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AS_DopeSheetLevelObj> old = Read(c.bytes(), c.version);
        ASSERT_NE(old, nullptr);
        c.check(*old);
        std::vector<unsigned char> const now = WrittenNow(*old);
        std::unique_ptr<AS_DopeSheetLevelObj> current = Read(now, CPersistentStore::kCurrentFileVersion);
        ASSERT_NE(current, nullptr);
        c.check(*current);
        // Comparing the bytes of a second storing also covers fields the check functions don't
        // look at.
        EXPECT_EQ(WrittenNow(*current), now);
    }
}

TEST(OldStoredLevels, EveryTruncationOfAnOldFormIsAReadError)
{
    for (auto [bytes, version] : {std::pair{VectorLevel32(), 32}, std::pair{Peg51(), 51}}) {
        // Stops one byte short of the full length, which would load. Length 0 is the empty stream,
        // and the longest cut lacks just the final byte of the last field.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            std::unique_ptr<DB_MemFile> cut =
                StreamOf(std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(length)));
            CPersistentStore reader(*cut, false);
            reader.SetFileVersion(version);
            // The unique_ptr frees the object should a load succeed where it must not. The message
            // gives form and length, such as "32: 17".
            EXPECT_ANY_THROW(std::unique_ptr<CPersistentObjBase>(reader.LoadDynamic())) << version << ": " << length;
        }
    }
}

} // namespace
