#pragma once

// Qt's headers first: moc reads the standard library's headers through them, with their configuration.
#include "uikit/widgets/UI_DragListBox.h"

#include "graphics/color/CM_ColorId_t.h"
#include "graphics/color/CM_PaletteListObserverInterface.h"

#include <vector>

class CM_BaseColorObj;
class CM_Palette;
class CM_PaletteList;
class QLineEdit;
class UT_UndoRedoManager;

// The swatches of one palette, one row per colour, with or without the colours' names. The user reorders colours
// by dragging rows and renames a colour in place by double-clicking its name; the list files the undo steps of both.
// It follows its palette: any change of it told to the palette list reloads the rows.
class CUI_ColorListBox : public UI_DragListBox, private CM_PaletteListObserverInterface
{
    Q_OBJECT

public:
    CUI_ColorListBox(QWidget* parent, char const* name);
    ~CUI_ColorListBox() override;

    // Shows the palette of that id of the list (none for a null list). The list must outlive the box, or be taken
    // away first with SetPalette(nullptr, ...).
    void SetPalette(CM_PaletteList* palettes, CM_ColorId_t const& paletteId);
    void SetUndoManager(UT_UndoRedoManager* history) { m_history = history; }

    // Removes every row.
    void UnloadColor();
    // Appends a row for the colour; returns its index.
    int Add(CM_BaseColorObj const* color);
    // Removes the row when there is one at that index.
    void RemoveItem(int row);

    // With names: one column of rows as wide as the list. Without: 16 x 16 swatches that wrap into columns fitting
    // the height.
    void ShowText(bool show);
    bool IsTextShown() const { return m_textShown; }

    // The colour a row shows: its id's colour in the document, the built-in colour -1 for an id the document lacks;
    // null past the rows or without a palette list.
    CM_BaseColorObj const* ColorOfRow(int row) const;
    // The colour of a row while its palette still holds it, else null.
    CM_BaseColorObj* PaletteColorOfRow(int row) const;
    // The row that shows the colour of the id, or -1.
    int RowOfColor(CM_ColorId_t const& colorId) const;
    // The in-place name editor, once a rename has started.
    QLineEdit* NameEditor() const { return m_nameEditor; }
    int EditingRow() const { return m_editingRow; }

public slots:
    // The drop of the colour at i_src before the row i_dest (the row count for after the last row).
    void Dropped(int i_src, int i_dest);
    // Commits a rename in progress.
    void OnColorNewName();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void OnUpdatePaletteList(CM_PaletteListData const& data) override;
    CM_Palette* Palette() const;
    void Reload();
    void SelectRow(int row);
    void StartEdit();
    void Detach();

    bool m_textShown = true;
    CM_PaletteList* m_palettes = nullptr;
    CM_ColorId_t m_paletteId;
    UT_UndoRedoManager* m_history = nullptr;
    std::vector<CM_ColorId_t> m_colorIds;
    QLineEdit* m_nameEditor = nullptr;
    int m_editingRow = -1;
};
