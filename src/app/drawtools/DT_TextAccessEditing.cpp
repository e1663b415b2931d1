// Typing, formatting and the clipboard of the text access.
#include "app/drawtools/DT_TextAccess.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_ToolContext.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/strings/UT_String.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "graphics/font/FUI_FontPropObservable.h"
#include "graphics/text/GR_TextLayer.h"

#include <QApplication>
#include <QClipboard>

#include <memory>

namespace DT_TextAccessEditing {

// Loads the text on each call, for RecordTyping to label both a new entry and the entry it joins
// with the making of a block.
UT_String TypingLabel()
{
    return UT_LoadString(UT_String(u"IDS_DT_TEXT_TYPING"), "DT_Strings");
}

// Units 0xD800 to 0xDBFF open a surrogate pair and 0xDC00 to 0xDFFF close it, so the two ranges
// never overlap.
bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The first character the key produced: one UTF-16 unit, or both units of a surrogate pair, never half of one.
UT_String FirstCharacter(const UT_String& text)
{
    // "ab" gives "a", while the units 0xD83D 0xDE00 come back together as a string of size 2,
    // which EditForKey then inserts as a string. The size test comes first, so text[1] is only
    // read when it exists.
    if (text.size() >= 2 && IsHighSurrogate(text[0]) && IsLowSurrogate(text[1]))
        return text.substr(0, 2);
    return text.substr(0, 1);
}

} // namespace DT_TextAccessEditing

// --- Keyboard ---------------------------------------------------------------------------------------------------

bool DT_TextAccess::TakesCommandKey(int keyCode)
{
    // These keys match the cases of EditForCommandKey. A key added here without a case there would
    // be taken and then classed as Ignored, which changes nothing.
    return keyCode == Qt::Key_A || keyCode == Qt::Key_C || keyCode == Qt::Key_V || keyCode == Qt::Key_X ||
           keyCode == Qt::Key_Z;
}

// Handles one key in three steps: look the layer up again, edit a copy of it, and let Commit
// decide by the returned class whether the copy becomes an undo entry, overwrites the layer or is
// dropped. With Command held the produced text is not used at all.
void DT_TextAccess::ManageKeyboardInput(PL_Keyboard::Key key, const UT_String& text)
{
    // The keyboard's state, and the modifiers of the key event being handled: a synthetic event (a test, an
    // accessibility tool) holds no key down on the keyboard.
    PL_Keyboard::Flags const held = PL_Keyboard::Flags::FromBits(
        PL_Keyboard::Flags(true).GetBits() | PL_Keyboard::Flags(QGuiApplication::keyboardModifiers()).GetBits());
    m_shiftPressed = held.IsShiftPressed();
    m_commandPressed = held.IsCommandPressed();
    // The lookup comes before BeginUndo, which needs a current layer, and an undo since the last
    // key may have replaced the object. Without a layer the key does nothing beyond storing the
    // modifier state.
    UpdateCurrentTextLayer(false);
    if (!m_currentLayer)
        return;
    GR_TextLayer* copy = BeginUndo();
    KeyClass const kind = m_commandPressed ? EditForCommandKey(*copy, key.GetCode(), m_shiftPressed)
                                           : EditForKey(*copy, key.GetCode(), text, m_shiftPressed);
    // Commit takes ownership of the copy in every branch, so it must not be touched after this
    // call.
    Commit(copy, kind);
    UpdateModificationFlags();
}

// Edits only the copy and returns the class by which Commit treats it. Named keys are handled
// before the text is looked at, so Return inserts usEol and Backspace deletes, whatever characters
// the event carried.
DT_TextAccess::KeyClass DT_TextAccess::EditForKey(GR_TextLayer& copy, int keyCode, const UT_String& text, bool shift)
{
    switch (keyCode) {
    case Qt::Key_Tab:
        copy.insertCharacter(static_cast<unsigned short>(9));
        return KeyClass::Change;
    case Qt::Key_Backspace:
        copy.backSpace();
        return KeyClass::Change;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        copy.insertCharacter(GR_TextLayer::usEol);
        return KeyClass::Change;
    case Qt::Key_Delete:
        copy.deleteChar();
        return KeyClass::Change;
    case Qt::Key_Home:
        // The casts to void give both arms of the conditional the same type, because the goTo
        // methods return a value and the selecting ones do not. Shift extends the selection
        // instead of moving the caret.
        shift ? copy.selectToFirstChar() : void(copy.goToFirstChar());
        return KeyClass::Navigation;
    case Qt::Key_End:
        shift ? copy.selectToLastChar() : void(copy.goToLastChar());
        return KeyClass::Navigation;
    case Qt::Key_Left:
        shift ? copy.decrementSelection() : void(copy.goToPrevChar());
        return KeyClass::Navigation;
    case Qt::Key_Right:
        shift ? copy.incrementSelection() : void(copy.goToNextChar());
        return KeyClass::Navigation;
    case Qt::Key_Insert:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
        return KeyClass::Ignored;
    default:
        break;
    }
    // A key that produced no character leaves the copy unedited; it is classed apart from Ignored
    // because Commit still lets it open a typing run.
    if (text.empty())
        return KeyClass::NoOp;
    UT_String const character = DT_TextAccessEditing::FirstCharacter(text);
    if (character.size() == 1)
        copy.insertCharacter(static_cast<unsigned short>(character[0]));
    else
        copy.insertString(character);
    return KeyClass::Change;
}

// Clipboard keys edit the copy like ordinary keys, but undo and redo act on the history directly.
// Their result is already in the drawing, so they return Ignored and the copy, taken before the
// undo, is discarded instead of being written over it.
DT_TextAccess::KeyClass DT_TextAccess::EditForCommandKey(GR_TextLayer& copy, int keyCode, bool shift)
{
    switch (keyCode) {
    case Qt::Key_A:
        if (!shift)
            copy.selectAll();
        // With Shift held nothing is selected, yet the class is the same, so Commit writes an
        // unchanged copy back.
        return KeyClass::Select;
    case Qt::Key_C:
        CopyText(&copy);
        return KeyClass::Ignored;
    case Qt::Key_V:
        PasteText(&copy);
        return KeyClass::Clipboard;
    case Qt::Key_X:
        // Without a selection both the clipboard and the text stay as they are; deleteChar on a
        // bare caret would otherwise remove a character that was never copied.
        if (!copy.getSelectedText().empty()) {
            CopyText(&copy);
            copy.deleteChar();
        }
        return KeyClass::Clipboard;
    case Qt::Key_Z:
        if (UT_UndoRedoManager* history = m_toolContext ? m_toolContext->GetUndoRedoManager() : nullptr)
            shift ? history->Redo() : history->Undo();
        // The run's entry is undone (or a redo lies on top of it): a key typed next starts an entry of its own.
        m_typingRun = false;
        return KeyClass::Ignored;
    default:
        return KeyClass::Ignored;
    }
}

// Owns the copy from here on: each branch hands it to RecordTyping or ApplyWithoutUndo, or deletes
// it.
void DT_TextAccess::Commit(GR_TextLayer* copy, KeyClass kind)
{
    switch (kind) {
    case KeyClass::Change:
    case KeyClass::NoOp:
        // The first key of a run makes the entry and later ones only overwrite the layer. Typing
        // "abc" with no run open calls RecordTyping for "a" and ApplyWithoutUndo for "b" and "c",
        // which leaves one entry.
        if (!IsTypingRunOpen()) {
            RecordTyping(copy);
        } else if (kind == KeyClass::Change) {
            ApplyWithoutUndo(copy);
            updateFontTab();
        } else {
            delete copy;
        }
        return;
    case KeyClass::Navigation:
        // Moving the caret ends the run, so text typed at the new place gets an entry of its own.
        // The move itself is not undoable.
        m_typingRun = false;
        ApplyWithoutUndo(copy);
        updateFontTab();
        return;
    case KeyClass::Select:
        // Unlike navigation, selecting leaves an open run open, so typing over the selection still
        // belongs to the same entry.
        ApplyWithoutUndo(copy);
        updateFontTab();
        return;
    case KeyClass::Clipboard:
        // The run is not asked about here, so a cut or paste starts a new entry even in the middle
        // of typing. RecordTyping then opens a run on that entry.
        RecordTyping(copy);
        return;
    case KeyClass::Ignored:
        delete copy;
        return;
    }
}

// Call this directly after the step that made the block, since it simply remembers whichever step
// is newest. Without a history, or with an empty one, no step is remembered.
void DT_TextAccess::NoteNewBlockStep()
{
    UT_UndoRedoManager* history = m_toolContext ? m_toolContext->GetUndoRedoManager() : nullptr;
    m_newBlockStep.reset();
    if (history && !history->IsUndoListEmpty())
        m_newBlockStep = history->GetNewestUndoSerial();
}

bool DT_TextAccess::IsNewBlockStepNewest() const
{
    UT_UndoRedoManager* history = m_toolContext ? m_toolContext->GetUndoRedoManager() : nullptr;
    return history && m_newBlockStep && history->GetNewestUndoSerial() == *m_newBlockStep;
}

// Both the newest-step test and the label must be read before the width is set, because that
// change adds an entry of its own. The two steps are then joined under the label of the first. The
// joined step is noted again, so the next width change during the same drag can join it too.
void DT_TextAccess::SetNewBlockWidth(double width)
{
    UT_UndoRedoManager* history = m_toolContext ? m_toolContext->GetUndoRedoManager() : nullptr;
    bool const untouched = IsNewBlockStepNewest();
    UT_String const label = history ? history->GetUndoLabel() : UT_String();
    SetCurrentTextBlockWidth(width);
    if (untouched && history->JoinNewestUndoSteps(2, label))
        NoteNewBlockStep();
}

// Whether the block's step is newest has to be settled before EndUndo puts another entry on top. A
// true answer also implies a history, which is why the join needs no null check.
void DT_TextAccess::RecordTyping(GR_TextLayer* copy)
{
    UT_UndoRedoManager* history = m_toolContext ? m_toolContext->GetUndoRedoManager() : nullptr;
    bool const intoNewBlock = IsNewBlockStepNewest();
    // Forgotten before the entry is added, so only the first text typed into a block joins the
    // step that made it.
    m_newBlockStep.reset();
    EndUndo(copy, DT_TextAccessEditing::TypingLabel(), DT_SwapTextLayerCommand::Edit);
    if (intoNewBlock)
        history->JoinNewestUndoSteps(2, DT_TextAccessEditing::TypingLabel());
    // The count is taken after the join. If the block's step is the 5th entry, typing adds a 6th
    // and the join brings the list back to 5; remembering 6 would make the run look closed at the
    // next key.
    m_typingRun = history != nullptr;
    m_runUndoCount = history ? history->GetUndoCount() : 0;
}

// Assigns the copy's contents to the existing object, so the layer keeps its address and its place
// in the tree. The copy is freed even when the lookup finds no layer to receive it.
void DT_TextAccess::ApplyWithoutUndo(GR_TextLayer* copy)
{
    std::unique_ptr<GR_TextLayer> owned(copy);
    UpdateCurrentTextLayer(false);
    if (m_currentLayer)
        *m_currentLayer = *owned;
    UpdateCurrentTextLayer(false);
}

// --- Selection and clipboard ------------------------------------------------------------------------------------

void DT_TextAccess::SelectAll()
{
    UpdateCurrentTextLayer(false);
    if (m_currentLayer)
        m_currentLayer->selectAll();
}

void DT_TextAccess::Copy()
{
    UpdateCurrentTextLayer(false);
    if (m_currentLayer)
        CopyText(m_currentLayer);
}

void DT_TextAccess::Cut()
{
    UpdateCurrentTextLayer(false);
    if (!m_currentLayer)
        return;
    GR_TextLayer* copy = BeginUndo();
    // The edit is an argument of Commit, so it has finished before Commit takes over and possibly
    // deletes the copy.
    Commit(copy, EditForCommandKey(*copy, Qt::Key_X, false));
    UpdateModificationFlags();
}

void DT_TextAccess::Paste()
{
    UpdateCurrentTextLayer(false);
    if (!m_currentLayer)
        return;
    GR_TextLayer* copy = BeginUndo();
    Commit(copy, EditForCommandKey(*copy, Qt::Key_V, false));
    UpdateModificationFlags();
}

void DT_TextAccess::CopyText(GR_TextLayer* layer)
{
    if (!layer)
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(layer->getSelectedText().ToQString());
}

void DT_TextAccess::PasteText(GR_TextLayer* layer)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!layer || !clipboard)
        return;
    QString const text = clipboard->text();
    // Only a null string stops here; an empty one that is not null still goes to insertString.
    if (text.isNull())
        return;
    layer->insertString(UT_String(text));
    UpdateModificationFlags();
}

void DT_TextAccess::DrawCurrentWithSelection(CGraphicOps& ops)
{
    UpdateCurrentTextLayer(false);
    if (m_currentLayer && m_drawing && !m_currentLayer->getSelectedText().empty())
        m_currentLayer->DrawSelection(ops);
}

// --- Formatting -------------------------------------------------------------------------------------------------

namespace DT_TextAccessEditing {

// One entry of the fixed order in which a notice's properties are applied.
struct FontRule
{
    int32_t kind;
    // True for formats that belong to characters, which at a bare caret affect only the next
    // typing. SetFontProperties uses it to decide on the undo entry.
    bool character;
    void (*apply)(FUI_FontPropObservable const& global, GR_TextLayer& copy);
};

// Uses the same codes that updateFontTab writes: 1 for subscript, 2 for superscript, and anything
// else clears both.
void ApplyScript(FUI_FontPropObservable const& global, GR_TextLayer& copy)
{
    if (global.m_script == 1) {
        copy.setSubscript(true);
    } else if (global.m_script == 2) {
        copy.setSuperscript(true);
    } else {
        copy.setSuperscript(false);
        copy.setSubscript(false);
    }
}

// A notice of kind kAll runs the whole table from top to bottom. The casts in the two kerning
// rules matter: an int argument sets the kerning value and a bool switches automatic kerning.
const FontRule kFontRules[] = {
    {OB_FontPropUpdateData::kFont, true, [](auto const& g, GR_TextLayer& c) { c.setFont(g.m_font); }},
    // No size yet (before the font panel gave one) leaves the text's own: a size of nothing would hide it.
    {OB_FontPropUpdateData::kSize, true,
     [](auto const& g, GR_TextLayer& c) {
         if (g.m_size > 0)
             c.setSize(static_cast<unsigned>(g.m_size));
     }},
    {OB_FontPropUpdateData::kBold, true, [](auto const& g, GR_TextLayer& c) { c.setBold(g.m_bold); }},
    {OB_FontPropUpdateData::kItalic, true, [](auto const& g, GR_TextLayer& c) { c.setItalic(g.m_italic); }},
    {OB_FontPropUpdateData::kScript, true, ApplyScript},
    {OB_FontPropUpdateData::kKerningValue, true,
     [](auto const& g, GR_TextLayer& c) { c.setKerning(static_cast<int>(g.m_kerningValue)); }},
    {OB_FontPropUpdateData::kAutoKerning, true,
     [](auto const& g, GR_TextLayer& c) { c.setKerning(static_cast<bool>(g.m_kerning)); }},
    {OB_FontPropUpdateData::kAlignment, false,
     [](auto const& g, GR_TextLayer& c) { c.setAlignment(static_cast<GR_TextBlockFormat>(g.m_alignment)); }},
    {OB_FontPropUpdateData::kIndent, false, [](auto const& g, GR_TextLayer& c) { c.setIndent(g.m_indent); }},
    {OB_FontPropUpdateData::kLineSpacing, false,
     [](auto const& g, GR_TextLayer& c) { c.setLineSpacing(g.m_lineSpacing); }},
    {OB_FontPropUpdateData::kLeftMargin, false,
     [](auto const& g, GR_TextLayer& c) { c.setLeftMargin(g.m_leftMargin); }},
    {OB_FontPropUpdateData::kRightMargin, false,
     [](auto const& g, GR_TextLayer& c) { c.setRightMargin(g.m_rightMargin); }},
    {OB_FontPropUpdateData::kFillColor, false,
     [](auto const& g, GR_TextLayer& c) { c.setFillColor(static_cast<long long>(g.m_fillColor.Value())); }},
};

} // namespace DT_TextAccessEditing

// Takes values from the global font properties, not from the notice, which only says which of them
// changed and whether undo is wanted. The return value is null when there is no current layer.
GR_TextLayer* DT_TextAccess::SetFontProperties(const OB_FontPropUpdateData& change, bool)
{
    UpdateCurrentTextLayer(false);
    m_typingRun = false;
    if (m_currentLayer && change.m_kind == OB_FontPropUpdateData::kRefresh) {
        updateFontTab();
    } else if (m_currentLayer) {
        FUI_FontPropObservable& global = FUI_GlobalFontPropObservable();
        bool undo = change.m_undo != 0;
        bool const selected = !m_currentLayer->getSelectedText().empty();
        GR_TextLayer* copy = BeginUndo();
        for (DT_TextAccessEditing::FontRule const& rule : DT_TextAccessEditing::kFontRules) {
            if (change.m_kind != OB_FontPropUpdateData::kAll && change.m_kind != rule.kind)
                continue;
            // The fill colour comes from the current pen and is stored in the global properties
            // first, since the rule reads it from there.
            if (rule.kind == OB_FontPropUpdateData::kFillColor)
                global.m_fillColor = GR_GlobalPenStyleObservable().GetPenStyle().GetColorID();
            rule.apply(global, *copy);
            // A character format changed at a bare caret only affects what is typed next: no entry of its own.
            if (rule.character)
                undo = undo && selected;
        }
        // Assigning the global properties would overwrite the outline colour, so the old one is
        // kept aside and put back.
        QColor const outline = m_properties.m_outlineColor;
        m_properties = global;
        m_properties.m_outlineColor = outline;
        // With undo requested and nothing selected, kBold ends up without an entry and kAlignment
        // gets one. kAll contains character rules, so it too records nothing without a selection.
        if (undo)
            EndUndo(copy, UT_LoadString(UT_String(u"IDS_DT_TEXT_PROPERTY_CHANGE"), "DT_Strings"),
                    DT_SwapTextLayerCommand::Edit);
        else
            ApplyWithoutUndo(copy);
    }
    UpdateModificationFlags();
    return m_currentLayer;
}

// Reads the format at the caret into m_properties, copies that to the global properties and then
// notifies the observers. Without a layer, the values last read or applied are published again.
void DT_TextAccess::updateFontTab()
{
    UpdateCurrentTextLayer(false);
    if (m_currentLayer) {
        GR_TextCursorState const& state = m_currentLayer->getState();
        m_properties.m_bold = state.m_bold;
        m_properties.m_italic = state.m_italic;
        m_properties.m_kerning = state.m_kerning;
        m_properties.m_kerningValue = state.m_kerningValue;
        m_properties.m_size = static_cast<int>(state.m_size);
        m_properties.m_fillColor = state.m_fillColor;
        m_properties.m_font = state.m_font;
        // Subscript wins if both flags are set.
        m_properties.m_script = state.m_subscript ? 1 : (state.m_superscript ? 2 : 0);
        m_properties.m_alignment = static_cast<int>(m_currentLayer->getAlignment());
        m_properties.m_indent = m_currentLayer->getIndent();
        m_properties.m_leftMargin = m_currentLayer->getLeftMargin();
        m_properties.m_rightMargin = m_currentLayer->getRightMargin();
        m_properties.m_lineSpacing = m_currentLayer->getLineSpacing();
    }
    FUI_FontPropObservable& global = FUI_GlobalFontPropObservable();
    static_cast<FUI_FontProperties&>(global) = m_properties;
    FUI_FontPropObserverInterface* manager =
        m_toolContext ? static_cast<FUI_FontPropObserverInterface*>(&m_toolContext->GetToolManager()) : nullptr;
    global.Notify(manager, OB_FontPropUpdateData::kAll, 0);

    GR_PenStyleObservable& pen = GR_GlobalPenStyleObservable();
    // The pen must follow the text's fill colour, because SetFontProperties reads the colour back
    // from the pen.
    pen.GetPenStyle().SetColorID(m_properties.m_fillColor);
    OB_PenStyleUpdateData colour;
    colour.m_updateType = 2;
    colour.m_applyToSelection = 1;
    colour.m_status = OB_PenStyleUpdateData::Complete;
    colour.m_penListMode = 1;
    GR_PenStyleObserverInterface* penManager =
        m_toolContext ? static_cast<GR_PenStyleObserverInterface*>(&m_toolContext->GetToolManager()) : nullptr;
    pen.UpdateAllObserver(penManager, colour);
}
