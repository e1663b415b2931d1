#pragma once

#include <QElapsedTimer>
#include <QRect>
#include <QWidget>

#include <atomic>
#include <memory>

class MMX_PlaybackSource;
class MMX_SoundPlayer;

// Shows a movie's pictures letterboxed in the widget and drives its playback: play, stop, loop, the start and the
// end, one picture either way, volume and mute. The sound plays through a sound player and the pictures follow its
// clock; a silent movie follows a steady clock. The widget does not own the source.
class MMX_QuickTimeWnd : public QWidget
{
    Q_OBJECT

public:
    explicit MMX_QuickTimeWnd(QWidget* parent);
    ~MMX_QuickTimeWnd() override;

    // Shows the source's first picture at its natural size; null shows white.
    void SetMovie(MMX_PlaybackSource* source);
    void GetNaturalSize(int& width, int& height) const;
    QSize sizeHint() const override;
    // Seconds.
    float GetPlayTime() const;
    float GetTimePointer() const;
    // Stops and shows the picture at the time.
    void SetTimePointer(float seconds);
    bool MovieIsPlaying() const { return m_playing; }
    bool MovieContainSound() const;
    bool IsLooping() const { return m_looping; }
    // Repaints the picture at the current time at once.
    void DrawMovie();
    // Volume 1/3, not muted; answers the volume.
    float InitVolume();
    // The volume as 8.8 fixed point, negative while muted.
    int GetMovieVolume() const { return m_volume; }
    // Where the picture is drawn within the widget.
    QRect GetMovieBox() const;

public slots:
    void Play();
    void Stop();
    void GoToBeginning();
    void GoToEnd();
    // Only the sign counts.
    void Step(int direction);
    void ToggleLooping();
    void SetVolume(float volume);
    void Mute(bool mute);

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void StartClock(double seconds);
    double ClockTime() const;
    void MoveTo(double seconds);
    void ApplyGain();

    MMX_PlaybackSource* m_source = nullptr;
    std::unique_ptr<MMX_SoundPlayer> m_player;
    std::shared_ptr<std::atomic<float>> m_gain;
    QElapsedTimer m_clock;
    double m_clockStart = 0.0;
    double m_time = 0.0;
    int m_timer = 0;
    int m_volume = 256;
    bool m_playing = false;
    bool m_looping = false;
    bool m_muted = false;
};
