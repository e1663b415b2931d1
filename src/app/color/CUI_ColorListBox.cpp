/*
 * Shows the colours of one palette as list rows and turns drags and in-place renames into palette
 * edits with undo steps. The items carry no data: the id at the same index in m_colorIds links a
 * row to its colour, so items and ids must be added and removed together. SetPalette attaches the
 * box as an observer and fills the rows; later notices reach OnUpdatePaletteList, which rebuilds
 * them through Reload and then selects a row again. m_editingRow is -1 unless a rename is running,
 * and it is cleared before the editor is hidden.
 */
#include "app/color/CUI_ColorListBox.h"

#include "app/color/ColorListBoxItem.h"
#include "app/views/signalBlocker.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CUI_DragColorCommand.h"
#include "graphics/color/CUI_EditColorCommand.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include <memory>

CUI_ColorListBox::CUI_ColorListBox(QWidget* parent, char const* name) : UI_DragListBox(parent, name), m_paletteId(-1)
{
    setItemDelegate(new ColorListBoxItem(this));
    setUniformItemSizes(true);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &UI_DragListBox::ItemMoved, this, &CUI_ColorListBox::Dropped);
    // Selecting another row commits a rename in progress; with m_editingRow at -1 the slot returns
    // at once.
    connect(this, &QListWidget::itemSelectionChanged, this, &CUI_ColorListBox::OnColorNewName);
    ShowText(true);
}

CUI_ColorListBox::~CUI_ColorListBox()
{
    Detach();
}

void CUI_ColorListBox::Detach()
{
    // The observer must be taken off here, or the list would go on notifying a box that is gone or
    // shows another list.
    if (m_palettes)
        m_palettes->DetachObserver(this);
    m_palettes = nullptr;
}

void CUI_ColorListBox::SetPalette(CM_PaletteList* palettes, CM_ColorId_t const& paletteId)
{
    // The box attaches just on a change of list, so Reload can pass the current list and id back
    // in without registering twice.
    if (palettes != m_palettes) {
        Detach();
        m_palettes = palettes;
        if (m_palettes)
            m_palettes->AttachObserver(this);
    }
    m_paletteId = paletteId;
    UnloadColor();
    if (CM_Palette const* const palette = Palette())
        for (std::size_t i = 0; i < palette->GetColorCount(); ++i)
            Add(palette->GetColor(i));
}

CM_Palette* CUI_ColorListBox::Palette() const
{
    return m_palettes ? m_palettes->GetPalette(m_paletteId) : nullptr;
}

void CUI_ColorListBox::UnloadColor()
{
    // A rename in progress names a row that is going.
    m_editingRow = -1;
    // m_editingRow is already -1, so an editingFinished raised by hiding the editor does not
    // commit the old text.
    if (m_nameEditor)
        m_nameEditor->hide();
    clear();
    m_colorIds.clear();
}

int CUI_ColorListBox::Add(CM_BaseColorObj const* color)
{
    // color must not be null. Its id goes in before the item, so the new row has an id from the
    // start.
    m_colorIds.push_back(color->GetColorID());
    addItem(new QListWidgetItem());
    return count() - 1;
}

void CUI_ColorListBox::RemoveItem(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_colorIds.size())
        return;
    // takeItem gives up ownership of the item, hence the delete. The id at the same index must go
    // too, or the rows below would show the wrong colours.
    delete takeItem(row);
    m_colorIds.erase(m_colorIds.begin() + row);
}

void CUI_ColorListBox::ShowText(bool show)
{
    m_textShown = show;
    setFlow(QListView::TopToBottom);
    // Top-to-bottom flow with wrapping starts a new column at the bottom edge. An invalid QSize
    // turns the fixed grid off for rows with names.
    setWrapping(!show);
    setGridSize(show ? QSize() : QSize(ColorListBoxItem::s_rowHeight, ColorListBoxItem::s_rowHeight));
    setHorizontalScrollBarPolicy(show ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    doItemsLayout();
    viewport()->update();
}

CM_BaseColorObj const* CUI_ColorListBox::ColorOfRow(int row) const
{
    if (!m_palettes || row < 0 || static_cast<std::size_t>(row) >= m_colorIds.size())
        return nullptr;
    CM_PaletteList const& palettes = *m_palettes;
    if (CM_BaseColorObj const* const color = palettes.FindColor(m_colorIds[row]))
        return color;
    return palettes.FindColor(CM_ColorId_t(CM_kNoColorId));
}

CM_BaseColorObj* CUI_ColorListBox::PaletteColorOfRow(int row) const
{
    CM_Palette const* const palette = Palette();
    if (!palette || row < 0 || static_cast<std::size_t>(row) >= m_colorIds.size())
        return nullptr;
    // An index at or past the colour count is taken as "not found".
    std::size_t const index = palette->Find(m_colorIds[row]);
    return index < palette->GetColorCount() ? palette->GetColor(index) : nullptr;
}

int CUI_ColorListBox::RowOfColor(CM_ColorId_t const& colorId) const
{
    for (std::size_t row = 0; row < m_colorIds.size(); ++row)
        if (m_colorIds[row] == colorId)
            return static_cast<int>(row);
    return -1;
}

void CUI_ColorListBox::Reload()
{
    int const horizontal = horizontalScrollBar()->value();
    int const vertical = verticalScrollBar()->value();
    {
        // Clearing and refilling would otherwise emit selection signals. The selection itself is
        // lost, so callers follow up with SelectRow.
        auto const blocked = signalBlocker(this);
        SetPalette(m_palettes, m_paletteId);
    }
    horizontalScrollBar()->setValue(horizontal);
    verticalScrollBar()->setValue(vertical);
}

void CUI_ColorListBox::SelectRow(int row)
{
    // Selecting from code emits no itemSelectionChanged. A row of -1, or one past the end after a
    // removal, is ignored.
    auto const blocked = signalBlocker(this);
    if (row < 0 || row >= count())
        return;
    setCurrentRow(row);
    item(row)->setSelected(true);
}

void CUI_ColorListBox::Dropped(int i_src, int i_dest)
{
    CM_Palette* const palette = Palette();
    int const rows = palette ? static_cast<int>(palette->GetColorCount()) : 0;
    // A drop onto itself or just below itself leaves the colour where it is; a stale drop names rows that are gone.
    if (!palette || i_dest == i_src || i_dest == i_src + 1 || i_src < 0 || i_src >= rows || i_dest < 0 || i_dest > rows)
        return;
    palette->Dropped(static_cast<std::size_t>(i_src), static_cast<std::size_t>(i_dest));
    // i_dest counts rows before the move, and taking out a colour above it shifts it up by one:
    // from 1 to 4 the colour lands on 3, from 4 to 1 it lands on 1.
    int const landed = i_src < i_dest ? i_dest - 1 : i_dest;
    if (m_history)
        m_history->AddUndo(
            new CUI_DragColorCommand(m_palettes, m_paletteId, i_src, landed, m_palettes->GetCurrentSceneId()),
            UT_LoadString(UT_String("IDS_CUI_MOVE_COLOR"), "CUI_Strings"));
    Reload();
    SelectRow(landed);
}

void CUI_ColorListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only the name renames: the swatch part keeps the list's own double click.
    if (m_textShown && event->position().x() > ColorListBoxItem::s_swatchWidth) {
        StartEdit();
        return;
    }
    UI_DragListBox::mouseDoubleClickEvent(event);
}

void CUI_ColorListBox::StartEdit()
{
    // Without a current row this is -1, for which PaletteColorOfRow returns null, so no rename
    // starts.
    m_editingRow = currentRow();
    CM_BaseColorObj const* const color = PaletteColorOfRow(m_editingRow);
    if (!color) {
        m_editingRow = -1;
        return;
    }
    if (!m_nameEditor) {
        m_nameEditor = new QLineEdit(viewport());
        m_nameEditor->setFrame(false);
        // Enter emits returnPressed and then editingFinished; the first commits and the second
        // finds m_editingRow at -1. Losing the focus emits editingFinished alone.
        connect(m_nameEditor, &QLineEdit::returnPressed, this, &CUI_ColorListBox::OnColorNewName);
        connect(m_nameEditor, &QLineEdit::editingFinished, this, &CUI_ColorListBox::OnColorNewName);
    }
    QRect const row = visualItemRect(item(m_editingRow));
    m_nameEditor->setGeometry(QRect(QPoint(row.left() + ColorListBoxItem::s_nameLeft, row.top() + 2),
                                    QPoint(row.left() + viewport()->width() + 1, row.bottom() + 1)));
    m_nameEditor->setText(color->GetName().ToQString());
    m_nameEditor->show();
    m_nameEditor->setFocus();
    m_nameEditor->selectAll();
}

void CUI_ColorListBox::OnColorNewName()
{
    if (m_editingRow == -1)
        return;
    int const row = m_editingRow;
    // Cleared first: hiding the editor takes its focus away, which comes back here with nothing left to do.
    m_editingRow = -1;
    UT_String const name(m_nameEditor->text());
    m_nameEditor->hide();

    // A colour that has left the palette meanwhile is not renamed (nor the built-in colour standing in for it).
    CM_BaseColorObj* const color = PaletteColorOfRow(row);
    if (!color || color->GetName() == name)
        return;
    // The command is built while the colour still has its old name, so this has to stay ahead of
    // SetName.
    if (m_history)
        m_history->AddUndo(std::make_unique<CUI_EditColorCommand>(m_palettes, color, m_palettes->GetCurrentSceneId()),
                           UT_LoadString(UT_String("IDS_CUI_EDIT_COLOR"), "CUI_Strings"));
    color->SetName(name);
    viewport()->update();
}

void CUI_ColorListBox::OnUpdatePaletteList(CM_PaletteListData const& data)
{
    if (data.m_paletteId != m_paletteId)
        return;
    switch (data.m_kind) {
    case CM_PaletteListData::kPaletteRemoving:
    case CM_PaletteListData::kPaletteRemoved:
        UnloadColor();
        return;
    case CM_PaletteListData::kColorMoved:
        Reload();
        SelectRow(data.m_index);
        return;
    default: {
        // The row number is kept, not the colour: with row 2 current, row 2 is selected again, or
        // none if fewer than three rows remain.
        int const current = currentRow();
        Reload();
        SelectRow(current);
        return;
    }
    }
}
