#pragma once

#include "foundation/strings/UT_String.h"
#include "uikit/dialogs/UI_DialogController.h"

#include <memory>

class MMX_PlaybackSource;
class MMX_QuickTimeWnd;
class PL_FileSpec;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QStatusBar;
class QTimer;
class QToolButton;
class QWidget;

// The modal window in which a movie is watched, right after an export for instance: the movie with its transport,
// a time slider, volume controls for a movie with sound, the current and total time, and the size report of the
// export in a read-only panel beside the movie, shown and hidden by its button. A file that no source reads shows
// a message in place of the movie, and still its report.
class MMX_QuickTimePlaybackDlg : public UI_DialogController
{
    Q_OBJECT

public:
    // Runs the dialog for the file until the user closes it. Throws what opening the movie throws.
    static void DoPlayBack(const PL_FileSpec& movie, bool autoPlay, bool flag, const UT_String* report,
                           QWidget* parent);

    // The source may be null (nothing can show the file): the message says so. Neither is owned; an empty report
    // counts as none.
    MMX_QuickTimePlaybackDlg(MMX_PlaybackSource* source, bool autoPlay, bool flag, const UT_String* report,
                             QWidget* parent, const UT_String& fileName = UT_String());
    ~MMX_QuickTimePlaybackDlg() override;

    // Seconds as hours:minutes:seconds with two decimals, zero-padded: 75.5 is "00:01:15.50".
    static UT_String FormatTime(float seconds);
    void updateCurrentTime(float seconds);
    void updateBtnShowSizeReportText(bool show);

    MMX_QuickTimeWnd* GetMovieView() const { return m_movieView; }

protected slots:
    void onSldTimeValueChanged(int value);
    void onBtnPlay();
    void onBtnStop();
    void onBtnPlayStop(bool on);
    void onBtnGoToFirst();
    void onBtnRew();
    void onBtnFor();
    void onBtnGoToLast();
    void onBtnLoop();
    void onSldVolumeValueChanged(int value);
    void onChMutePressed();
    void onBtnShowSizeReportClicked();
    void onTimer();

private:
    void FindWidgets();
    void SetUpButtons();
    void SetUpVolume();
    void SetUpReport();
    // As wide as the report's widest line (within a share of the screen), so that no figure wraps.
    void FitReportWidth();
    void SetUpStatusBar();

    bool m_autoPlay = false;
    bool m_flag = false;
    MMX_QuickTimeWnd* m_movieView = nullptr;
    QSlider* m_sldTime = nullptr;
    QToolButton* m_btnPlayStop = nullptr;
    QToolButton* m_btnGoToFirst = nullptr;
    QToolButton* m_btnRew = nullptr;
    QToolButton* m_btnFor = nullptr;
    QToolButton* m_btnGoToLast = nullptr;
    QToolButton* m_btnLoop = nullptr;
    QLabel* m_lVolume = nullptr;
    QSlider* m_sldVolume = nullptr;
    QCheckBox* m_chMute = nullptr;
    QPushButton* m_btnShowSizeReport = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_lCurrentTime = nullptr;
    QLabel* m_lTotalTime = nullptr;
    QLabel* m_lMessage = nullptr;
    QTimer* m_timer = nullptr;
    MMX_PlaybackSource* m_source = nullptr;
    QPlainTextEdit* m_sizeReportPanel = nullptr;
    const UT_String* m_sizeReport = nullptr;
};
