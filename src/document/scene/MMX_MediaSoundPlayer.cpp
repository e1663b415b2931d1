/*
 * Plays the sound of the media sequence under the iterator's current cell. PlayMedia collects the
 * sounds, seeks to the top frame of the selection and starts a timer, whose ticks compare the play
 * time with m_stopTime and end playback through StopMedia. A non-null m_player marks playback as
 * running.
 */
#include "document/scene/MMX_MediaSoundPlayer.h"

#include "document/media/MMX_SoundPlayer.h"
#include "document/media/MMX_SoundTrackDataIterator.h"
#include "document/scene/AS_CollectSound.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_MediaObj.h"
#include "document/scene/AS_MediaSequence.h"

#include <QTimer>

#include <exception>

MMX_MediaSoundPlayer::MMX_MediaSoundPlayer(const AS_CellIterator& iterator)
    : m_timer(new QTimer(this)), m_iterator(iterator)
{
    connect(m_timer, &QTimer::timeout, this, &MMX_MediaSoundPlayer::OnTimeout);
}

MMX_MediaSoundPlayer::~MMX_MediaSoundPlayer() = default;

void MMX_MediaSoundPlayer::PlayMedia(int framesPerSecond)
{
    // A call during playback is ignored, and the rate must be positive because it divides the
    // frame counts below.
    if (m_player || framesPerSecond <= 0)
        return;
    auto* level = dynamic_cast<AS_MediaLinkLevelObj*>(m_iterator.GetCurrentLevelPtr());
    const AS_MediaSequence* sequence =
        level ? level->GetMediaSequenceUnderSeq(m_iterator.GetCurrentFrame(), 1) : nullptr;
    if (!sequence || !sequence->GetMediaObj())
        return;
    AS_CellIterator media;
    if (!sequence->GetMediaObj()->GetCellIterator(media))
        return;
    media.BeginVisibleFullIteration(true);
    m_column.clear();
    AS_CollectSound(media, false, true, m_column, 0);
    if (m_column.empty())
        return;

    const int top = m_iterator.GetTopFrame();
    // A single selected cell plays on to the sequence's stop frame; a larger selection ends at its
    // bottom frame.
    const bool oneCell =
        m_iterator.GetTopFrame() == m_iterator.GetBottomFrame() && m_iterator.GetLeftIdx() == m_iterator.GetRightIdx();
    const int bottom = oneCell ? static_cast<int>(sequence->GetStopFrame()) : m_iterator.GetBottomFrame();
    const auto start = static_cast<int>(sequence->GetStartFrame());
    try {
        auto* track = new MMX_SoundTrackDataIterator(true, 44100, 16, 2, framesPerSecond);
        track->AddBuffers(m_column);
        std::unique_ptr<MMX_SoundPlayer> player = MMX_SoundPlayer::CreateSoundPlayer(track);
        // Both times count from the sequence's start, not from the seek position. At 24 frames per
        // second with start 10, top 22 and bottom 58, playback runs from 0.5 to 2 seconds.
        m_stopTime = static_cast<float>(bottom - start) / static_cast<float>(framesPerSecond);
        player->Seek(static_cast<float>(top - start) / static_cast<float>(framesPerSecond));
        player->Play();
        // Stored only after Play returns, so a failure leaves m_player null and a later call can
        // try again.
        m_player = std::move(player);
        m_timer->start(50);
    } catch (const std::exception&) {
        // A media whose sound cannot be played stays silent; the mixer has told the user of unreadable sounds.
    }
}

void MMX_MediaSoundPlayer::StopMedia()
{
    m_timer->stop();
    if (m_player) {
        m_player->Stop();
        m_player.reset();
    }
}

void MMX_MediaSoundPlayer::OnTimeout()
{
    if (!m_player)
        return;
    // A negative time also ends playback. The check runs about every 50 ms, so sound can run
    // slightly past the stop time.
    const float now = m_player->GetCurrentPlayTime();
    if (now < 0.0f || now >= m_stopTime)
        StopMedia();
}
