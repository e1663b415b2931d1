#pragma once

#include "document/scene/AS_ClonableLevel.h"

#include <cstdint>

// A camera a scene is seen through. So far a clonable level with a duration and the resolution the project gives
// every camera; the camera's motion and field of view come with the camera level proper, which replaces this class
// and its stored form.
//
// Stored as a clonable level, then the duration (i32).
class AS_CameraLevelObj : public AS_ClonableLevel
{
public:
    // For the type registry; Load fills it.
    AS_CameraLevelObj();
    AS_CameraLevelObj(DopeSheetLevelId id, AS_CommonLevel* common, std::int32_t duration);
    ~AS_CameraLevelObj() override;

    // A new camera with shared data of its own, numbered by its id; owned by the caller.
    static AS_CameraLevelObj* BuildCamera(const UT_String& name, DopeSheetLevelId id, std::int32_t duration,
                                          unsigned width, unsigned height);

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    void SetResolution(unsigned width, unsigned height);
    unsigned GetWidth() const { return m_width; }
    unsigned GetHeight() const { return m_height; }

    void ClearModifiedFlag(bool flag) override;
    int Range() const override;
    int FirstFrame() const override;
    int LastFrame() const override;
    void Draw(CGraphicOps& ops, int frame) override;

private:
    std::int32_t m_duration = 0;
    unsigned m_width = 0;
    unsigned m_height = 0;
};
