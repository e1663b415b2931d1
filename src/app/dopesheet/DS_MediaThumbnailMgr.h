#pragma once

#include <QImage>

class AS_MediaLinkLevelObj;

// The picture of a media-link cell: the frame of the nested scene that the cell shows, made afresh on every call.
// Rendering looks through a camera made for the picture, so the media's scene is never changed by painting.
class DS_MediaThumbnailMgr
{
public:
    static constexpr int kSize = 50;

    // The background is 0x00BBGGRR. A frame without a covering sequence gives a transparent picture; a media that
    // cannot be loaded a picture of the background alone.
    static QImage GetPixmap(const AS_MediaLinkLevelObj* level, int frame, unsigned long background);
};
