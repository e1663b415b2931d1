#pragma once

#include <cstdint>
#include <string>

class MMX_TrackSource;
class UT_Progress;

// Our movie encoder: it pulls the pictures of a video track source and the samples of a sound track source,
// converts them, encodes and muxes them into a movie file through FFmpeg, writing through DB_FileSystem. Everything
// is written under temporary names in the target's folder and renamed over the target only once the file is
// complete, so a failed or cancelled export leaves what was there before.
class EX_MovieWriter
{
public:
    // The formats, by their four-character subtypes.
    static constexpr std::uint32_t s_quickTimeMovie = 0x4D6F6F56; // 'MooV'
    static constexpr std::uint32_t s_avi = 0x56665720;            // 'VfW '
    static constexpr std::uint32_t s_dvStream = 0x64766321;       // 'dvc!'
    static constexpr std::uint32_t s_imageSequence = 0x67726578;  // 'grex'

    struct Settings
    {
        std::uint32_t subtype = s_quickTimeMovie;
        std::uint32_t codecType = 0; // 'rle ', 'cvid', 'dvc ', 'dvcp', 'png '; 0 the format's own
        int depth = 24;              // 24 or 32 (with alpha, where the codec keeps it)
        int spatialQuality = 0x400;  // 0 (least) .. 0x400 (lossless)
        int keyFrameRate = 0;        // frames between key frames; 0 the encoder's choice
        int frameRate = 12;          // of the scene's frames
        int width = 0;               // of the movie asked for: the written size is the nearest the codec takes
        int height = 0;
        // The shape the pictures are shown at (the camera's); 0 for the shape of the size asked for. A picture
        // written at another shape carries pixels that bring it back to this one.
        int shownWidth = 0;
        int shownHeight = 0;
        bool ntsc = false; // DV: NTSC rather than PAL
    };

    // Frames of the video source numbered from 0 (time scale frameRate × 100, 100 units a frame); sound in 44100 Hz
    // 16-bit stereo samples. The sound source may be null. A DV stream shows at each of its frames the scene frame
    // at that time. False when the user cancelled through the progress (which may be null). A failure throws
    // std::runtime_error naming the file and the reason. Either way, unless it succeeded, the target is untouched
    // and no temporary file is left.
    static bool Write(std::string const& target, Settings const& settings, MMX_TrackSource& video, int frameCount,
                      MMX_TrackSource* sound, UT_Progress* progress);

    // The file names an image sequence writes for the target "name.ext": name0001.ext, name0002.ext, ...
    static std::string ImageSequenceName(std::string const& target, int frame);
    struct Size
    {
        int width;
        int height;
    };
    // The size of the pictures written: the settings' size, brought to the nearest that the codec takes (Cinepak
    // takes multiples of 4); the rendered picture is scaled to it. A DV stream's size is the standard's.
    static Size WrittenSize(Settings const& settings);
    // How many frames the movie holds for so many scene frames (a DV stream runs at its own rate).
    static int OutputFrameCount(Settings const& settings, int sceneFrames);
};
