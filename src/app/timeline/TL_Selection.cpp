/*
 * Keeps the selected rows and their cell ranges in two parallel vectors, whose entries are added,
 * removed and reordered together so that index i means the same row in both. AddLayer refuses a
 * layer already present, so Find has at most one match. GetFirstLayer, GetNextLayer, GotoLayer and
 * GetCells share one iteration position, and a walk over the rows begins with GetFirstLayer.
 */
#include "app/timeline/TL_Selection.h"

#include <algorithm>
#include <climits>
#include <numeric>

TL_Selection::TL_Selection(int layer)
{
    AddLayer(layer);
}

TL_Selection::TL_Selection(int layer, const TL_CellsSelection& cells)
{
    AddLayer(layer, cells);
}

TL_Selection::TL_Selection(const TL_Selection& other)
    : m_layers(other.m_layers), m_cells(other.m_cells), m_currentLayer(other.m_currentLayer)
{
}

TL_Selection& TL_Selection::operator=(const TL_Selection& other)
{
    m_layers = other.m_layers;
    m_cells = other.m_cells;
    m_currentLayer = other.m_currentLayer;
    m_cursor = 0;
    return *this;
}

int TL_Selection::GetFirstLayer()
{
    m_cursor = 0;
    return m_layers.empty() ? -1 : m_layers.front();
}

// The position stops one past the last entry, so further calls keep returning −1.
int TL_Selection::GetNextLayer()
{
    if (m_cursor < GetNumberOfLayers())
        ++m_cursor;
    return m_cursor < GetNumberOfLayers() ? m_layers[static_cast<size_t>(m_cursor)] : -1;
}

TL_CellsSelection TL_Selection::GetCells() const
{
    return m_cursor < GetNumberOfLayers() ? m_cells[static_cast<size_t>(m_cursor)] : TL_CellsSelection();
}

bool TL_Selection::GotoLayer(int layer)
{
    const int i = Find(layer);
    if (i < 0)
        return false;
    m_cursor = i;
    return true;
}

// An included row without cells counts as selected at every frame. With start 3 and 2 cells,
// frames 3 and 4 are in and 5 is out.
bool TL_Selection::IsCellIncluded(int layer, int frame) const
{
    const int i = Find(layer);
    if (i < 0)
        return false;
    const TL_CellsSelection& cells = m_cells[static_cast<size_t>(i)];
    return !cells.IsCell() || cells.IsCellIncluded(frame);
}

void TL_Selection::AddLayer(int layer)
{
    AddLayer(layer, TL_CellsSelection());
}

void TL_Selection::AddLayer(int layer, const TL_CellsSelection& cells)
{
    if (IsLayerIncluded(layer))
        return;
    m_layers.push_back(layer);
    m_cells.push_back(cells);
}

void TL_Selection::RemoveLayer(int layer)
{
    const int i = Find(layer);
    if (i < 0)
        return;
    m_layers.erase(m_layers.begin() + i);
    m_cells.erase(m_cells.begin() + i);
    // Keeps the position on the same layer when an earlier entry goes: in 4, 7, 9 with the
    // position at 2, removing 4 moves it to 1, which is still 9.
    if (m_cursor > i)
        --m_cursor;
}

// Sorts indices rather than the layers, so that one order rebuilds both vectors: layers 5, 2 give
// the order 1, 0. The iteration position keeps its number and may then stand on another layer, so
// a walk has to be restarted.
void TL_Selection::AscendOrder()
{
    std::vector<size_t> order(m_layers.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return m_layers[a] < m_layers[b]; });
    std::vector<int> layers;
    std::vector<TL_CellsSelection> cells;
    for (size_t i : order) {
        layers.push_back(m_layers[i]);
        cells.push_back(m_cells[i]);
    }
    m_layers = std::move(layers);
    m_cells = std::move(cells);
}

int TL_Selection::GetMinLayer() const
{
    return m_layers.empty() ? INT_MAX : *std::min_element(m_layers.begin(), m_layers.end());
}

int TL_Selection::GetMaxLayer() const
{
    return m_layers.empty() ? INT_MIN : *std::max_element(m_layers.begin(), m_layers.end());
}

bool TL_Selection::HasCellSelected() const
{
    return std::any_of(m_cells.begin(), m_cells.end(), [](const TL_CellsSelection& c) { return c.IsCell(); });
}

void TL_Selection::ClearCellsSelected()
{
    std::fill(m_cells.begin(), m_cells.end(), TL_CellsSelection());
}

int TL_Selection::Find(int layer) const
{
    const auto it = std::find(m_layers.begin(), m_layers.end(), layer);
    return it == m_layers.end() ? -1 : static_cast<int>(it - m_layers.begin());
}
