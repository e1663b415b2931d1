#pragma once

#include "app/timeline/toolkit/TL_DragObjectTypes.h"

#include <cstddef>
#include <vector>

class DD_DragObjectType;

// The payload types a timeline window accepts, in order; the types are long-lived and not owned.
class TL_DDDragObjectTypes : public TL_DragObjectTypes
{
public:
    TL_DDDragObjectTypes() = default;
    TL_DDDragObjectTypes(const TL_DDDragObjectTypes&) = default;
    TL_DDDragObjectTypes& operator=(const TL_DDDragObjectTypes&) = default;

    void AddObjectType(const DD_DragObjectType& type) { m_types.push_back(&type); }
    int GetNumberOfObjectTypes() const { return static_cast<int>(m_types.size()); }
    const DD_DragObjectType* GetDragObjectType(int index) const { return m_types[static_cast<size_t>(index)]; }

private:
    std::vector<const DD_DragObjectType*> m_types;
};
