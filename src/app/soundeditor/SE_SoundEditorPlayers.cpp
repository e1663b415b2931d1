/*
 * Builds sound players by choosing the data iterator each one reads from: a track iterator for the
 * mixed level, a buffer iterator for a single clip.
 */
#include "app/soundeditor/SE_SoundEditorPlayers.h"

#include "app/soundeditor/SE_SoundLevelDlgData.h"
#include "document/media/AS_SoundCol.h"
#include "document/media/MMX_SoundBufferDataIterator.h"
#include "document/media/MMX_SoundTrackDataIterator.h"

std::unique_ptr<MMX_SoundPlayer> SE_CreateLevelPlayer(SE_SoundLevelDlgData& model, long stopFrame)
{
    auto iterator = std::make_unique<MMX_SoundTrackDataIterator>(true, 22050, 16, 2, model.GetFrameRate());
    AS_SoundCol column;
    // The elements are copied into a local column, because the list belongs to the model, which
    // replaces it on the next call.
    if (std::vector<AS_SoundColElem>* elements = model.InitLevelPlayBack())
        column.assign(elements->begin(), elements->end());
    iterator->AddBuffers(column);
    if (stopFrame > 0)
        iterator->SetStopFrame(static_cast<unsigned long>(stopFrame));
    return MMX_SoundPlayer::CreateSoundPlayer(iterator.release());
}

std::unique_ptr<MMX_SoundPlayer> SE_CreateClipPlayer(SE_SoundLevelDlgData& model, long clip)
{
    return MMX_SoundPlayer::CreateSoundPlayer(new MMX_SoundBufferDataIterator(model.GetSoundBuffer(clip), -1));
}
