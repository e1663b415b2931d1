#pragma once

#include "foundation/shared/SmPtr.h"
#include "graphics/canvas/VS_CanvasObjId.h"
#include "graphics/canvas/VS_Shader.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class VS_Canvas;

// The one process-wide store of built drawables, keyed by the id of what they were built from and the scale they were
// built for. Building is costly and playing cheap, so producers look here first and add what they build. Entries of
// scale 0 do not depend on the scale (colour and texture shaders, bitmaps) and stay until their producer removes
// them. Entries built for a scale are a cache proper: once they use more than s_scaledMemoryBudget bytes together,
// the least recently used of them go, so that zooming through many scales does not grow memory without end (a
// producer that misses its entry builds it again). User interface thread only.
class VS_CanvasObjManager
{
public:
    struct Entry
    {
        SmPtr<VS_Shader> m_shader;
        // When the entry was last added or found; the smallest goes first.
        uint64_t m_lastUse = 0;
        // The drawable's UsedMemory when it was last added or found.
        int64_t m_memory = 0;
    };

    // The bytes (as the drawables count them in UsedMemory) that entries built for a scale may hold together.
    static constexpr int64_t s_scaledMemoryBudget = int64_t{64} << 20;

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
    SmPtr<VS_Shader> GetCanvasObj(VS_CanvasObjId id, float scale, float tolerance);
    // Drops every entry of the id, whatever its scale; a drawable is deleted once nothing else refers to it.
    void RemoveCanvasObj(VS_CanvasObjId id);
    void DestroyAllCanvasObj(VS_CanvasObjId id);

    // SetDirty(true) or SetColorDirty(true) on every drawable of the id, or on every drawable.
    void MarkAllCanvasObjAsDirty(VS_CanvasObjId const& id);
    void MarkAllCanvasObjColorsDirty(VS_CanvasObjId const& id);
    void MarkAllCanvasObjAsDirty();
    void MarkAllCanvasObjColorsDirty();
    // Textures let go of and uploaded again, when display settings that affect them change.
    void FlushAllTextures();
    void LoadAllTextures(VS_Canvas* canvas);

    // How many entries the cache holds, over all ids and scales.
    std::size_t GetSize() const { return m_size; }
    // The bytes the entries built for a scale hold, as last measured.
    int64_t GetScaledMemory() const { return m_scaledMemory; }
    // Evicts down to this budget instead of s_scaledMemoryBudget (tests use small budgets).
    void SetScaledMemoryBudget(int64_t budget);

    // Every change of what the entries of an id hold (one added, removed or marked dirty, or its drawable changed by
    // whoever holds it, who notes it with NoteChanged) is logged: who keeps what many ids' drawables drew asks what
    // changed since it last asked instead of looking every id up. ChangesSince adds the ids logged from the cursor
    // on and moves the cursor to the log's end; false when the log no longer reaches back to the cursor or logs a
    // change of every entry since. A cursor of 0 lies before the log's beginning.
    bool ChangesSince(uint64_t& cursor, std::vector<VS_CanvasObjId>& ids) const;
    void NoteChanged(VS_CanvasObjId id) { LogChange(id); }
    // The cursor of the change the log will note next: a change noted at position p is the (p - cursor)-th that
    // ChangesSince answers for that cursor.
    uint64_t LogEnd() const { return m_logStart + m_log.size(); }
    // The log keeps at least this many of its last changes: a nudge of every layer of a large drawing replaces
    // tens of thousands of entries between two frames.
    static constexpr std::size_t s_keptChanges = std::size_t{1} << 16;

private:
    struct Scaled
    {
        float m_scale = 0.0f;
        Entry m_entry;
    };
    // The entries of one id, by scale. A drawing of thousands of layers looks one up for each layer it draws or
    // changes: the ids are hashed, and each holds its few scales side by side.
    using Scales = std::vector<Scaled>;

    // Id 0 stands for every entry.
    void LogChange(VS_CanvasObjId id);
    void Touch(Entry& entry, float scale);
    void Remeasure(Entry& entry, float scale);
    // Evicts the least recently used entries built for a scale, never the one of the id at that scale.
    void EvictOverBudget(VS_CanvasObjId keepId, float keepScale);
    // Drops the id's entry at `index`; the id goes once it holds none.
    void RemoveEntry(std::unordered_map<VS_CanvasObjId, Scales>::iterator scales, std::size_t index);
    template <class Action> void ForEachOfId(VS_CanvasObjId id, Action action);
    template <class Action> void ForEachShader(Action action);

    std::unordered_map<VS_CanvasObjId, Scales> m_entries;
    std::size_t m_size = 0;
    VS_CanvasObjId m_lastId = 0;
    uint64_t m_useClock = 0;
    int64_t m_scaledMemory = 0;
    int64_t m_scaledMemoryBudget = s_scaledMemoryBudget;
    // The change log from the change numbered m_logStart on; the first change is numbered 1.
    std::vector<VS_CanvasObjId> m_log;
    uint64_t m_logStart = 1;
};
