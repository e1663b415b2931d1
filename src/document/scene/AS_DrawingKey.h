#pragma once

#include "document/scene/AS_CommonLevelId.h"
#include "document/scene/AS_LevelIds.h"
#include "foundation/commands/AS_DopeSheetId.h"

class CPersistentStore;

// Names one drawing anywhere in the project: its scene, the shared data of its level and its id there. Commands and
// tools keep it to find a drawing again; every part is none (-1) in a key built empty. Stored as the three ids in
// that order (i32 each).
class AS_DrawingKey
{
public:
    AS_DrawingKey() = default;
    AS_DrawingKey(AS_DopeSheetId scene, AS_CommonLevelId commonLevel, DopeSheetDrawingId drawing)
        : m_scene(scene), m_commonLevel(commonLevel), m_drawing(drawing)
    {
    }

    AS_DopeSheetId GetDopeSheetId() const { return m_scene; }
    AS_CommonLevelId GetCommonLevelId() const { return m_commonLevel; }
    DopeSheetDrawingId GetDrawingId() const { return m_drawing; }

    friend bool operator==(const AS_DrawingKey&, const AS_DrawingKey&) = default;
    friend CPersistentStore& operator<<(CPersistentStore& store, const AS_DrawingKey& key);
    friend CPersistentStore& operator>>(CPersistentStore& store, AS_DrawingKey& key);

private:
    AS_DopeSheetId m_scene;
    AS_CommonLevelId m_commonLevel;
    DopeSheetDrawingId m_drawing = -1;
};
