/*
 * Keeps a camera level's offset, resolution, field of view and frame range, and derives its view
 * volume from them. InitializeCamera gives both constructors their starting values; PropertyStore,
 * PropertyLoad and PropertyCopy then carry the same ten properties, so a new one belongs in all of
 * these. GetFOVValueAt chooses between the constant and the animated field of view, and the
 * frustum depth and bounding cube build on its result. The field of view function counts frames
 * from the level's first frame, not from the start of the scene.
 */
#include "document/scene/AS_CameraLevelObj.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/motion/CSpline.h"
#include "document/motion/SP_Cube.h"
#include "document/motion/SP_FunctionAccessor.h"
#include "document/motion/SP_Utils.h"
#include "document/motion/SceneKeyPreferences.h"
#include "document/scene/AS_CommonCameraLevel.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_StartOffsetDrag.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/units/UT_Coordinate.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr int kDefaultDuration = 10;
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
constexpr double kDefaultFOV = 30.0;
constexpr double kDefaultDistanceInFields = 12.0;
// Half the width of the near rectangle of every camera's frustum, in world units.
constexpr double kNearHalfWidth = 400.0;

// Twelve front-back fields away, in world units.
double DefaultDistance()
{
    UT_Coordinate distance;
    distance.SetValue(kDefaultDistanceInFields, UT_Coordinate::eFieldsFrontBack);
    return distance.GetValue(UT_Coordinate::eWorldUnits);
}

} // namespace

AS_CameraLevelObj::AS_CameraLevelObj() : AS_ClonableLevel(kCameraLevelType, kNoLevelId, nullptr)
{
    InitializeCamera(kDefaultDuration, kDefaultWidth, kDefaultHeight);
}

AS_CameraLevelObj::AS_CameraLevelObj(DopeSheetLevelId id, AS_CommonLevel* common, int duration, int width, int height)
    : AS_ClonableLevel(kCameraLevelType, id, common)
{
    InitializeCamera(duration, width, height);
}

AS_CameraLevelObj::~AS_CameraLevelObj() = default;

AS_CameraLevelObj* AS_CameraLevelObj::BuildCamera(const UT_String& name, DopeSheetLevelId id, int duration, int width,
                                                  int height)
{
    auto* common = new AS_CommonCameraLevel(name);
    common->SetId(AS_CommonLevelId(id));
    return new AS_CameraLevelObj(id, common, duration, width, height);
}

AS_CameraLevelObj* AS_CameraLevelObj::BuildLevel(const UT_String& name, DopeSheetLevelId id)
{
    // The zeros make InitializeCamera choose the default resolution.
    return BuildCamera(name, id, kDefaultDuration, 0, 0);
}

void AS_CameraLevelObj::InitializeCamera(int duration, int width, int height)
{
    m_duration = duration;
    m_startFrame = 0;
    m_offsetNS = 0;
    m_offsetEW = 0;
    m_offsetFB = DefaultDistance();
    // Zero selects the default for that side alone: width 0 with height 720 gives 640 by 720.
    m_height = height == 0 ? kDefaultHeight : height;
    m_width = width == 0 ? kDefaultWidth : width;
    // The last frame is inclusive, so the default duration of 10 gives a function from frame 0 to
    // frame 9.
    auto const last = static_cast<short>(m_startFrame + duration - 1);
    m_fovFunction.Set(std::make_unique<CSpline>(static_cast<short>(m_startFrame), kDefaultFOV, last, kDefaultFOV,
                                                SceneKeyPreferences::UseLinearSpline()));
    // The flat function above exists from the start, but GetFOVValueAt uses the constant for as
    // long as this flag is set.
    m_constantFOV = true;
    m_fovValue = kDefaultFOV;
}

void AS_CameraLevelObj::SetResolution(unsigned width, unsigned height)
{
    m_width = width;
    m_height = height;
}

void AS_CameraLevelObj::SetOffset(double northSouth, double eastWest, double frontBack)
{
    m_offsetNS = northSouth;
    m_offsetEW = eastWest;
    m_offsetFB = frontBack;
}

// Limits are applied when a value is read; the stored constant and the function's keys are not
// changed.
double AS_CameraLevelObj::ClipFOV(double value) const
{
    return std::clamp(value, s_minFOV, s_maxFOV);
}

double AS_CameraLevelObj::GetFOVValueAt(double frame) const
{
    // An animated camera that has no function falls back to the constant value.
    if (m_constantFOV || !m_fovFunction.Get())
        return ClipFOV(m_fovValue);
    // With a first frame of 5, scene frame 7 reads the function at 2.
    return ClipFOV(m_fovFunction.Get()->ValueAt(frame - FirstFrame()));
}

double AS_CameraLevelObj::GetFrustumDepth(double frame) const
{
    // Half the near width divided by the tangent of half the angle, in radians, is the distance at
    // which the angle spans that width: 30 degrees gives 400 / tan(15°), about 1493 units.
    return kNearHalfWidth / std::tan(GetFOVValueAt(frame) * 0.5 * std::numbers::pi / 180.0);
}

// Only the camera view gets a box. Side and top views reset the cube, and any other view type
// leaves the caller's cube untouched.
void AS_CameraLevelObj::GetBoundingCube(SP_Cube& cube, double frame, VL_View::ViewType viewType)
{
    if (viewType == VL_View::SideView || viewType == VL_View::TopView) {
        cube.Reset();
        return;
    }
    if (viewType != VL_View::CameraView)
        return;
    const auto x = static_cast<float>(m_offsetEW);
    const auto y = static_cast<float>(m_offsetNS);
    const auto z = static_cast<float>(m_offsetFB);
    // The width is fixed and the height follows the aspect ratio: a resolution of 1000 by 500 has
    // ratio 2 and gives a half height of 200.
    const auto halfHeight = static_cast<float>(kNearHalfWidth / (m_width / m_height));
    const auto nearHalfWidth = static_cast<float>(kNearHalfWidth);
    // The box reaches from the offset's depth back by the frustum depth, so a narrower field of
    // view makes it deeper.
    cube.SetFromCorners(VS_Vector(x + nearHalfWidth, y + halfHeight, z),
                        VS_Vector(x - nearHalfWidth, y - halfHeight, z - static_cast<float>(GetFrustumDepth(frame))));
    // So far the box reflects only the camera's own offset; the parents' translation and rotation
    // are applied on top.
    VS_Matrix parents;
    SP_Utils::GetParentMatrix(nullptr, static_cast<int>(frame), GetLevelId(), SP_Utils::eTranslationRotation, parents,
                              -1);
    cube.TransformCube(parents);
}

// Reads one entry of a point list: 0 means a point was inserted and another entry may follow, -1
// means the list has ended.
int AS_CameraLevelObj::ReadNextFunctionPoint(DD_DragDataStore* store, SP_FunctionAccessor* accessor, int offset,
                                             int length, bool clearEnd)
{
    CPersistentStore& in = store->GetStore();
    std::uint8_t marker = 0;
    in >> marker;
    CFunctionBase* function = accessor->GetFunction();
    // A marker of 1 announces a point; any other value ends the list, with no point data read
    // after it.
    if (marker == 1) {
        std::unique_ptr<CFunctionPoint> point = function->MakeNewPointObject();
        point->Load(in);
        // Handles travel with their key.
        point->Offset(offset, 0.0, 1.0);
        accessor->InsertPoint(std::move(point));
        return 0;
    }
    // The key checked here lies on the first frame after the dropped range: offset 10 and length 5
    // cover frames 10 to 14, and a key at 15 is cleared.
    if (clearEnd && function->IsKeyPoint(offset + length))
        function->ClearKeyPoint(offset + length);
    return -1;
}

void AS_CameraLevelObj::ClearModifiedFlag(bool) {}

int AS_CameraLevelObj::Range() const
{
    return m_duration;
}

int AS_CameraLevelObj::FirstFrame() const
{
    return m_startFrame;
}

int AS_CameraLevelObj::LastFrame() const
{
    // Inclusive: start 4 and duration 10 end at 13. A duration of 0 gives the frame before the
    // start.
    return m_startFrame + m_duration - 1;
}

void AS_CameraLevelObj::Draw(CGraphicOps&, int) {}

void AS_CameraLevelObj::Load(CPersistentStore& store)
{
    AS_ClonableLevel::Load(store);
    PropertyLoad(store);
}

void AS_CameraLevelObj::Store(CPersistentStore& store) const
{
    AS_ClonableLevel::Store(store);
    PropertyStore(store);
}

// Differs from Store only in the base part, so data written here has to be read with
// LoadWithoutCommon.
void AS_CameraLevelObj::StoreWithoutCommon(CPersistentStore& store)
{
    AS_ClonableLevel::StoreWithoutCommon(store);
    PropertyStore(store);
}

void AS_CameraLevelObj::LoadWithoutCommon(CPersistentStore& store)
{
    AS_ClonableLevel::LoadWithoutCommon(store);
    PropertyLoad(store);
}

void AS_CameraLevelObj::PropertyStore(CPersistentStore& store) const
{
    store << m_offsetNS << m_offsetEW << m_offsetFB << m_height << m_width << m_constantFOV << m_fovValue;
    store.StoreObject(m_fovFunction.Get());
    store << m_startFrame << m_duration;
}

// Must follow PropertyStore field by field; height comes before width, and the function lies
// between the constant value and the start frame.
void AS_CameraLevelObj::PropertyLoad(CPersistentStore& store)
{
    store >> m_offsetNS >> m_offsetEW >> m_offsetFB >> m_height >> m_width >> m_constantFOV >> m_fovValue;
    LoadFunction(store, m_fovFunction);
    store >> m_startFrame >> m_duration;
}

void AS_CameraLevelObj::LoadFunction(CPersistentStore& store, CFunctionBox& box)
{
    // Uses the peg level's loader, so a change to that loader affects cameras too.
    AS_CommonPegLevel::LoadFunction(store, box);
}

void AS_CameraLevelObj::PropertyCopy(AS_CameraLevelObj* source)
{
    m_offsetNS = source->m_offsetNS;
    m_offsetEW = source->m_offsetEW;
    m_offsetFB = source->m_offsetFB;
    m_height = source->m_height;
    m_width = source->m_width;
    m_constantFOV = source->m_constantFOV;
    m_fovValue = source->m_fovValue;
    // The box owns its function, so the copy gets a duplicate and later edits to one camera leave
    // the other alone. A source without a function empties the box.
    m_fovFunction.Set(source->m_fovFunction.Get() ? source->m_fovFunction.Get()->Duplicate(true) : nullptr);
    m_startFrame = source->m_startFrame;
    m_duration = source->m_duration;
}

// The cells flag is not used: the properties are copied either way, replacing the starting values
// that BuildCamera set.
AS_ClonableLevel* AS_CameraLevelObj::Duplicate(const UT_String& name, DopeSheetLevelId id, bool)
{
    AS_CameraLevelObj* copy = BuildCamera(name, id, m_duration, static_cast<int>(m_width), static_cast<int>(m_height));
    copy->PropertyCopy(this);
    return copy;
}

AS_ClonableLevel* AS_CameraLevelObj::Clone(const DopeSheetLevelId& id, bool copyData)
{
    auto* clone =
        new AS_CameraLevelObj(id, GetCommon(), m_duration, static_cast<int>(m_width), static_cast<int>(m_height));
    CloneCore(clone);
    // Without copyData the clone still has this camera's duration and size, but the default offset
    // and field of view and a start frame of 0.
    if (copyData)
        clone->PropertyCopy(this);
    return clone;
}

DD_DragDataStore* AS_CameraLevelObj::CreateLevelProperties()
{
    auto* store = new DD_DragDataStore();
    // The level's own drag properties go in first because DropProperties reads them in that order.
    CreateDragProperties(store);
    PropertyStore(store->GetStore());
    return store;
}

// Applies the camera properties whatever the flag says. The base call has to come first, as its
// data precedes the camera's in the store.
void AS_CameraLevelObj::DropProperties(DD_DragDataStore* store, bool)
{
    if (!store)
        return;
    AS_DopeSheetLevelObj::DropProperties(store, false);
    PropertyLoad(store->GetStore());
}

// The payload is made from the start frame, the first dragged frame and the mode; the dragged
// length and the object list play no part.
CPersistentObjBase* AS_CameraLevelObj::CreateSequence(long first, long, DB_RegisterObjList&, const DD_DragMode& mode)
{
    return AS_StartOffsetDrag::CreateSequence(m_startFrame, first, mode);
}

// Only the start frame moves. Duration and keys stay as they are, and the field of view animation
// shifts along because it is counted from the first frame.
bool AS_CameraLevelObj::DropSequence(long frame, long, CPersistentObjBase& payload, const DD_DropMode&,
                                     DD_SharedCellsBankList&, DB_RegisterObjList&, bool)
{
    m_startFrame = AS_StartOffsetDrag::DroppedStart(m_startFrame, frame, payload);
    return true;
}
