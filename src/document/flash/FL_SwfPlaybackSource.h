#pragma once

#include "document/media/MMX_PlaybackSources.h"

#include <memory>

class AS_CameraLevelObj;
class CAnimationSetObj;
class MMX_FrameRenderer;
class PL_FileSpec;
class SR_BitMapCanvasQImage;
class SR_BitMapRenderer;

// An SWF movie as the playback dialog shows it: imported into a project of its own (never the user's: nothing is
// shown, announced, stored or undoable) and rendered frame by frame through a camera of the movie's size.
class FL_SwfPlaybackSource : public MMX_PlaybackSource
{
public:
    // Throws std::runtime_error when the file cannot be read or is no movie we can import.
    explicit FL_SwfPlaybackSource(PL_FileSpec const& file);
    ~FL_SwfPlaybackSource() override;

    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }
    double GetDuration() const override;
    // A movie shown from an SWF file plays no sound.
    UT_SharedPtr<MMX_SoundData> GetSound() const override;
    QImage const& PictureAt(double seconds) override;
    double NextPictureTime(double seconds) override;
    double PreviousPictureTime(double seconds) override;

    int GetFrameCount() const { return m_frameCount; }
    // The opaque picture of a movie frame, on the movie's background; a movie without frames shows only that.
    QImage const& Frame(int frame);

    // Registers the source for "swf" files.
    static void Register();

private:
    int FrameAt(double seconds) const;

    std::unique_ptr<CAnimationSetObj> m_project;
    std::unique_ptr<AS_CameraLevelObj> m_camera;
    std::unique_ptr<SR_BitMapCanvasQImage> m_canvas;
    std::unique_ptr<SR_BitMapRenderer> m_adaptor;
    std::unique_ptr<MMX_FrameRenderer> m_renderer;
    QImage m_picture;
    int m_shown = -1;
    int m_width = 0;
    int m_height = 0;
    int m_frameCount = 0;
    double m_frameRate = 12.0;
};
