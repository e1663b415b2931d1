#pragma once

// What a drag takes from its source: drawing content or names only, all drawings of a drawing level or only the
// exposed ones, and whether a names-only drag keeps the real start offset of pegs.
class DD_DragMode
{
public:
    DD_DragMode() = default;
    explicit DD_DragMode(bool namesOnly) : m_namesOnly(namesOnly) {}
    DD_DragMode(bool namesOnly, bool keepPegOffset) : m_namesOnly(namesOnly), m_keepPegOffset(keepPegOffset) {}

    void SetAllDrawings(bool allDrawings) { m_allDrawings = allDrawings; }

    bool IsNamesOnly() const { return m_namesOnly; }
    bool IsAllDrawings() const { return m_allDrawings; }
    bool IsKeepPegOffset() const { return m_keepPegOffset; }

private:
    bool m_namesOnly = false;
    bool m_allDrawings = false;
    bool m_keepPegOffset = false;
};
