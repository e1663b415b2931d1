#pragma once

#include "foundation/strings/UT_String.h"

#include <QListWidget>
#include <QListWidgetItem>

class CPenSizeListBox;
class CPenStyle;
class CPenStyleList;
class QLineEdit;
class QPainter;
class QStyleOptionViewItem;
class UT_UndoRedoManager;

// One row of the pen-style list: the pen's picture as two discs, its minimum size, maximum size and smoothing, and
// its name. The row holds no data: it paints the entry at its own row index.
class PenListBoxItem : public QListWidgetItem
{
public:
    static constexpr int s_height = 16;
    static constexpr int s_numberWidth = 25;
    static constexpr int s_nameIndent = 10;

    // Appends itself to the list box when one is given.
    explicit PenListBoxItem(CPenSizeListBox* listBox);

    // A row spans the whole list box and is one fixed height.
    int width(const QListWidget* listBox) const { return listBox ? listBox->width() : 0; }
    int height(const QListWidget*) const { return s_height; }

    // Paints into the item's rectangle of the option; the list box's current and selected states come with it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option) const;

    // The cells of a row: the preview, two row heights wide and 4 pixels in, standing out by half a row above and
    // below; then three number columns and the name, which takes the rest.
    static void GetRect(const QRect& row, QRect& name, QRect& minimum, QRect& maximum, QRect& smoothing,
                        QRect& preview);
    // Where a row's name text starts: indented into its cell.
    static QRect NameTextRect(const QRect& nameCell) { return nameCell.adjusted(s_nameIndent, 0, 0, 0); }
};

// The project's pen styles, one painted row each, in the list's order, with renaming in place: a double click puts
// a line edit over the row's name, and the name typed becomes an undoable rename.
class CPenSizeListBox : public QListWidget
{
    Q_OBJECT

public:
    CPenSizeListBox(QWidget* parent, const char* name);

    // Empties the rows and makes one per entry of the list (none without a list). A rename being typed is dropped:
    // the list it was meant for may be going.
    void SetWorkingDoc(CPenStyleList* list, UT_UndoRedoManager* manager);
    CPenStyleList* GetPenStyleList() const { return m_penStyles; }
    // The entry of a row; null when the row names none.
    CPenStyle* GetPenStyle(int index) const;

    // Keep the rows in step after the list changed.
    void OnAdd(const CPenStyle& style, int index);
    void OnRemove(int index);

    // Puts the rename field over the current row's name.
    void StartEdit();
    // Renames an entry through the undo history (directly without one).
    void Rename(int index, const UT_String& name);
    int GetRenameIndex() const { return m_renameIndex; }

protected slots:
    // Commits the name being typed, once; nothing when no rename is in progress.
    void OnNewName();
    void OnDoubleClickItem(QListWidgetItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CommitRename(int index, const UT_String& name, const char* label);

    CPenStyleList* m_penStyles = nullptr;
    QLineEdit* m_renameEdit = nullptr;
    int m_renameIndex = -1;
    UT_UndoRedoManager* m_undoManager = nullptr;
};
