#pragma once

#include "document/media/AS_SoundCol.h"
#include "document/scene/AS_CellIterator.h"

#include <QObject>

#include <memory>

class MMX_SoundPlayer;
class QTimer;

// Plays the sound of the media under the current cell: every sound cell of the media's scene, mixed, from the first
// selected frame to the end of the selection (to the end of the media when one cell is selected). A 50 ms timer
// stops the player once that time is reached or the stream has ended.
class MMX_MediaSoundPlayer : public QObject
{
    Q_OBJECT

public:
    explicit MMX_MediaSoundPlayer(const AS_CellIterator& iterator);
    ~MMX_MediaSoundPlayer() override;

    // Nothing happens while a player exists, without a media under the current cell or without sound in it.
    void PlayMedia(int framesPerSecond);
    void StopMedia();

    bool IsPlaying() const { return m_player != nullptr; }
    // Seconds from the start of the media at which playback stops.
    float GetStopTime() const { return m_stopTime; }

protected slots:
    void OnTimeout();

private:
    AS_SoundCol m_column;
    std::unique_ptr<MMX_SoundPlayer> m_player;
    float m_stopTime = 0.0f;
    QTimer* m_timer;
    AS_CellIterator m_iterator;
};
