#include "document/flash/FL_ExportMedia.h"

#include "document/flash/FL_Info.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_MediaObj.h"
#include "document/scene/AS_MediaSequence.h"
#include "document/swfmodel/flaCharacterInfo.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaSprite.h"

void FL_ExportMedia::AddToSeenMediaLinkLevels(AS_MediaLinkLevelObj const* level, unsigned int frame)
{
    AS_MediaSequence const* const sequence =
        level ? level->GetMediaSequenceUnderSeq(static_cast<int>(frame), 1) : nullptr;
    if (!sequence || !sequence->GetMediaObj())
        return;
    AS_MediaSequence const* const previous =
        frame > 0 ? level->GetMediaSequenceUnderSeq(static_cast<int>(frame) - 1, 1) : nullptr;
    auto const [seen, first] = m_seenMedia.try_emplace(sequence->GetMediaObj(), 1);
    if (!first && sequence != previous)
        ++seen->second;
}

int FL_ExportMedia::GetSeenRuns(AS_MediaObj const* media) const
{
    auto const seen = m_seenMedia.find(media);
    return seen == m_seenMedia.end() ? 0 : seen->second;
}

bool FL_ExportMedia::CanBeExportedAsSprite(AS_MediaLinkLevelObj const* level, unsigned int frame) const
{
    AS_MediaSequence const* const sequence =
        level ? level->GetMediaSequenceUnderSeq(static_cast<int>(frame), 1) : nullptr;
    AS_MediaObj const* const media = sequence ? sequence->GetMediaObj() : nullptr;
    return media && GetSeenRuns(media) > 1 && IsLoadable(*media);
}

bool FL_ExportMedia::IsLoadable(AS_MediaObj const& media) const
{
    auto const known = m_loadable.find(&media);
    if (known != m_loadable.end())
        return known->second;
    bool const loadable = media.Load() && media.GetPaletteList();
    m_loadable.emplace(&media, loadable);
    return loadable;
}

void FL_ExportMedia::PlaceSpriteInFrame(flaSprite* sprite, flaFrame& frame, int depth, int frameIndex,
                                        flaMatrix const& matrix, AS_MediaSequence const& sequence, FL_Info const& info)
{
    flaCharacterInfo placement(sprite, depth, matrix, sequence.ConvertLevelIndexToLinkIndex(frameIndex));
    placement.SetColorTransform(info.GetFlaColorTransform());
    frame.PlaceNewCharacterInFrame(placement);
}
