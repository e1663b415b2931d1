#pragma once

#include "uikit/fields/GUT_Number.h"
#include "uikit/widgets/GUT_BasePanelDlg.h"

#include <array>

class AS_EffectLevel;
class CAnimationSetObj;
class CFunctionBase;
class FX_ColorTransform;
class QLineEdit;
class QSlider;
class QToolButton;
class SPO_SettingsMgr;

// The property bar's panel of a colour-transform effect level: the eight channels (a factor and an offset for red,
// green, blue and alpha) at the current frame, each with an edit and a slider, and the buttons that add or remove a
// key frame. Values change only at key frames, each change one undoable command.
class FXUI_ColorTransform : public GUT_BasePanelDlg
{
    Q_OBJECT

public:
    static constexpr int kChannelCount = 8;
    static constexpr int kFirstAddend = 4;

    FXUI_ColorTransform(QWidget* parent, char const* name);

    // The open project and its scene-planning settings, or none.
    void SetWorkingDoc(CAnimationSetObj* project, SPO_SettingsMgr* settings);

    void FinishCreate() override;
    void Refresh() override;
    void OnEditLostFocus() override;
    // True: the edits' texts into the numbers; false: the numbers into the edits.
    void UpdateData(bool fromControls);

    double GetRedMult() { return GetChannel(0); }
    double GetGreenMult() { return GetChannel(1); }
    double GetBlueMult() { return GetChannel(2); }
    double GetAlphaMult() { return GetChannel(3); }
    int GetRedAdd() { return static_cast<int>(GetChannel(4)); }
    int GetGreenAdd() { return static_cast<int>(GetChannel(5)); }
    int GetBlueAdd() { return static_cast<int>(GetChannel(6)); }
    int GetAlphaAdd() { return static_cast<int>(GetChannel(7)); }
    void SetRedMult(double value) { SetChannel(0, value); }
    void SetGreenMult(double value) { SetChannel(1, value); }
    void SetBlueMult(double value) { SetChannel(2, value); }
    void SetAlphaMult(double value) { SetChannel(3, value); }
    void SetRedAdd(int value) { SetChannel(4, value); }
    void SetGreenAdd(int value) { SetChannel(5, value); }
    void SetBlueAdd(int value) { SetChannel(6, value); }
    void SetAlphaAdd(int value) { SetChannel(7, value); }

    bool IsDataChanged(char const* editName);
    // Shows the warning and answers false for a value outside min..max.
    bool IsValidEntry(double value, double min, double max);

    // The channel's range: factors 0..2, offsets -255..255.
    static double ChannelMin(int channel);
    static double ChannelMax(int channel);
    static double ValueOfSlider(int channel, int position);
    static int SliderOfValue(int channel, double value);

public slots:
    void OnAddKeyFrame();
    void OnRemoveKeyFrame();
    void OnSliderChange(int value);
    void OnSliderPressed();
    void OnSliderMoved(int value);
    void OnSliderReleased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The channel's number after re-reading every edit; offsets truncated.
    double GetChannel(int channel);
    void SetChannel(int channel, double value);
    int ChannelOfEdit(QObject const* edit) const;
    int ChannelOfSlider(QObject const* slider) const;
    FX_ColorTransform* Transform() const;
    CFunctionBase* FunctionOf(int channel) const;
    int RelativeFrame() const;
    bool IsKeyedNow() const;
    // Changes the channel at the current frame through the undo manager; false (and nothing done) without a key
    // point there.
    bool CommitChannel(int channel, double value);
    void NotifyChange(AS_EffectLevel* level);
    void ChangeKeyFrame(bool add);

    bool m_dragging = false;
    CAnimationSetObj* m_project = nullptr;
    SPO_SettingsMgr* m_settings = nullptr;
    AS_EffectLevel* m_level = nullptr;
    std::array<GUT_Number, kChannelCount> m_numbers;
    std::array<double, kChannelCount> m_current;
    std::array<double, kChannelCount> m_previous;
    std::array<QLineEdit*, kChannelCount> m_edits{};
    std::array<QSlider*, kChannelCount> m_sliders{};
    QToolButton* m_addPoint = nullptr;
    QToolButton* m_removePoint = nullptr;
    // The edit whose loss of focus is being handled.
    QObject* m_focusEdit = nullptr;
};
