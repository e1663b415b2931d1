#pragma once

// Qt's headers first: moc reads the standard library's headers through them, with their configuration.
#include "uikit/widgets/GUT_BasePanelDlg.h"

#include "app/color/CUI_TintBlendDlgInterface.h"
#include "app/color/CUI_TintOffsetDlgInterface.h"
#include "document/scene/AS_DopeSheetObserverInterface.h"
#include "foundation/commands/AS_DopeSheetId.h"
#include "graphics/color/CM_ColorId_t.h"
#include "graphics/color/CM_PaletteListObserverInterface.h"
#include "graphics/context/GR_PenStyleObserverInterface.h"
#include "uikit/widgets/CUI_ColorPickerListener.h"

#include <functional>
#include <memory>

class CAnimationSetObj;
class CM_BaseColorObj;
class CM_Palette;
class CM_PaletteList;
class CUI_ColorListBox;
class GUT_CmdUI;
class QAbstractButton;
class QComboBox;
class QMenu;
class QToolButton;
class UT_Command;
class UT_UndoRedoManager;

// The colour panel of the property bar: the palettes of the current scene's palette list, the styles of the current
// palette and its swatches. It keeps the palette model, the current pen's colour and the colour picker in step, and
// every change it makes to the model files its reverse with the project's undo history (one entry per action).
//
// Built from "forms/CUI_PaletteEditor.ui", which supplies the children and wires them to the slots; the property bar
// binds it to the open project. Reachable by actions through the target name "CUI_ColorDlgForm".
class CUI_ColorDlg : public GUT_BasePanelDlg,
                     public GR_PenStyleObserverInterface,
                     public CUI_TintOffsetDlgInterface,
                     public CUI_TintBlendDlgInterface,
                     public CM_PaletteListObserverInterface,
                     public AS_DopeSheetObserverInterface,
                     public CUI_ColorPickerListener
{
    Q_OBJECT

public:
    static constexpr char s_targetName[] = "CUI_ColorDlgForm";

    CUI_ColorDlg(QWidget* parent, char const* name);
    // Unbinds: no observable keeps the panel, and the picker forgets it.
    ~CUI_ColorDlg() override;

    void FinishCreate() override;
    void Refresh() override {}

    // Binds the panel to the project's current palette list, or unbinds it with none.
    void SetWorkingDoc(CAnimationSetObj* project);
    // Binds another palette list (the current scene's); nothing when it is the bound one.
    void InitNewPalettes(CM_PaletteList* list);

    CM_PaletteList* GetPaletteList() const { return m_palettes; }
    CM_ColorId_t GetCurrentPaletteId() const { return m_currentPaletteId; }
    CM_ColorId_t GetCurrentColorId() const { return m_currentColorId; }
    bool IsEditPending() const { return m_editPending; }
    bool IsGradient() const { return m_gradient; }
    QMenu* GetContextMenu() const { return m_contextMenu; }

    // Appends the colour to the current palette and its swatch to the list, and makes it current.
    void AddColorData(CM_BaseColorObj* color);
    // Edits the current texture in the texture properties dialog.
    void OnShowTextureEdit();

    void OnColorPickerChange(CM_Color const& color) override;
    void OnColorTypeChange(bool gradient) override;
    void OnUpdatePenstyleEditor(OB_PenStyleUpdateData const& data) override;
    void OnTintOffset(CM_Palette* source, CM_TintOffsetParam& param, bool commit) override;
    void OnTintBlend(CM_Palette* source, CM_Rgba const& tint, int percent, bool commit) override;
    void OnUpdatePaletteList(CM_PaletteListData const& data) override;
    void OnUpdateDopeSheetObj(AS_DopeSheetUpdateData const& data) override;

public slots:
    void OnAddColor();
    void OnRemoveColor();
    void OnUpdateRemoveColor(GUT_CmdUI* cmd);
    void OnAddTexture();
    void OnShowColorPicker();
    void OnShowHideColorName();
    void OnUpdateShowHideColorName(GUT_CmdUI* cmd);
    void OnRenameStyle();
    void OnRenamePalette();
    void OnUpdateRenameStyle(GUT_CmdUI* cmd);
    void OnUpdateRenamePalette(GUT_CmdUI* cmd);
    void OnTintOffsetDlg();
    void OnUpdateTintOffsetDlg(GUT_CmdUI* cmd);
    void OnTintBlendDlg();
    void OnUpdateTintBlendDlg(GUT_CmdUI* cmd);
    void OnSelchangePaletteName(int index);
    void OnSelchangePaletteTypeName(int index);
    void OnSelChange();
    void OnAddPalette();
    void OnDuplicateStyle();
    void OnDuplicatePalette();
    void OnDeleteStyle();
    void OnDeletePalette();
    void OnUpdateDeleteStyle(GUT_CmdUI* cmd);
    void OnUpdateDuplicateStyle(GUT_CmdUI* cmd);
    void OnUpdateDeletePalette(GUT_CmdUI* cmd);
    void OnUpdateDuplicatePalette(GUT_CmdUI* cmd);
    void OnShowContextMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Opens a tint dialog on the current palette; the swatches and picker follow once it closes.
    void RunTintDialog(std::function<void(CM_Palette*)> const& run);
    void Unbind();
    void BuildContextMenu(unsigned int iconBackground);
    // Runs the action; an exception it throws is shown to the user and stops it.
    void Guarded(std::function<void()> const& action);
    // Hands the reverse to the undo history under the label of "CUI_Strings".
    void File(std::unique_ptr<UT_Command> reverse, char const* labelKey);
    AS_DopeSheetId SceneId() const;
    CM_Palette* CurrentPalette() const;
    // The colour of the id in the bound list; the built-in colour -1 for an id the list lacks; null unbound.
    CM_BaseColorObj* LookUpColor(CM_ColorId_t const& id) const;
    // The current colour while the current palette holds it, else null.
    CM_BaseColorObj* LiveCurrentColor() const;
    bool HasPalettes() const;
    int SwatchRow() const;
    int SwatchCount() const;
    // Asks for a new name until the user gives one that is neither empty nor taken, or cancels (null result).
    bool AskForName(char const* captionKey, char const* labelKey, UT_String& name,
                    std::function<bool(UT_String const&)> const& taken);
    void FileColorEditOnce();
    // "Colour n" with the next n no colour of the palette is named after.
    UT_String NextNewColourName(CM_Palette const& palette);

    // Display and notification.
    void UpdatePalette();
    void UpdateType();
    void SetFirstPaletteColor();
    void SetCurSel(bool showPage);
    void NotifyPicker();
    void NotifyPenStyle(bool apply);
    void NotifyColorEdit();
    void Update1ColorSwatch(bool notify);
    void OnUpdateButtonUI();
    void CommonTail();

    // Reactions to the palette list.
    void DroppedFromUndo(int index, CM_ColorId_t const& paletteId);
    void RenameColorFromUndo(CM_ColorId_t const& paletteId, CM_ColorId_t const& colorId);
    void EditColorFromUndo(CM_ColorId_t const& paletteId, CM_ColorId_t const& colorId);
    void RemoveColorFromUndo(CM_ColorId_t const& paletteId, CM_ColorId_t const& colorId);

    QToolButton* m_contextMenuButton = nullptr;
    QComboBox* m_styleList = nullptr;
    QComboBox* m_paletteNameList = nullptr;
    CUI_ColorListBox* m_colorList = nullptr;
    QAbstractButton* m_addColorButton = nullptr;
    QAbstractButton* m_removeColorButton = nullptr;
    int m_paletteCounter = 1;
    int m_styleCounter = 1;
    CM_ColorId_t m_currentPaletteId;
    CM_ColorId_t m_displayedPaletteId;
    CM_ColorId_t m_currentColorId;
    CM_PaletteList* m_palettes = nullptr;
    UT_UndoRedoManager* m_history = nullptr;
    bool m_editPending = true;
    int m_colorCounter = 1;
    bool m_gradient = false;
    QAbstractButton* m_showHideButton = nullptr;

    CAnimationSetObj* m_project = nullptr;
    QMenu* m_contextMenu = nullptr;
    // While a tint dialog runs, its previews only repaint: the selection stays where the user left it.
    bool m_tinting = false;
};
