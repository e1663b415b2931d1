#pragma once

#include "foundation/ids/UT_Id.h"

class CPersistentStore;

// How a drop, paste or cell command acts: copy, move or link; how dropped cells are written and how they are taken
// out again; what a dropped cell does to a same-named drawing; which template ids new drawings remember; which parts
// of a peg's motion are carried, and a few options. It heads every stored payload, 46 bytes in every version: the
// three action flags (bytes), write, remove and drawing mode and template source (i32 each), the two template ids
// (8 bytes each), then the eleven option flags from velocity to update colours (bytes).
class DD_DropMode
{
public:
    enum WriteMode
    {
        eInsert = 1,    // later cells of the target move down
        eOverwrite = 2, // cells are replaced in place
        eNoCell = 3,    // no cell is written; only the drawings the cells name are made or given new content
    };
    enum RemoveMode
    {
        eRemoveAndShift = 0,
        eEmptyInPlace = 1,
        eRemoveNothing = 2,
    };

    DD_DropMode();
    explicit DD_DropMode(WriteMode writeMode);
    DD_DropMode(bool copy, bool move, bool link);

    // Every member but the two template ids back to its default.
    void Init();

    // The defaults with copy and overwrite.
    static DD_DropMode GetClipBoardDefault();
    // The defaults with overwrite, auto-extend exposure and keyframe mode.
    static DD_DropMode GetSPDefault();

    bool IsDrop() const { return m_copy || m_move || m_link; }
    // Motion, scaling, rotation and skew; velocity and pivot path are not asked.
    bool IsAllPegFunctions() const { return m_motion && m_scaling && m_rotation && m_skew; }
    bool IsAnyPegFunction() const { return m_motion || m_scaling || m_rotation || m_pivotPath || m_velocity || m_skew; }
    // Stores the ids and sets the template source to 1.
    void SetTemplateSource(const UT_Id& templateId, const UT_Id& templateVersionId);

    // The mode of the command that takes a drop's cells out again: a copy of this mode whose write and remove modes
    // follow from this write mode (insert: no cell and remove with shift; overwrite: overwrite and empty; no cell:
    // insert and remove nothing; other values leave both).
    void ReflectWrite(DD_DropMode& mode) const;
    // A copy of this mode whose remove mode follows from this write mode and whose write mode follows from this
    // remove mode, pairing insert with remove-and-shift, overwrite with empty-in-place, no cell with remove nothing
    // (unknown values give remove-and-shift and insert).
    void Reverse(DD_DropMode& mode) const;

    friend bool operator==(const DD_DropMode&, const DD_DropMode&) = default;

    bool m_copy;
    bool m_move;
    bool m_link;
    int m_writeMode;
    int m_removeMode;
    // 1 gives the dropped content to a same-named drawing, 0 makes a drawing with a fresh name, 2 decides per level.
    int m_drawingMode;
    // 0 none, 1 the frame's drawing id with this mode's template ids, 2 the frame's three ids.
    int m_templateSource;
    UT_Id m_templateId{0};
    UT_Id m_templateVersionId{0};
    bool m_velocity;
    bool m_motion;
    bool m_scaling;
    bool m_rotation;
    bool m_skew;
    bool m_pivotPath;
    bool m_createKeyframe;
    bool m_autoExtendExposure;
    bool m_drawingTiming;
    bool m_keyframeMode;
    bool m_updateColors;
};

CPersistentStore& operator<<(CPersistentStore& store, const DD_DropMode& mode);
CPersistentStore& operator>>(CPersistentStore& store, DD_DropMode& mode);
