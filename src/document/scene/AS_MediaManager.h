#pragma once

#include "foundation/commands/AS_DopeSheetId.h"

class CDopeSheetObj;
class CPersistentStore;
class TB_Node;
class UT_Id;

// The project's media: library templates used as nested scenes. So far it holds none; the media objects, their
// scenes and the template nodes come with the media manager proper, which replaces this class.
//
// Stored as the media count (u32) and the media objects; this manager writes a count of 0 and refuses a file that
// holds media, which it could not keep.
class AS_MediaManager
{
public:
    AS_MediaManager() = default;
    AS_MediaManager(const AS_MediaManager&) = delete;
    AS_MediaManager& operator=(const AS_MediaManager&) = delete;

    // The manager of the current project; null when no project is open.
    static AS_MediaManager* GetInstance();

    void Load(CPersistentStore& store);
    void Store(CPersistentStore& store) const;

    // The scene of the media object with the id, loaded when asked; null when no media has the id.
    CDopeSheetObj* GetMediaDopeSheet(AS_DopeSheetId id, bool load);
    // The template node with the id; null when none is known.
    TB_Node* FindTemplateNode(const UT_Id& id) const;
    // Told by the project after a successful save.
    void AfterStoreCompleted();
};
