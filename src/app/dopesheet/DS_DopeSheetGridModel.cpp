/*
 * Keeps the size of a flat table and announces each change of it to the views, while cell contents
 * stay outside the model. The setters clamp the new count, compare it with the old one and insert
 * or remove only at the end, so the remaining row and column numbers keep their meaning.
 * RefreshAll touches no count and only signals that what is drawn has changed.
 */
#include "app/dopesheet/DS_DopeSheetGridModel.h"

#include <algorithm>

DS_DopeSheetGridModel::DS_DopeSheetGridModel(int rows, int columns, QObject* parent)
    : QAbstractTableModel(parent), m_rows(std::max(0, rows)), m_columns(std::max(0, columns))
{
}

int DS_DopeSheetGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DS_DopeSheetGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant DS_DopeSheetGridModel::data(const QModelIndex&, int) const
{
    return {};
}

QVariant DS_DopeSheetGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Vertical)
        return section + 1;
    return {};
}

Qt::ItemFlags DS_DopeSheetGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
}

void DS_DopeSheetGridModel::SetRowCount(int rows)
{
    rows = std::max(0, rows);
    if (rows > m_rows) {
        // Qt wants the inclusive range of new rows announced before the count changes: growing
        // from 10 to 15 announces 10 to 14.
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
}

void DS_DopeSheetGridModel::SetColumnCount(int columns)
{
    columns = std::max(0, columns);
    if (columns > m_columns) {
        beginInsertColumns(QModelIndex(), m_columns, columns - 1);
        m_columns = columns;
        endInsertColumns();
    } else if (columns < m_columns) {
        beginRemoveColumns(QModelIndex(), columns, m_columns - 1);
        m_columns = columns;
        endRemoveColumns();
    }
}

void DS_DopeSheetGridModel::RefreshAll()
{
    // An empty table has no corner cells to name: index(-1, -1) would be invalid.
    if (m_rows > 0 && m_columns > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
    if (m_columns > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}
