/*
 * Tests how a camera level reads dropped function keys from a drag store. The stream is a run of
 * keys, each behind a marker byte 1, closed by a marker byte 0. A call to ReadNextFunctionPoint
 * takes one item: it returns 0 after inserting a key and -1 at the end marker. Callers resequence
 * the accessor before relying on point numbers.
 */
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/motion/CSpline.h"
#include "document/motion/CSplinePoint.h"
#include "document/motion/SP_FunctionAccessor.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The handles sit one frame to either side at the same value, so a shift of the key can be checked
// on three separate frames.
std::unique_ptr<CSplinePoint> Key(double frame, double value)
{
    auto key = std::make_unique<CSplinePoint>();
    key->SetPoint(frame, value);
    key->GetLeftControlPoint()->SetPoint(frame - 1.0, value);
    key->GetRightControlPoint()->SetPoint(frame + 1.0, value);
    return key;
}

class CameraDroppedKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_camera.reset(AS_CameraLevelObj::BuildLevel(UT_String("Camera"), 2001));
        m_function = m_camera->GetFOVFunctionBox().Get();
        m_accessor.SetFunction(m_function);
    }
    // One dropped key behind its marker, then the end marker.
    void WriteDrop(double frame, double value)
    {
        CPersistentStore& out = m_store.GetStore();
        out << static_cast<unsigned char>(1);
        Key(frame, value)->Store(out);
        out << static_cast<unsigned char>(0);
        m_store.RestartStore();
    }

    // The camera is declared before the accessor and so destroyed after it, because m_function and
    // the accessor borrow the function held in the camera's box.
    std::unique_ptr<AS_CameraLevelObj> m_camera;
    CFunctionBase* m_function = nullptr;
    SP_FunctionAccessor m_accessor;
    DD_DragDataStore m_store;
};

} // namespace

TEST_F(CameraDroppedKeys, DroppedKeyMovesWithItsHandlesIntoTheFunction)
{
    WriteDrop(2.0, 50.0);
    // The third argument shifts the key: 2 + 3 = 5, with the handles going from 1 and 3 to 4 and
    // 6.
    EXPECT_EQ(m_camera->ReadNextFunctionPoint(&m_store, &m_accessor, 3, 4, false), 0);
    m_accessor.Resequence();
    ASSERT_TRUE(m_function->IsKeyPoint(5.0));
    auto* key = dynamic_cast<CSplinePoint*>(m_function->GetConstPointList()[1].get());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetEW(), 5.0);
    EXPECT_EQ(key->GetNS(), 50.0);
    EXPECT_EQ(key->GetLeftControlPoint()->GetEW(), 4.0);
    EXPECT_EQ(key->GetRightControlPoint()->GetEW(), 6.0);
    EXPECT_EQ(key->GetPointNumber(), 1);

    EXPECT_EQ(m_camera->ReadNextFunctionPoint(&m_store, &m_accessor, 3, 4, false), -1);
    EXPECT_EQ(m_function->GetConstPointList().size(), 3u);
}

TEST_F(CameraDroppedKeys, EndOfTheDropClearsTheKeyAfterTheDroppedRangeWhenAsked)
{
    // The dropped range starts at 3 and is 4 long, so the key right after it is on 3 + 4 = 7.
    m_accessor.InsertPoint(Key(7.0, 40.0));
    m_accessor.Resequence();
    // The pass that keeps the key must come first, since the second pass removes it.
    for (bool clearEnd : {false, true}) {
        DD_DragDataStore store;
        store.GetStore() << static_cast<unsigned char>(0);
        store.RestartStore();
        EXPECT_EQ(m_camera->ReadNextFunctionPoint(&store, &m_accessor, 3, 4, clearEnd), -1);
        EXPECT_EQ(m_function->IsKeyPoint(7.0), !clearEnd);
    }
}

TEST_F(CameraDroppedKeys, TruncatedDropThrowsAndLeavesTheFunction)
{
    DD_DragDataStore store;
    // The marker promises a key but the data stops after one float, so reading must fail before
    // anything is inserted and the two default keys remain.
    store.GetStore() << static_cast<unsigned char>(1) << 2.0f;
    store.RestartStore();
    EXPECT_THROW(m_camera->ReadNextFunctionPoint(&store, &m_accessor, 3, 4, false), DB_Exception);
    EXPECT_EQ(m_function->GetConstPointList().size(), 2u);
}
