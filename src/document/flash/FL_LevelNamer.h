#pragma once

#include "foundation/strings/UT_String.h"

#include <map>
#include <set>

class CDopeSheetObj;

// Names new levels of one import as the scene would (a taken name gets a blank and the first free number), without
// the scene's search of every level for every number tried: the scene's names are read once, when the first name is
// asked for, and each proposed name counts on from the number it was given last. From then on the scene must gain no
// levels but those the namer named.
class FL_LevelNamer
{
public:
    explicit FL_LevelNamer(CDopeSheetObj const& scene) : m_scene(scene) {}

    // A name no level of the scene and no name handed out before holds; it counts as taken from now on.
    UT_String Unique(UT_String const& name);

private:
    struct NoCaseLess
    {
        bool operator()(UT_String const& a, UT_String const& b) const { return UT_CompareNoCase(a, b) < 0; }
    };

    void ReadSceneNames();
    bool IsTaken(UT_String const& name) const { return m_taken.contains(name); }
    UT_String Take(UT_String const& name);

    CDopeSheetObj const& m_scene;
    bool m_read = false;
    std::set<UT_String, NoCaseLess> m_taken;
    // For each proposed name, the number to try first the next time.
    std::map<UT_String, unsigned int> m_next;
};
