#pragma once

#include <cstdint>
#include <map>

class AS_MediaLinkLevelObj;
class AS_MediaObj;
class AS_MediaSequence;
class FL_FlashExport;
class FL_Info;
class flaFrame;
class flaMatrix;
class flaSprite;
class UT_String;

// Media-link levels as sprites: a media the export shows in more than one run is written once, as a sprite with
// the media's frames, and placed wherever it is shown; a media shown in a single run goes into the main timeline.
// The preparation pass counts the runs; the export pass asks which levels become sprites and places them.
class FL_ExportMedia
{
public:
    FL_ExportMedia() = default;
    FL_ExportMedia(FL_ExportMedia const&) = delete;
    FL_ExportMedia& operator=(FL_ExportMedia const&) = delete;

    // Counts the frame: the first frame of every run of a media, on this level or another, is one run more.
    void AddToSeenMediaLinkLevels(AS_MediaLinkLevelObj const* level, unsigned int frame);
    // How many runs of the media the preparation pass saw.
    int GetSeenRuns(AS_MediaObj const* media) const;
    // Whether the media the level shows at the frame was seen in more than one run and can be loaded. A media
    // that cannot be loaded has no content to make a sprite of: it is written like a media shown once.
    bool CanBeExportedAsSprite(AS_MediaLinkLevelObj const* level, unsigned int frame) const;

    // The media the level shows at the frame when it was seen in more than one run but cannot be loaded; null
    // otherwise.
    AS_MediaObj const* MediaThatCannotBeLoaded(AS_MediaLinkLevelObj const* level, unsigned int frame) const;

    // Places the sprite of the media the level shows at the frame, building it on first use: every frame of the
    // media's scene rendered by the engine into the sprite's own timeline, everything it creates charged to one
    // size-report item under the level's. Nothing for a media that cannot be loaded.
    void ExportLevelAsSprite(FL_FlashExport& engine, flaFrame& frame, unsigned int frameIndex, FL_Info const& info,
                             int depth, AS_MediaLinkLevelObj& level, std::uint32_t costCode, flaMatrix const& matrix);

    // Places the sprite at the depth, on the media frame the sequence shows at the frame, with the level's colour
    // transform.
    static void PlaceSpriteInFrame(flaSprite* sprite, flaFrame& frame, int depth, int frameIndex,
                                   flaMatrix const& matrix, AS_MediaSequence const& sequence, FL_Info const& info);

private:
    // Whether the media's scene loads; asked once per media, so that a media that fails is not tried (and reported)
    // again at every frame.
    bool IsLoadable(AS_MediaObj const& media) const;

    flaSprite* BuildSprite(FL_FlashExport& engine, AS_MediaObj const& media, UT_String const& name,
                           std::uint32_t costCode);

    std::map<AS_MediaObj const*, flaSprite*> m_sprites;
    std::map<AS_MediaObj const*, int> m_seenMedia;
    mutable std::map<AS_MediaObj const*, bool> m_loadable;
};
