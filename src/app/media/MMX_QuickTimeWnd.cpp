/*
 * Plays a movie by keeping one position, m_time, which paintEvent turns into a picture. While
 * playing, a timer copies ClockTime into m_time and asks for a repaint; while stopped, MoveTo sets
 * it directly. Stop therefore comes before each move, or the next tick would overwrite the new
 * position. Volume and mute reach the sound through an atomic gain shared by the widget and the
 * stream that feeds the player.
 */
#include "app/media/MMX_QuickTimeWnd.h"

#include "document/media/MMX_PlaybackSources.h"
#include "document/media/MMX_SoundData.h"
#include "document/media/MMX_SoundDataIterator.h"
#include "document/media/MMX_SoundDataIteratorInterface.h"
#include "document/media/MMX_SoundPlayer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <exception>

namespace MMX_QuickTimeWndParts {

// Play at the very end starts over.
constexpr double kRestartMargin = 0.1;
// The picture follows the clock closely without spinning the event loop.
constexpr int kTickMs = 10;
constexpr float kInitialVolume = 1.0f / 3.0f;
// The volume level that stands for a gain of 1: level 128 halves the samples.
constexpr int kUnity = 256;

// Scales the 16-bit samples of a stream by a gain that the user interface changes while the stream plays.
class GainStream : public MMX_SoundDataIteratorInterface
{
public:
    GainStream(std::unique_ptr<MMX_SoundDataIteratorInterface> source, std::shared_ptr<std::atomic<float>> gain)
        : m_source(std::move(source)), m_gain(std::move(gain))
    {
    }
    void Begin(unsigned long rate, int bits, int channels) override
    {
        m_source->Begin(rate, bits, channels);
        // The format is copied after the source's Begin, so that the gain loop counts channels as
        // the source reports them.
        m_sampleRate = m_source->m_sampleRate;
        m_channels = m_source->m_channels;
        m_bitsPerSample = m_source->m_bitsPerSample;
    }
    void Seek(unsigned long frame) override { m_source->Seek(frame); }
    bool FillNextBuffer(void* buffer, unsigned long& frames) override
    {
        if (!m_source->FillNextBuffer(buffer, frames))
            return false;
        // Read once per buffer, so a new volume is heard from the next filled buffer on. Relaxed
        // order is enough, as no other data depends on this value.
        const float gain = m_gain->load(std::memory_order_relaxed);
        if (m_bitsPerSample == 16 && gain != 1.0f) {
            auto* samples = static_cast<std::int16_t*>(buffer);
            const std::size_t count = std::size_t(frames) * std::size_t(m_channels);
            for (std::size_t i = 0; i < count; ++i)
                samples[i] = std::int16_t(std::clamp(std::lround(samples[i] * gain), -32768L, 32767L));
        }
        return true;
    }
    unsigned long GetSampleCount() const override { return m_source->GetSampleCount(); }

private:
    std::unique_ptr<MMX_SoundDataIteratorInterface> m_source;
    std::shared_ptr<std::atomic<float>> m_gain;
};

} // namespace MMX_QuickTimeWndParts

MMX_QuickTimeWnd::MMX_QuickTimeWnd(QWidget* parent)
    : QWidget(parent), m_gain(std::make_shared<std::atomic<float>>(1.0f))
{
    // This promises Qt that every pixel is painted, so paintEvent has to fill the whole widget
    // before it draws the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(80, 60);
}

MMX_QuickTimeWnd::~MMX_QuickTimeWnd()
{
    if (m_player)
        m_player->Stop();
}

void MMX_QuickTimeWnd::SetMovie(MMX_PlaybackSource* source)
{
    // Stop may ask the old source for its duration, so that source must still exist when a new one
    // is set.
    Stop();
    m_player.reset();
    m_source = source;
    m_time = 0.0;
    if (m_source && m_source->GetSound()) {
        try {
            std::unique_ptr<MMX_SoundDataIteratorInterface> decoder =
                MMX_SoundDataIterator::CreateSoundIterator(m_source->GetSound());
            if (decoder)
                m_player = MMX_SoundPlayer::CreateSoundPlayer(
                    new MMX_QuickTimeWndParts::GainStream(std::move(decoder), m_gain));
        } catch (const std::exception&) {
            // Sound that cannot be decoded leaves the movie silent.
            m_player.reset();
        }
    }
    if (m_source) {
        int width = 0;
        int height = 0;
        GetNaturalSize(width, height);
        resize(std::max(width, minimumWidth()), std::max(height, minimumHeight()));
    }
    update();
}

void MMX_QuickTimeWnd::GetNaturalSize(int& width, int& height) const
{
    width = m_source ? m_source->GetWidth() : 0;
    height = m_source ? m_source->GetHeight() : 0;
}

QSize MMX_QuickTimeWnd::sizeHint() const
{
    int width = 0;
    int height = 0;
    GetNaturalSize(width, height);
    return {width, height};
}

float MMX_QuickTimeWnd::GetPlayTime() const
{
    return m_source ? float(m_source->GetDuration()) : 0.0f;
}

float MMX_QuickTimeWnd::GetTimePointer() const
{
    if (!m_source)
        return 0.0f;
    // During playback m_time is only as fresh as the last tick, so the clock is read instead. It
    // can run past the end before a tick notices, hence the limit.
    return float(m_playing ? std::min(ClockTime(), m_source->GetDuration()) : m_time);
}

bool MMX_QuickTimeWnd::MovieContainSound() const
{
    return m_player != nullptr;
}

// Sets the steady clock and the sound to the same position, so that ClockTime can change from one
// to the other when the sound ends before the pictures.
void MMX_QuickTimeWnd::StartClock(double seconds)
{
    m_clockStart = seconds;
    m_clock.start();
    if (m_player) {
        m_player->Stop();
        m_player->Seek(float(seconds));
        m_player->Play();
    }
}

double MMX_QuickTimeWnd::ClockTime() const
{
    // The sound's clock while it plays; past its end (or without sound) a steady one.
    if (m_player && m_player->IsPlaying()) {
        const float played = m_player->GetCurrentPlayTime();
        if (played >= 0.0f)
            return played;
    }
    // Started at 2.0 with 1.5 seconds elapsed, this gives 3.5.
    return m_clockStart + double(m_clock.nsecsElapsed()) / 1e9;
}

void MMX_QuickTimeWnd::MoveTo(double seconds)
{
    m_time = std::clamp(seconds, 0.0, m_source ? m_source->GetDuration() : 0.0);
    DrawMovie();
}

void MMX_QuickTimeWnd::SetTimePointer(float seconds)
{
    Stop();
    MoveTo(seconds);
}

void MMX_QuickTimeWnd::DrawMovie()
{
    repaint();
}

void MMX_QuickTimeWnd::Play()
{
    if (!m_source)
        return;
    // In a 10 second movie, 9.95 starts over while 9.8 resumes.
    if (m_time >= m_source->GetDuration() - MMX_QuickTimeWndParts::kRestartMargin)
        m_time = 0.0;
    StartClock(m_time);
    m_playing = true;
    // Stop leaves the timer to end itself at its next tick. Playing again before then reuses it
    // rather than starting a second one.
    if (m_timer == 0)
        m_timer = startTimer(MMX_QuickTimeWndParts::kTickMs);
}

void MMX_QuickTimeWnd::Stop()
{
    if (!m_source)
        return;
    // The time is taken before the player stops, since ClockTime reads the player's clock only
    // while it is playing.
    if (m_playing)
        m_time = std::min(ClockTime(), m_source->GetDuration());
    if (m_player)
        m_player->Stop();
    m_playing = false;
}

void MMX_QuickTimeWnd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer)
        return QWidget::timerEvent(event);
    if (!m_source)
        return;
    if (!m_playing) {
        killTimer(m_timer);
        m_timer = 0;
        return;
    }
    const double now = ClockTime();
    const double duration = m_source->GetDuration();
    // At the end the movie either restarts, sound included, or rests exactly on its duration with
    // m_playing off, which callers can see through MovieIsPlaying.
    if (now >= duration) {
        if (m_looping) {
            m_time = 0.0;
            StartClock(0.0);
        } else {
            m_time = duration;
            if (m_player)
                m_player->Stop();
            m_playing = false;
            killTimer(m_timer);
            m_timer = 0;
        }
    } else {
        m_time = now;
    }
    update();
}

void MMX_QuickTimeWnd::ToggleLooping()
{
    m_looping = !m_looping;
}

void MMX_QuickTimeWnd::GoToBeginning()
{
    // Remembered here because Stop clears it.
    const bool playing = m_playing;
    Stop();
    MoveTo(0.0);
    if (playing)
        Play();
}

void MMX_QuickTimeWnd::GoToEnd()
{
    Stop();
    MoveTo(m_source ? m_source->GetDuration() : 0.0);
}

void MMX_QuickTimeWnd::Step(int direction)
{
    if (!m_source || direction == 0)
        return;
    Stop();
    try {
        const double now = m_time;
        const double target = direction > 0 ? m_source->NextPictureTime(now) : m_source->PreviousPictureTime(now);
        // A target that does not lie beyond the current time in the wanted direction means no
        // further picture there, so the step goes to the end or the start.
        if (direction > 0 && target <= now)
            MoveTo(m_source->GetDuration());
        else if (direction < 0 && target >= now)
            MoveTo(0.0);
        else
            MoveTo(target);
    } catch (const std::exception&) {
        // A picture that cannot be decoded ends the step where it was.
    }
}

void MMX_QuickTimeWnd::ApplyGain()
{
    m_gain->store(m_volume < 0 ? 0.0f : float(m_volume) / MMX_QuickTimeWndParts::kUnity, std::memory_order_relaxed);
}

void MMX_QuickTimeWnd::SetVolume(float volume)
{
    if (!m_source)
        return;
    // A volume of 0.5 gives level 128, stored as -128 while muted; ApplyGain turns any negative
    // level into silence.
    const int level = int(volume * MMX_QuickTimeWndParts::kUnity);
    m_volume = m_muted ? -level : level;
    ApplyGain();
}

void MMX_QuickTimeWnd::Mute(bool mute)
{
    // Muting flips the sign and so keeps the level for later: 85, -85, 85. A repeated call has to
    // be ignored, as a second flip would bring the sound back.
    if (!m_source || mute == m_muted)
        return;
    m_muted = mute;
    m_volume = -m_volume;
    ApplyGain();
}

float MMX_QuickTimeWnd::InitVolume()
{
    SetVolume(MMX_QuickTimeWndParts::kInitialVolume);
    Mute(false);
    return MMX_QuickTimeWndParts::kInitialVolume;
}

// Fits the picture to the full width if the height allows, else to the full height, and centres
// it. A 1920 by 1080 movie in an 800 by 600 widget gets 800 by 450 at y 75; in 800 by 400 it gets
// 711 by 400 at x 44. Without a natural size the whole widget is the box, which avoids dividing by
// zero.
QRect MMX_QuickTimeWnd::GetMovieBox() const
{
    int naturalWidth = 0;
    int naturalHeight = 0;
    GetNaturalSize(naturalWidth, naturalHeight);
    if (naturalWidth <= 0 || naturalHeight <= 0)
        return rect();
    const double width = this->width();
    const double height = this->height();
    if (width * naturalHeight / naturalWidth <= height) {
        const int boxHeight = int(width * naturalHeight / naturalWidth);
        return QRect(0, (int(height) - boxHeight) / 2, int(width), boxHeight);
    } else {
        const int boxWidth = int(height * naturalWidth / naturalHeight);
        return QRect((int(width) - boxWidth) / 2, 0, boxWidth, int(height));
    }
}

void MMX_QuickTimeWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

void MMX_QuickTimeWnd::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    if (!m_source) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    painter.fillRect(rect(), Qt::black);
    // Decoding happens inside the paint event, and Qt does not support exceptions passing through
    // its event handling, so they end here.
    try {
        const QImage& picture = m_source->PictureAt(m_time);
        if (!picture.isNull())
            painter.drawImage(GetMovieBox(), picture);
    } catch (const std::exception&) {
        // A picture that cannot be decoded leaves the box dark.
    }
}
