#pragma once

#include "document/scene/AS_MediaName.h"
#include "uikit/dialogs/UI_DialogController.h"

#include <memory>
#include <vector>

class AS_CellIterator;
class AS_DopeSheetLevelObj;
class CAnimationSetObj;
class MMX_FrameRenderer;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QSlider;
class SR_BitMapCanvasQImage;
class SR_BitMapRenderer;

// Fills the current column with a run of named drawings, from a first to a last one, each held for some frames,
// once, looped or back and forth. The user picks both ends with sliders (or by name) over previews; OK makes the
// edit and files its inverse as one undo step.
class DS_AdvancedColumnateDlg : public UI_DialogController
{
    Q_OBJECT

public:
    enum LoopMode
    {
        kOnce = 0,
        kLoop = 1,
        kBackAndForth = 2
    };
    enum Where
    {
        kOverwrite = 0,
        kInsert = 1
    };

    DS_AdvancedColumnateDlg(const AS_CellIterator& cells, CAnimationSetObj* project, QWidget* parent);
    ~DS_AdvancedColumnateDlg() override;

    // Every name of every group is numbered from 0, group after group.
    int CountNames() const;
    // The group of the name with that number; 0 when out of range.
    int GetMedia(int number) const;
    // Its index within its group; 0 when out of range.
    int GetOffsetInMedia(int number) const;
    // The number of the first name of a group; 0 when out of range.
    int GetMediaOffset(int group) const;
    const std::vector<AS_MediaName>& GetNameGroups() const { return m_groups; }
    // The same arithmetic over any groups.
    static int CountNames(const std::vector<AS_MediaName>& groups);
    static int GetMedia(const std::vector<AS_MediaName>& groups, int number);
    static int GetOffsetInMedia(const std::vector<AS_MediaName>& groups, int number);
    static int GetMediaOffset(const std::vector<AS_MediaName>& groups, int group);

    // Enables everything but Cancel exactly when there are names; true then.
    bool Enable();
    // How many names the run holds, either way round; records both ends.
    int GetDrawingRange();
    void UpdateCounts();

    unsigned GetExposeEach() const { return m_exposeEach; }
    unsigned GetExposeLast() const { return m_exposeLast; }
    int GetFrameCount() const { return m_frameCount; }
    int GetLoopCount() const { return m_loopCount; }
    bool GetBackAndForth() const { return m_backAndForth; }

public slots:
    void OnFromNameChanged();
    void OnToNameChanged();
    void OnExposeEachChanged();
    void OnExposeLastChanged();
    void OnLoopModeChanged(int id);
    void OnFrameCountChanged();
    void OnLoopCountChanged();
    void OnFromSliderValueChanged(int number);
    void OnToSliderValueChanged(int number);

protected slots:
    void Accept() override;

private:
    void LookUpWidgets();
    void SetUpFields();
    void BuildRenderers();
    void Connect();
    void SetupOneSlider(QLabel* groupLabel, QSlider* slider, QLineEdit* nameEdit, QLabel* preview);
    void ShowName(int number, QLineEdit* nameEdit, QLabel* groupLabel, QLabel* preview);
    void DrawPreview(QLabel* label, int number);
    bool RenderPreview(QLabel* label, int number);
    void LoopFieldEnable(bool enable);
    void UpdateFromTextField(QSlider* slider, QLineEdit* edit, QLabel* preview);
    const UT_String* NameAt(int number) const;

    bool m_loopCountMode = false;
    int m_loopCount = 0;
    bool m_frameCountMode = false;
    int m_frameCount = 1;
    std::unique_ptr<SR_BitMapCanvasQImage> m_canvas;
    std::unique_ptr<SR_BitMapRenderer> m_renderer;
    std::unique_ptr<MMX_FrameRenderer> m_frameRenderer;
    std::vector<AS_MediaName> m_groups;
    std::unique_ptr<AS_CellIterator> m_cells;
    AS_DopeSheetLevelObj* m_level = nullptr;
    CAnimationSetObj* m_project = nullptr;
    unsigned m_exposeEach = 1;
    unsigned m_exposeLast = 1;
    unsigned m_toGroup = 0;
    unsigned m_fromGroup = 0;
    unsigned m_toOffset = 0;
    unsigned m_fromOffset = 0;
    bool m_backAndForth = false;
    int m_updating = 0;

    QLabel* m_fromPreviewLabel = nullptr;
    QSlider* m_fromSlider = nullptr;
    QLabel* m_fromMediaLabel = nullptr;
    QLineEdit* m_fromNameEdit = nullptr;
    QLabel* m_toPreviewLabel = nullptr;
    QSlider* m_toSlider = nullptr;
    QLabel* m_toMediaLabel = nullptr;
    QLineEdit* m_toNameEdit = nullptr;
    QLineEdit* m_exposeEachEdit = nullptr;
    QLineEdit* m_exposeLastEdit = nullptr;
    QButtonGroup* m_loopsButtonGroup = nullptr;
    QLineEdit* m_loopCountEdit = nullptr;
    QLineEdit* m_frameCountEdit = nullptr;
    QButtonGroup* m_whereButtonGroup = nullptr;
    UI_OKCancelButtons* m_okCancel = nullptr;
};
