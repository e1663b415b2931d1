#pragma once

#include "foundation/shared/SmPtr.h"
#include "graphics/canvas/VS_CanvasObjId.h"
#include "graphics/canvas/VS_Shader.h"

#include <map>

// The one process-wide store of built drawables, keyed by the id of what they were built from and the scale they were
// built for. Building is costly and playing cheap, so producers look here first and add what they build. Entries of
// scale 0 do not depend on the scale (colour and texture shaders). The cache never evicts by itself: an entry stays
// until its producer removes it. User interface thread only.
class VS_CanvasObjManager
{
public:
    struct Key
    {
        VS_CanvasObjId m_id = 0;
        float m_scale = 0.0f;

        bool operator==(Key const& other) const = default;
        // By id, then by scale.
        bool operator<(Key const& other) const
        {
            return m_id != other.m_id ? m_id < other.m_id : m_scale < other.m_scale;
        }
    };

    VS_CanvasObjManager() = default;
    VS_CanvasObjManager(VS_CanvasObjManager const&) = delete;
    VS_CanvasObjManager& operator=(VS_CanvasObjManager const&) = delete;

    // Made on first use, destroyed at exit.
    static VS_CanvasObjManager* Instance();

    // 1, 2, 3, ... from the start of the run; never 0 and never handed out twice.
    VS_CanvasObjId GetUniqueId();

    // Keeps an owning reference to the drawable under (id, scale). An entry already under that exact key stays, and
    // the result is false. An empty pointer is kept like any other.
    bool AddCanvasObj(VS_CanvasObjId id, SmPtr<VS_Shader> const& shader, float scale);
    // The entry built for exactly this scale, else the one of the id whose scale is nearest within
    // scale / tolerance .. scale * tolerance (the lower scale on a tie), else an empty pointer.
    SmPtr<VS_Shader> GetCanvasObj(VS_CanvasObjId id, float scale, float tolerance) const;
    // Drops every entry of the id, whatever its scale; a drawable is deleted once nothing else refers to it.
    void RemoveCanvasObj(VS_CanvasObjId id);
    void DestroyAllCanvasObj(VS_CanvasObjId id);

    // How many entries the cache holds, over all ids and scales.
    std::size_t GetSize() const { return m_entries.size(); }

private:
    std::map<Key, SmPtr<VS_Shader>> m_entries;
    VS_CanvasObjId m_lastId = 0;
};
