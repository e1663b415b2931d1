#pragma once

#include <cstddef>
#include <vector>

// A range of cells in one track. No cells means the whole row.
class TL_CellsSelection
{
public:
    TL_CellsSelection() = default;
    TL_CellsSelection(int startCell, int numberOfCells) : m_startCell(startCell), m_numberOfCells(numberOfCells) {}
    TL_CellsSelection(const TL_CellsSelection&) = default;
    TL_CellsSelection& operator=(const TL_CellsSelection&) = default;
    virtual ~TL_CellsSelection() = default;

    bool IsCell() const { return m_numberOfCells > 0; }
    int GetStartCell() const { return m_startCell; }
    int GetNumberOfCells() const { return m_numberOfCells; }
    int GetRangeDuration() const { return m_numberOfCells; }
    bool IsCellIncluded(int frame) const { return frame >= m_startCell && frame < m_startCell + m_numberOfCells; }
    // One range per track: the first is the start cell (−1 without cells), there is never a next one.
    int GetFirstRange() const { return IsCell() ? m_startCell : -1; }
    int GetNextRange() const { return -1; }

    bool operator==(const TL_CellsSelection& other) const
    {
        return m_startCell == other.m_startCell && m_numberOfCells == other.m_numberOfCells;
    }

private:
    int m_startCell = 0;
    int m_numberOfCells = 0;
};

// The selected rows (display indices) in the order they were added, each with its cell range, and the current row.
class TL_Selection
{
public:
    TL_Selection() = default;
    explicit TL_Selection(int layer);
    TL_Selection(int layer, const TL_CellsSelection& cells);
    // Copies leave the iteration at the start.
    TL_Selection(const TL_Selection& other);
    TL_Selection& operator=(const TL_Selection& other);
    virtual ~TL_Selection() = default;

    // −1 when empty (or past the end for GetNextLayer).
    int GetFirstLayer();
    int GetNextLayer();
    // The range of the layer at the iteration's position; an empty range past the end.
    TL_CellsSelection GetCells() const;
    bool GotoLayer(int layer);

    int GetNumberOfLayers() const { return static_cast<int>(m_layers.size()); }
    int GetLayerIndex(int i) const { return m_layers[static_cast<std::size_t>(i)]; }
    // The range of the i-th entry.
    const TL_CellsSelection& GetCellsAt(int i) const { return m_cells[static_cast<std::size_t>(i)]; }
    bool IsLayerIncluded(int layer) const { return Find(layer) >= 0; }
    bool IsCellIncluded(int layer, int frame) const;
    // A layer already included keeps its entry and its range.
    void AddLayer(int layer);
    void AddLayer(int layer, const TL_CellsSelection& cells);
    void RemoveLayer(int layer);
    // Stable: equal indices keep their order; each range moves with its layer.
    void AscendOrder();
    int GetCurrentSelectedLayer() const { return m_currentLayer; }
    void SetCurrentSelectedLayer(int layer) { m_currentLayer = layer; }
    // The largest int when empty.
    int GetMinLayer() const;
    // The smallest int when empty.
    int GetMaxLayer() const;
    bool HasCellSelected() const;
    // Whole rows stay selected.
    void ClearCellsSelected();

private:
    int Find(int layer) const;

    std::vector<int> m_layers;
    std::vector<TL_CellsSelection> m_cells;
    int m_currentLayer = -1;
    int m_cursor = 0;
};
