/*
 * Runs a modal movie player whose controls drive a movie view. The view holds the position and the
 * playing state; the dialog polls them with a timer during playback and copies them to the slider,
 * the time label and the buttons. Where code moves a slider or releases the play button, signals
 * are blocked, since the connected slot would act on the view as if the user had done it. Source
 * and report are borrowed, so both must outlive the dialog.
 */
#include "app/media/MMX_QuickTimePlaybackDlg.h"

#include "app/media/MMX_QuickTimeWnd.h"
#include "document/media/MMX_PlaybackSources.h"
#include "document/media/MMX_SoundData.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/resources/RM_GetResource.h"
#include "uikit/settings/PR_DialogWidgets.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace MMX_QuickTimePlaybackDlgParts {

constexpr char kTable[] = "MMX_Strings";
// Refreshes the time display 25 times a second during playback; the view repaints its pictures on
// a faster timer of its own.
constexpr int kTimerMs = 40;
// Both sliders are read in thousandths, so position 250 of the time slider is a quarter of the
// play time. The slider ranges in the form have to agree with this.
constexpr int kSliderSteps = 1000;
// The report panel is at least this wide, and at most this share of the screen's width.
constexpr int kReportLeastWidth = 250;
constexpr double kReportMostScreenShare = 0.8;

UT_String Text(const char* key)
{
    return UT_LoadString(UT_String(key), kTable);
}

UT_String Common(const char* key)
{
    return UT_LoadString(UT_String(key), "Localizable");
}

} // namespace MMX_QuickTimePlaybackDlgParts

void MMX_QuickTimePlaybackDlg::DoPlayBack(const PL_FileSpec& movie, bool autoPlay, bool flag, const UT_String* report,
                                          QWidget* parent)
{
    // Declared before the dialog and so destroyed after it: the dialog's destructor stops the
    // view, which may still ask the source for its duration.
    std::unique_ptr<MMX_PlaybackSource> source = MMX_PlaybackSources::Create(movie);
    MMX_QuickTimePlaybackDlg dialog(source.get(), autoPlay, flag, report && !report->empty() ? report : nullptr, parent,
                                    movie.GetDisplayName());
    dialog.Exec();
}

// The order of the steps matters. SetMovie precedes SetUpVolume and SetUpStatusBar, which ask the
// view about sound and play time; FindWidgets precedes all use of the form's controls; the panel
// exists before SetUpReport fills it. The time slider's slot writes to m_lCurrentTime, so nothing
// may move that slider until SetUpStatusBar has made the label.
MMX_QuickTimePlaybackDlg::MMX_QuickTimePlaybackDlg(MMX_PlaybackSource* source, bool autoPlay, bool flag,
                                                   const UT_String* report, QWidget* parent, const UT_String& fileName)
    : UI_DialogController(parent, "Movie Playback"), m_autoPlay(autoPlay), m_flag(flag), m_source(source),
      m_sizeReport(report && !report->empty() ? report : nullptr)
{
    using namespace MMX_QuickTimePlaybackDlgParts;
    LoadDialog("forms/MMX_QuickTimePlaybackDlg.ui", parent, true);
    // The form's outermost layout has to be a box layout, because the movie row goes in at
    // position 0 and the message at position 1, right below it.
    auto* layout = qobject_cast<QBoxLayout*>(Dialog()->layout());
    // The movie and, beside it, the report panel share the top of the dialog.
    auto* top = new QHBoxLayout();
    m_movieView = new MMX_QuickTimeWnd(Dialog());
    m_movieView->setObjectName(QStringLiteral("m_movieView"));
    top->addWidget(m_movieView, 1);
    layout->insertLayout(0, top, 1);
    m_movieView->SetMovie(m_source);
    if (!m_source) {
        m_lMessage = new QLabel(Dialog());
        m_lMessage->setObjectName(QStringLiteral("m_lMessage"));
        m_lMessage->setWordWrap(true);
        m_lMessage->setText(
            UT_FormatMessage(MMX_QuickTimePlaybackDlgParts::Text("IDS_MMX_CANNOT_SHOW"), fileName).ToQString());
        layout->insertWidget(1, m_lMessage);
    }
    FindWidgets();
    connect(m_sldTime, &QSlider::valueChanged, this, &MMX_QuickTimePlaybackDlg::onSldTimeValueChanged);
    SetUpButtons();
    SetUpVolume();
    m_sizeReportPanel = new QPlainTextEdit(Dialog());
    m_sizeReportPanel->setObjectName(QStringLiteral("m_sizeReportPanel"));
    m_sizeReportPanel->setReadOnly(true);
    // Each line of the report is one item and its figures: lines are never wrapped.
    m_sizeReportPanel->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_sizeReportPanel->setFixedWidth(kReportLeastWidth);
    m_sizeReportPanel->hide();
    top->addWidget(m_sizeReportPanel);
    SetUpReport();
    SetUpStatusBar();
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &MMX_QuickTimePlaybackDlg::onTimer);
    Dialog()->adjustSize();
    // Clicking the button, rather than calling Play, also checks it and sends toggled, so the
    // icon, the timer and the frame buttons follow as for a user's click. The zero delay holds the
    // click back until an event loop runs.
    if (m_autoPlay && m_source)
        QTimer::singleShot(0, m_btnPlayStop, &QToolButton::animateClick);
}

MMX_QuickTimePlaybackDlg::~MMX_QuickTimePlaybackDlg()
{
    // Playback ends while the view is still there, before the base class is torn down.
    if (m_movieView)
        m_movieView->Stop();
}

// The names are those of the widgets in the form, so renaming one there means renaming it here.
// The set-up steps use these pointers directly and therefore run afterwards.
void MMX_QuickTimePlaybackDlg::FindWidgets()
{
    m_sldTime = PR_FindWidget<QSlider>(Dialog(), "m_sldTime");
    m_btnPlayStop = PR_FindWidget<QToolButton>(Dialog(), "m_btnPlayStop");
    m_btnGoToFirst = PR_FindWidget<QToolButton>(Dialog(), "m_btnGoToFirst");
    m_btnRew = PR_FindWidget<QToolButton>(Dialog(), "m_btnRew");
    m_btnFor = PR_FindWidget<QToolButton>(Dialog(), "m_btnFor");
    m_btnGoToLast = PR_FindWidget<QToolButton>(Dialog(), "m_btnGoToLast");
    m_btnLoop = PR_FindWidget<QToolButton>(Dialog(), "m_btnLoop");
    m_lVolume = PR_FindWidget<QLabel>(Dialog(), "m_lVolume");
    m_sldVolume = PR_FindWidget<QSlider>(Dialog(), "m_sldVolume");
    m_chMute = PR_FindWidget<QCheckBox>(Dialog(), "m_chMute");
    m_btnShowSizeReport = PR_FindWidget<QPushButton>(Dialog(), "m_btnShowSizeReport");
}

void MMX_QuickTimePlaybackDlg::SetUpButtons()
{
    const unsigned colour = QApplication::palette().color(QPalette::Active, QPalette::Button).rgba();
    m_btnPlayStop->setIcon(RM_LoadFadeToggleWhiteIconSet(UT_String("tools/playback/play_on.png"),
                                                         UT_String("tools/playback/stop_on.png"), colour));
    m_btnGoToFirst->setIcon(RM_LoadFadeWhiteIconSet(UT_String("tools/playback/goto_first_on.png"), colour));
    m_btnRew->setIcon(RM_LoadFadeWhiteIconSet(UT_String("tools/playback/prev_frame_on.png"), colour));
    m_btnFor->setIcon(RM_LoadFadeWhiteIconSet(UT_String("tools/playback/next_frame_on.png"), colour));
    m_btnGoToLast->setIcon(RM_LoadFadeWhiteIconSet(UT_String("tools/playback/goto_last_on.png"), colour));
    m_btnLoop->setIcon(RM_LoadFadeToggleWhiteIconSet(UT_String("tools/playback/loop_on.png"), colour));
    m_btnPlayStop->setCheckable(true);
    m_btnLoop->setCheckable(true);
    // The toggled signal covers both directions and changes made by code, so one slot starts and
    // stops. The loop button needs no such care: its checked state and the view's looping flag
    // both start off and flip together on each click.
    connect(m_btnPlayStop, &QToolButton::toggled, this, &MMX_QuickTimePlaybackDlg::onBtnPlayStop);
    connect(m_btnGoToFirst, &QToolButton::clicked, this, &MMX_QuickTimePlaybackDlg::onBtnGoToFirst);
    connect(m_btnRew, &QToolButton::clicked, this, &MMX_QuickTimePlaybackDlg::onBtnRew);
    connect(m_btnFor, &QToolButton::clicked, this, &MMX_QuickTimePlaybackDlg::onBtnFor);
    connect(m_btnGoToLast, &QToolButton::clicked, this, &MMX_QuickTimePlaybackDlg::onBtnGoToLast);
    connect(m_btnLoop, &QToolButton::clicked, this, &MMX_QuickTimePlaybackDlg::onBtnLoop);
    // Nothing to play: the transport stays off.
    for (QWidget* control : std::initializer_list<QWidget*>{m_btnPlayStop, m_btnGoToFirst, m_btnRew, m_btnFor,
                                                            m_btnGoToLast, m_btnLoop, m_sldTime})
        control->setEnabled(m_source != nullptr);
}

void MMX_QuickTimePlaybackDlg::SetUpVolume()
{
    // The view reports sound only if it could make a player, so a movie whose sound cannot be
    // decoded loses these controls as well.
    if (!m_movieView->MovieContainSound()) {
        m_lVolume->hide();
        m_sldVolume->hide();
        m_chMute->hide();
        return;
    }
    const float volume = m_movieView->InitVolume();
    {
        // The view already has its volume from InitVolume. One third becomes slider position 333,
        // and this cut-off value is not sent back as a new volume.
        const QSignalBlocker blocked(m_sldVolume);
        m_sldVolume->setValue(int(volume * MMX_QuickTimePlaybackDlgParts::kSliderSteps));
    }
    connect(m_sldVolume, &QSlider::valueChanged, this, &MMX_QuickTimePlaybackDlg::onSldVolumeValueChanged);
    connect(m_chMute, &QCheckBox::pressed, this, &MMX_QuickTimePlaybackDlg::onChMutePressed);
}

void MMX_QuickTimePlaybackDlg::SetUpReport()
{
    if (!m_sizeReport) {
        m_btnShowSizeReport->hide();
        return;
    }
    m_sizeReportPanel->setPlainText(m_sizeReport->ToQString());
    FitReportWidth();
    connect(m_btnShowSizeReport, &QPushButton::clicked, this, &MMX_QuickTimePlaybackDlg::onBtnShowSizeReportClicked);
    updateBtnShowSizeReportText(true);
    // Without a movie the report is all there is to see.
    if (!m_source)
        onBtnShowSizeReportClicked();
}

// Measures the widest line in the panel's font, adds the space around the text, and keeps the
// result between 250 pixels and 80 percent of the available screen width. With 1920 pixels
// available the limit is 1536, so a line of 2000 pixels has to be scrolled sideways.
void MMX_QuickTimePlaybackDlg::FitReportWidth()
{
    using namespace MMX_QuickTimePlaybackDlgParts;
    QFontMetrics const metrics(m_sizeReportPanel->font());
    int widest = 0;
    for (QString const& line : m_sizeReport->ToQString().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The text's margins inside the document and the frame, and room for the vertical scroll bar.
    int const margins = 2 * static_cast<int>(std::ceil(m_sizeReportPanel->document()->documentMargin())) +
                        2 * m_sizeReportPanel->frameWidth() + metrics.averageCharWidth() +
                        m_sizeReportPanel->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QScreen const* screen = Dialog()->screen();
    int const most = screen ? static_cast<int>(screen->availableGeometry().width() * kReportMostScreenShare) : widest;
    // std::clamp requires a lower bound no greater than the upper one. With only 300 pixels
    // available the share is 240, so the upper bound is raised to 250.
    m_sizeReportPanel->setFixedWidth(
        std::clamp(widest + margins, kReportLeastWidth, std::max(most, kReportLeastWidth)));
}

void MMX_QuickTimePlaybackDlg::SetUpStatusBar()
{
    m_statusBar = new QStatusBar(Dialog());
    m_statusBar->setObjectName(QStringLiteral("m_statusBar"));
    m_statusBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_statusBar->setSizeGripEnabled(false);
    m_lCurrentTime = new QLabel(m_statusBar);
    m_lCurrentTime->setObjectName(QStringLiteral("m_lCurrentTime"));
    m_lTotalTime = new QLabel(m_statusBar);
    m_lTotalTime->setObjectName(QStringLiteral("m_lTotalTime"));
    // Written once, as the source stays the same for the dialog's whole life. Without a source the
    // play time is 0 and the total reads 00:00:00.00.
    m_lTotalTime->setText(
        UT_FormatMessage(MMX_QuickTimePlaybackDlgParts::Text("IDS_MMX_TOTAL"), FormatTime(m_movieView->GetPlayTime()))
            .ToQString());
    m_statusBar->addWidget(m_lCurrentTime, 1);
    m_statusBar->addWidget(m_lTotalTime);
    Dialog()->layout()->addWidget(m_statusBar);
}

// Takes off whole hours, then whole minutes, and leaves the seconds with their fraction. The
// fields are padded with spaces, which then become zeros: 3725.25 splits into 1, 2 and 5.25, is
// formatted as " 1: 2: 5.25" and ends as "01:02:05.25".
UT_String MMX_QuickTimePlaybackDlg::FormatTime(float seconds)
{
    const int hours = int(seconds / 3600.0f);
    const int minutes = int((seconds - float(hours) * 3600.0f) / 60.0f);
    const float rest = seconds - float(hours) * 3600.0f - float(minutes) * 60.0f;
    UT_String text = UT_FormatMessage("%2d:%2d:%5.2f", hours, minutes, double(rest));
    std::replace(text.begin(), text.end(), u' ', u'0');
    return text;
}

void MMX_QuickTimePlaybackDlg::updateCurrentTime(float seconds)
{
    const float playTime = m_movieView->GetPlayTime();
    {
        // An unblocked setValue would reach onSldTimeValueChanged, which stops the movie, so
        // playback would end at the first refresh that moved the slider. At 3 seconds of 12 the
        // slider goes to 250; a play time of 0 keeps it at 0 and avoids the division.
        const QSignalBlocker blocked(m_sldTime);
        m_sldTime->setValue(playTime > 0.0f ? int(seconds / playTime * MMX_QuickTimePlaybackDlgParts::kSliderSteps)
                                            : 0);
    }
    m_lCurrentTime->setText(
        UT_FormatMessage(MMX_QuickTimePlaybackDlgParts::Text("IDS_MMX_TIME_2"), FormatTime(seconds)).ToQString());
}

// The argument tells what the next click will do, not what the panel is doing now: true while the
// panel is hidden. The verb comes from the common strings and the noun is put into it.
void MMX_QuickTimePlaybackDlg::updateBtnShowSizeReportText(bool show)
{
    if (!m_sizeReport)
        return;
    using namespace MMX_QuickTimePlaybackDlgParts;
    const UT_String format = Common(show ? "IDS_COMMON_SHOWHIDE_SHOW" : "IDS_COMMON_SHOWHIDE_HIDE");
    m_btnShowSizeReport->setText(
        UT_FormatMessage(format, MMX_QuickTimePlaybackDlgParts::Text("IDS_MMX_SIZEREPORT_SHOWHIDE")).ToQString());
}

void MMX_QuickTimePlaybackDlg::onBtnPlayStop(bool on)
{
    if (on)
        onBtnPlay();
    else
        onBtnStop();
}

void MMX_QuickTimePlaybackDlg::onBtnPlay()
{
    // Stepping stops the movie, so the frame buttons stay off during playback. Both ways out,
    // onBtnStop and onTimer, turn them on again.
    m_btnRew->setEnabled(false);
    m_btnFor->setEnabled(false);
    m_movieView->Play();
    m_timer->start(MMX_QuickTimePlaybackDlgParts::kTimerMs);
}

void MMX_QuickTimePlaybackDlg::onBtnStop()
{
    // Stopping first freezes the view's position, so the time shown next is the one at which the
    // movie stays.
    m_movieView->Stop();
    m_timer->stop();
    updateCurrentTime(m_movieView->GetTimePointer());
    m_btnRew->setEnabled(true);
    m_btnFor->setEnabled(true);
}

// Follows the movie during playback and notices when it has stopped without the play button: at
// its end, through the time slider or through onBtnGoToLast. The view sends no signal for this, so
// the controls are put back here, up to one timer interval later.
void MMX_QuickTimePlaybackDlg::onTimer()
{
    const float now = m_movieView->GetTimePointer();
    updateCurrentTime(now);
    if (m_movieView->MovieIsPlaying())
        return;
    m_timer->stop();
    m_movieView->SetTimePointer(now);
    {
        // Releasing the button with signals on would run onBtnStop, although the movie has stopped
        // already and the rest is done here.
        const QSignalBlocker blocked(m_btnPlayStop);
        m_btnPlayStop->setChecked(false);
    }
    m_btnRew->setEnabled(true);
    m_btnFor->setEnabled(true);
}

void MMX_QuickTimePlaybackDlg::onBtnGoToFirst()
{
    // A playing movie plays on from the start, so the play button and the timer are left alone.
    m_movieView->GoToBeginning();
    updateCurrentTime(m_movieView->GetTimePointer());
}

void MMX_QuickTimePlaybackDlg::onBtnRew()
{
    m_movieView->Step(-1);
    // The view decides where a step lands, so the time is read back from it rather than worked out
    // here.
    updateCurrentTime(m_movieView->GetTimePointer());
}

void MMX_QuickTimePlaybackDlg::onBtnFor()
{
    m_movieView->Step(1);
    updateCurrentTime(m_movieView->GetTimePointer());
}

void MMX_QuickTimePlaybackDlg::onBtnGoToLast()
{
    // This stops a playing movie; the play button stays down until the next onTimer finds the view
    // stopped.
    m_movieView->GoToEnd();
    updateCurrentTime(m_movieView->GetTimePointer());
}

void MMX_QuickTimePlaybackDlg::onBtnLoop()
{
    m_movieView->ToggleLooping();
}

// Runs for changes by the user, as updateCurrentTime blocks its own. Position 250 of a 12 second
// movie is 3 seconds. SetTimePointer also stops playback, after which onTimer releases the play
// button.
void MMX_QuickTimePlaybackDlg::onSldTimeValueChanged(int value)
{
    const float seconds = float(value) * m_movieView->GetPlayTime() / MMX_QuickTimePlaybackDlgParts::kSliderSteps;
    updateCurrentTime(seconds);
    m_movieView->SetTimePointer(seconds);
}

void MMX_QuickTimePlaybackDlg::onSldVolumeValueChanged(int value)
{
    m_movieView->SetVolume(float(value) / MMX_QuickTimePlaybackDlgParts::kSliderSteps);
}

void MMX_QuickTimePlaybackDlg::onChMutePressed()
{
    // The press comes before the box toggles.
    m_movieView->Mute(!m_chMute->isChecked());
}

void MMX_QuickTimePlaybackDlg::onBtnShowSizeReportClicked()
{
    if (!m_sizeReport)
        return;
    // isHidden tells whether the panel itself was hidden. isVisible would not do, as it is false
    // for every child until the dialog is shown, and SetUpReport calls this slot from the
    // constructor.
    const bool visible = !m_sizeReportPanel->isHidden();
    updateBtnShowSizeReportText(visible);
    m_sizeReportPanel->setVisible(!visible);
}
