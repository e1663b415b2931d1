#pragma once

#include <QAbstractTableModel>

// The table model behind the exposure-sheet grid. It stores nothing but the row and column counts: every cell is
// painted and edited straight from the scene by the grid's one cell item, so any number of frames costs nothing.
class DS_DopeSheetGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    DS_DopeSheetGridModel(int rows, int columns, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Cells carry no data of their own.
    QVariant data(const QModelIndex& index, int role) const override;
    // Frame rows are numbered from 1; the column header paints its labels from the scene.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void SetRowCount(int rows);
    void SetColumnCount(int columns);
    // The scene changed under the cells in view: every cell and header label is painted again.
    void RefreshAll();

private:
    int m_rows;
    int m_columns;
};
