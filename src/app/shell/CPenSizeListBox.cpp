/*
 * Shows a document's pen styles as painted rows and lets the user rename one in place. The rows
 * carry no copy of the data: the delegate passes each paint request to the row's item, which asks
 * the list box for the style at its current row number, so rows and style list must stay in the
 * same order. A rename runs from StartEdit through OnNewName to CommitRename, which changes the
 * style through a command and not directly. m_renameIndex tells whether a rename is in progress;
 * -1 means none.
 */
#include "app/shell/CPenSizeListBox.h"

#include "app/shell/PenStyleCommands.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/colorspace/UT_ColorSpace.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/units/UT_Rect.h"
#include "graphics/context/CPenStyleList.h"
#include "graphics/platform/PL_DeviceContext.h"
#include "uikit/painting/GUT_PenStyleRender.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>

#include <memory>

namespace {

// Grey from which paint derives the lighter and the darker colour of the preview.
constexpr uint32_t kPreviewBase = 0xAAAAAA;
const QColor kGridColour(128, 128, 128);

// Hands the painting of each row to its item.
class PenListBoxDelegate : public QStyledItemDelegate
{
public:
    explicit PenListBoxDelegate(CPenSizeListBox* listBox) : QStyledItemDelegate(listBox), m_listBox(listBox) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The cast gives null for a row without a PenListBoxItem; such a row is left unpainted,
        // and sizeHint falls back to the fixed height for it.
        if (auto* item = dynamic_cast<PenListBoxItem*>(m_listBox->item(index.row()))) {
            item->paint(painter, option);
        }
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // Within the viewport, so that no row ever needs a horizontal scroll bar.
        const auto* item = dynamic_cast<PenListBoxItem*>(m_listBox->item(index.row()));
        return QSize(m_listBox->viewport()->width(), item ? item->height(m_listBox) : PenListBoxItem::s_height);
    }

private:
    // Not owned. The list box is also the delegate's QObject parent.
    CPenSizeListBox* m_listBox;
};

// QRect's right and bottom are the last pixels inside, so the result carries inclusive edges: x 4
// with width 30 gives 4 and 33.
UT_Rect ToUTRect(const QRect& rect)
{
    return UT_Rect(rect.left(), rect.top(), rect.right(), rect.bottom());
}

// Yields a default id when there is no project or the project has no current scene, so a rename
// works without either.
AS_DopeSheetId ProjectCurrentSceneId()
{
    const CAnimationSetObj* project = CAnimationSetObj::s_pAS;
    const CDopeSheetObj* scene = project != nullptr ? project->GetCurrentDopeSheet() : nullptr;
    return scene != nullptr ? scene->GetId() : AS_DopeSheetId();
}

} // namespace

PenListBoxItem::PenListBoxItem(CPenSizeListBox* listBox) : QListWidgetItem(listBox, QListWidgetItem::UserType)
{
    setSizeHint(QSize(-1, s_height));
}

// Every cell follows from the row's height. The 15-pixel row that paint passes, starting at 0,
// puts the preview at x 4 to 33 and y -7 to 21, the numbers at 38, 63 and 88, and the name from
// 113 to the row's end.
void PenListBoxItem::GetRect(const QRect& row, QRect& name, QRect& minimum, QRect& maximum, QRect& smoothing,
                             QRect& preview)
{
    const int height = row.height();
    preview = row;
    preview.setWidth(2 * height);
    preview.translate(4, 0);
    preview.setTop(preview.top() - height / 2);
    preview.setBottom(preview.bottom() + height / 2);

    const int left = row.left() + 2 * (height + 4);
    minimum = QRect(left, row.top(), s_numberWidth, height);
    maximum = minimum.translated(s_numberWidth, 0);
    smoothing = maximum.translated(s_numberWidth, 0);
    name = QRect(QPoint(smoothing.right() + 1, row.top()), row.bottomRight());
}

void PenListBoxItem::paint(QPainter* painter, const QStyleOptionViewItem& option) const
{
    auto* listBox = static_cast<CPenSizeListBox*>(listWidget());
    const CPenStyle* style = listBox != nullptr ? listBox->GetPenStyle(listBox->row(this)) : nullptr;
    // Draws nothing when the row has no style, or when the painter targets something other than
    // the list's viewport.
    if (style == nullptr || painter->device() != listBox->viewport()) {
        return;
    }
    painter->save();
    painter->translate(option.rect.topLeft());
    // Coordinates are local to the row after the translate. The rectangle stops one pixel short of
    // the item's height, which leaves that pixel for the line at the bottom: an item 16 high gives
    // y 0 to 14 and the line at 15.
    const QRect row(QPoint(0, 0), QPoint(option.rect.width() - 1, option.rect.height() - 2));
    QRect name, minimum, maximum, smoothing, preview;
    GetRect(row, name, minimum, maximum, smoothing, preview);

    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = listBox->palette();
    if (selected) {
        painter->fillRect(row, palette.highlight());
    }
    if (listBox->currentItem() == this) {
        QStyleOptionFocusRect focus;
        focus.initFrom(listBox);
        focus.rect = row;
        focus.backgroundColor = palette.color(selected ? QPalette::Highlight : QPalette::Base);
        listBox->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, listBox);
    }

    uint32_t first = 0;
    uint32_t second = 0;
    // Nothing here relies on which of the two results is the brighter one; their low bytes are
    // compared to sort them before drawing.
    ExtractTwoGrayIntensity(kPreviewBase, first, second);
    const uint32_t lighter = (first & 0xff) > (second & 0xff) ? first : second;
    const uint32_t darker = lighter == first ? second : first;
    {
        painter->save();
        // The preview is taller than the row, so without the clip a large pen would paint over the
        // neighbouring rows. The inner save and restore confine the clip to the preview.
        painter->setClipRect(row);
        const PL_DeviceContext context(painter);
        UT_Rect previewRect = ToUTRect(preview);
        GUT_PenStyleRender(*style).DrawInEditor(context, previewRect, lighter, darker);
        painter->restore();
    }

    painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(minimum, Qt::AlignCenter, QString::number(style->GetMinSize()));
    painter->drawText(maximum, Qt::AlignCenter, QString::number(style->GetMaxSize()));
    painter->drawText(smoothing, Qt::AlignCenter, QString::number(style->GetSmoothing()));
    painter->drawText(NameTextRect(name), Qt::AlignLeft | Qt::AlignVCenter, style->GetName().ToQString());

    const QPen saved = painter->pen();
    painter->setPen(kGridColour);
    const int top = row.top();
    const int below = row.bottom() + 1;
    painter->drawLine(row.left(), top, row.left(), below);
    painter->drawLine(row.left(), below, row.right(), below);
    painter->drawLine(row.right(), top, row.right(), below);
    // The left edge of each cell doubles as the separator from the cell before it.
    for (const QRect& cell : {maximum, minimum, smoothing, name}) {
        painter->drawLine(cell.left(), top, cell.left(), below);
    }
    painter->setPen(saved);
    painter->restore();
}

CPenSizeListBox::CPenSizeListBox(QWidget* parent, const char* name) : QListWidget(parent)
{
    // The object name is what the pen style dialog searches for to find this widget.
    setObjectName(QString::fromUtf8(name != nullptr ? name : ""));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setItemDelegate(new PenListBoxDelegate(this));
    // Selecting another row also ends a rename being typed. OnNewName returns at once when there
    // is none, so ordinary selection changes have no effect.
    connect(this, &QListWidget::itemSelectionChanged, this, &CPenSizeListBox::OnNewName);
    connect(this, &QListWidget::itemDoubleClicked, this, &CPenSizeListBox::OnDoubleClickItem);
}

void CPenSizeListBox::SetWorkingDoc(CPenStyleList* list, UT_UndoRedoManager* manager)
{
    // Reset before the field hides and the rows go, and while m_penStyles still is the old list.
    // Hiding a focused field and clearing the rows can both lead to OnNewName, which would
    // otherwise commit the unfinished name.
    m_renameIndex = -1;
    if (m_renameEdit != nullptr) {
        m_renameEdit->hide();
    }
    clear();
    m_penStyles = list;
    m_undoManager = manager;
    const unsigned count = list != nullptr ? list->Size() : 0;
    for (unsigned i = 0; i < count; ++i) {
        // The item appends itself to the list box, which then owns it.
        new PenListBoxItem(this);
    }
}

CPenStyle* CPenSizeListBox::GetPenStyle(int index) const
{
    // Negative rows are stopped before the cast, which would turn the -1 of "no current row" into
    // a huge index.
    if (m_penStyles == nullptr || index < 0) {
        return nullptr;
    }
    return m_penStyles->At(static_cast<unsigned>(index));
}

void CPenSizeListBox::OnAdd(const CPenStyle&, int index)
{
    // Created without a list box, because an item given one appends itself to the end instead of
    // landing at the index.
    insertItem(index, new PenListBoxItem(nullptr));
}

void CPenSizeListBox::OnRemove(int index)
{
    // takeItem hands the item's ownership to the caller, hence the delete.
    delete takeItem(index);
    // Selects the row before the removed one, or the first: removing row 2 selects row 1, removing
    // row 0 selects the new row 0.
    setCurrentRow(index > 0 ? index - 1 : 0);
}

void CPenSizeListBox::StartEdit()
{
    QListWidgetItem* current = currentItem();
    const CPenStyle* style = GetPenStyle(currentRow());
    if (current == nullptr || style == nullptr) {
        return;
    }
    m_renameIndex = currentRow();
    if (m_renameEdit == nullptr) {
        m_renameEdit = new QLineEdit(viewport());
        m_renameEdit->setFrame(false);
        // Return and the loss of focus both end the typing (the focus loss is seen by eventFilter).
        connect(m_renameEdit, &QLineEdit::returnPressed, this, &CPenSizeListBox::OnNewName);
        m_renameEdit->installEventFilter(this);
    }
    // The rectangle is in viewport coordinates, which fit the field because it is a child of the
    // viewport. GetRect is the same layout that paint uses, so the field lands on the name cell.
    QRect row = visualItemRect(current);
    row.setRight(row.left() + viewport()->width());
    QRect name, minimum, maximum, smoothing, preview;
    PenListBoxItem::GetRect(row, name, minimum, maximum, smoothing, preview);
    m_renameEdit->setText(style->GetName().ToQString());
    m_renameEdit->setGeometry(name.adjusted(2, 2, 1, 1));
    m_renameEdit->show();
    m_renameEdit->setFocus();
    m_renameEdit->selectAll();
}

// Reached by Return, by loss of focus and by a selection change, and one rename can set off
// several of them. The first call takes the index and later ones find -1, including a focus loss
// caused by the warning for a refused name.
void CPenSizeListBox::OnNewName()
{
    if (m_renameIndex < 0) {
        return;
    }
    const int index = m_renameIndex;
    // Cleared before the field hides: hiding takes its focus away, which would commit the name a second time.
    m_renameIndex = -1;
    const UT_String name(m_renameEdit->text());
    CommitRename(index, name, "IDS_QDT_RENAME_PEN_COMMAND");
    m_renameEdit->hide();
}

bool CPenSizeListBox::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed and then passed on, so the field still handles its own loss of
    // focus.
    if (watched == m_renameEdit && event->type() == QEvent::FocusOut) {
        OnNewName();
    }
    return QListWidget::eventFilter(watched, event);
}

void CPenSizeListBox::OnDoubleClickItem(QListWidgetItem*)
{
    StartEdit();
}

void CPenSizeListBox::Rename(int index, const UT_String& name)
{
    CommitRename(index, name, "IDS_QDS_RENAME_PEN_COMMAND");
}

// Shared end of typed and programmatic renames, which differ only in the label key for the undo
// step. The new name is not judged here: the command accepts or refuses it, and a refusal brings
// up a warning.
void CPenSizeListBox::CommitRename(int index, const UT_String& name, const char* label)
{
    const CPenStyle* entry = GetPenStyle(index);
    if (entry == nullptr) {
        return;
    }
    // Works on a copy, so that the list's entry stays untouched until the command runs.
    CPenStyle renamed(*entry);
    renamed.SetName(name);
    PenStyleCommand command(renamed, m_penStyles, PenStyleCommand::kRename, index, ProjectCurrentSceneId(),
                            OB_PenStyleUpdateData::Complete);
    bool accepted = false;
    if (m_undoManager != nullptr) {
        accepted = m_undoManager->ExecuteCommand(&command, UT_LoadString(UT_String(label), nullptr));
    } else {
        // Execute returns the inverse command, which also tells whether the rename was refused.
        // With no history to keep it, it is deleted at the end of this block.
        const std::unique_ptr<UT_Command> inverse(command.Execute());
        accepted = !UT_Command::IsRefusal(inverse.get());
    }
    if (!accepted) {
        UT_MessageBox(UT_MessageHandler::kWarning, UT_String(),
                      UT_LoadString(UT_String("IDS_QDT_INVALID_PEN_NAME"), nullptr));
    }
}
