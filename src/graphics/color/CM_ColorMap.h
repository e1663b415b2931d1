#pragma once

#include "graphics/color/CM_ColorId_t.h"

#include <cstddef>
#include <map>

class CM_BaseColorObj;

// Every colour of a document by id, so that a drawing, which holds only colour ids, finds its colour in one lookup:
// the built-in colours of the palette list and every colour of every palette of the list. Ordered by the signed
// 64-bit value of the id.
//
// Each id maps to one colour, the first one entered under it. A document may still hold a second object with an id
// that is taken (a loaded or pasted palette colour that repeats a built-in id, say): such an object is kept as a
// stand-in and takes over the id when the mapped object leaves, so that removing one object never drops the entry
// of another that is still alive. The map owns nothing.
class CM_ColorMap
{
public:
    using Map = std::map<CM_ColorId_t, CM_BaseColorObj*>;
    using const_iterator = Map::const_iterator;

    // Enters the colour under its id. True when the colour now answers for that id; false when the id was taken
    // already (the earlier colour keeps answering, this one waits as a stand-in) or the colour was in the map.
    bool AddColor(CM_BaseColorObj* color);
    // Takes this object, and only this object, out of the map: when it answered for its id, the oldest stand-in of
    // that id takes over, or the entry goes. Returns the number of entries of the object erased (0 or 1).
    std::size_t RemoveColor(CM_BaseColorObj const* color);

    // The colour that answers for the id, or null.
    CM_BaseColorObj* Find(CM_ColorId_t const& id) const;
    bool Contains(CM_ColorId_t const& id) const { return m_map.count(id) != 0; }

    // The answering colours, by id.
    std::size_t size() const { return m_map.size(); }
    bool empty() const { return m_map.empty(); }
    const_iterator begin() const { return m_map.begin(); }
    const_iterator end() const { return m_map.end(); }

private:
    bool RemoveStandIn(CM_BaseColorObj const* color, CM_ColorId_t const& id);
    bool RemoveAnywhere(CM_BaseColorObj const* color);
    void RemoveAnswering(Map::iterator entry);

    Map m_map;
    // Further objects of ids that the map holds, in the order they came.
    std::multimap<CM_ColorId_t, CM_BaseColorObj*> m_standIns;
};
