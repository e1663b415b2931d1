#pragma once

#include "document/motion/CFunctionBox.h"
#include "document/scene/AS_ClonableLevel.h"
#include "graphics/canvas/VL_View.h"

#include <cstdint>

class SP_Cube;
class SP_FunctionAccessor;

// A camera a scene is seen through: a resolution, an offset from the peg it hangs on, a field of view that may change
// over time and a span of frames in the scene. Its shared data (AS_CommonCameraLevel) holds the name alone.
//
// Stored as a clonable level, then: offsets north-south, east-west, front-back (f64); height, width (f64); constant
// FOV (bool); FOV value (f64); FOV function (typed object); start frame (i32); duration (i32).
class AS_CameraLevelObj : public AS_ClonableLevel
{
public:
    static constexpr double s_minFOV = 10.0;
    static constexpr double s_maxFOV = 150.0;

    // For the type registry; Load fills it.
    AS_CameraLevelObj();
    AS_CameraLevelObj(DopeSheetLevelId id, AS_CommonLevel* common, int duration, int width, int height);
    ~AS_CameraLevelObj() override;

    // A new camera with shared data of its own, numbered by its id; a width or height of 0 takes 640 by 480's.
    // Owned by the caller.
    static AS_CameraLevelObj* BuildCamera(const UT_String& name, DopeSheetLevelId id, int duration, int width,
                                          int height);
    static AS_CameraLevelObj* BuildLevel(const UT_String& name, DopeSheetLevelId id);

    void InitializeCamera(int duration, int width, int height);

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;
    void StoreWithoutCommon(CPersistentStore& store) override;
    void LoadWithoutCommon(CPersistentStore& store) override;
    AS_ClonableLevel* Duplicate(const UT_String& name, DopeSheetLevelId id, bool copyData) override;
    bool IsDuplicatable() const override { return true; }
    AS_ClonableLevel* Clone(const DopeSheetLevelId& id, bool copyData) override;
    bool IsClonable() const override { return false; }

    void SetResolution(unsigned width, unsigned height);
    double GetWidth() const { return m_width; }
    double GetHeight() const { return m_height; }
    void SetWidth(double width) { m_width = width; }
    void SetHeight(double height) { m_height = height; }
    void SetOffset(double northSouth, double eastWest, double frontBack);
    double GetOffsetNS() const { return m_offsetNS; }
    double GetOffsetEW() const { return m_offsetEW; }
    double GetOffsetFB() const { return m_offsetFB; }
    void SetStartFrame(int frame) { m_startFrame = frame; }
    void SetDuration(int duration) { m_duration = duration; }

    bool IsConstantFOV() const { return m_constantFOV; }
    void SetConstantFOV(bool constant) { m_constantFOV = constant; }
    double GetFOVValue() const { return m_fovValue; }
    void SetFOVValue(double value) { m_fovValue = value; }
    CFunctionBox& GetFOVFunctionBox() { return m_fovFunction; }
    // The field of view at a scene frame, in degrees, kept within 10 … 150.
    double GetFOVValueAt(double frame) const;
    double ClipFOV(double value) const;
    // The distance at which the field of view at the frame spans the camera's 800-unit near rectangle.
    double GetFrustumDepth(double frame) const;
    // Grows the cube by the camera as the view draws it at the frame: in the camera view the box from the camera to
    // its near rectangle, taken through the parent pegs' translation and rotation. The side and top views empty the
    // cube (a camera adds nothing to their bounds); other views leave it alone.
    void GetBoundingCube(SP_Cube& cube, double frame, VL_View::ViewType viewType);
    // Reads the next dropped key of the accessor's function: a marker byte, then, when it is 1, the key, which moves
    // by offset frames and goes into the function (result 0). At the end of the keys (any other marker), with
    // clearEnd, the key at offset + length is removed; the result is then -1.
    int ReadNextFunctionPoint(DD_DragDataStore* store, SP_FunctionAccessor* accessor, int offset, int length,
                              bool clearEnd);

    void ClearModifiedFlag(bool flag) override;
    int Range() const override;
    int FirstFrame() const override;
    // The last frame the camera spans.
    int LastFrame() const override;
    void Draw(CGraphicOps& ops, int frame) override;

    DD_DragDataStore* CreateLevelProperties() override;
    void DropProperties(DD_DragDataStore* store, bool apply) override;
    CPersistentObjBase* CreateSequence(long first, long count, DB_RegisterObjList& objects,
                                       const DD_DragMode& mode) override;
    bool DropSequence(long frame, long count, CPersistentObjBase& payload, const DD_DropMode& mode,
                      DD_SharedCellsBankList& banks, DB_RegisterObjList& objects, bool flag) override;

    void PropertyStore(CPersistentStore& store) const;
    void PropertyLoad(CPersistentStore& store);
    void PropertyCopy(AS_CameraLevelObj* source);
    static void LoadFunction(CPersistentStore& store, CFunctionBox& box);

private:
    std::int32_t m_duration = 0;
    std::int32_t m_startFrame = 0;
    double m_offsetNS = 0.0;
    double m_offsetEW = 0.0;
    double m_offsetFB = 0.0;
    double m_height = 0.0;
    double m_width = 0.0;
    CFunctionBox m_fovFunction;
    bool m_constantFOV = true;
    double m_fovValue = 0.0;
};
