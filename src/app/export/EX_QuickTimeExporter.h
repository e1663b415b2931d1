#pragma once

#include "app/export/EX_ExporterBase.h"
#include "document/media/AS_SoundCol.h"
#include "document/scene/AS_SceneExportIterator.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/units/UT_Size.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/imagecodec/QT_AtomContainer.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class MMX_AudioTrackSource;
class MMX_VideoTrackSource;

// The movie exporter of File > Export: QuickTime movies, AVI, DV streams and image sequences, written by our own
// encoder over FFmpeg (EX_MovieWriter) from a video source that renders the scene frames and a sound source that
// mixes their sound cells. Each format keeps its settings in an atom container, stored per format in the user
// preferences (section "ExportQuickTime", the format's four characters).
class EX_QuickTimeExporter : public EX_ExporterBase
{
public:
    // The settings atoms the exporter reads and changes.
    static constexpr QT_OSType s_video = 0x76696465;        // 'vide'
    static constexpr QT_OSType s_spatial = 0x7370746C;      // 'sptl': codec type, codec, depth, spatial quality
    static constexpr QT_OSType s_temporal = 0x7470726C;     // 'tprl': temporal quality, frame rate, key frames
    static constexpr QT_OSType s_time = 0x74696D65;         // 'time'
    static constexpr QT_OSType s_frameRate = 0x66707320;    // 'fps '
    static constexpr QT_OSType s_width = 0x77647468;        // 'wdth'
    static constexpr QT_OSType s_height = 0x68656774;       // 'hegt'
    static constexpr QT_OSType s_videoEnabled = 0x656E7669; // 'envi'
    static constexpr QT_OSType s_soundEnabled = 0x656E736F; // 'enso'

    EX_QuickTimeExporter();
    ~EX_QuickTimeExporter() override;

    void GetFormatsInfo(std::vector<FormatInfo>& formats) const override;
    bool CustomizeSettings(unsigned long format, AS_SceneExportIterator const& scenes, QWidget* parent) override;
    // Throws QT_Exception('nilp') for a format it does not offer.
    bool PrepareExport(unsigned long format, PL_FileSpec const& file, AS_SceneExportIterator const& scenes,
                       VL_DrawingView* view, Settings settings, QWidget* parent) override;
    bool DoExport(UT_Progress* progress, UT_String* report) override;

    static bool ExporterIsSupported(unsigned long subtype);
    // The format's own settings dialog over a preview of the export: false when the user cancelled.
    bool RunCustomizationDialog(bool& video, bool& sound, QWidget* parent);
    // Frame 0 of the current scene through its camera, at the project's frame size, and one second of the first
    // sound (44100 Hz 16-bit stereo, silence where the sound is shorter; empty without sounds).
    void CreatePreviewMovie(QImage& picture, std::vector<std::int16_t>& sound) const;

    void SetDefaultSettings();
    void SetDocumentSettings();
    void DisableSounds();
    // False when nothing usable is stored; the settings are then as they were.
    bool LoadSettings(unsigned long subtype);
    void SaveSettings(unsigned long subtype) const;

    static int TryGetDepth(QT_AtomContainer const& settings, int defaultDepth);
    static void TrySetFrameRate(QT_AtomContainer& settings, int framesPerSecond);
    static UT_Size TryGetVideoSize(QT_AtomContainer const& settings, UT_Size const& defaultSize);
    static void TrySetVideoSize(QT_AtomContainer& settings, UT_Size const& size);

    // A format's settings as its encoder comes with them.
    static QT_AtomContainer DefaultComponentSettings(unsigned long subtype);
    QT_AtomContainer const& GetComponentSettings() const { return m_settings; }
    void SetComponentSettings(QT_AtomContainer const& settings) { m_settings = settings; }

private:
    int ProjectFrameRate() const;
    UT_Size ProjectFrameSize() const;
    UT_Size RenderedSize(UT_Size const& asked) const;
    // Warns that the movie, which ends with its pictures, cuts the sound that runs on after them.
    void SayWhereSoundIsCut() const;
    // The scenes to export and the sound they hold.
    void TakeScenes(unsigned long format, AS_SceneExportIterator const& scenes);
    // The format's settings, stored or default, fitted to the project.
    void ChooseSettings(unsigned long format, Settings settings);

    unsigned long m_subtype = 0;
    QT_AtomContainer m_settings;
    PL_FileSpec m_file;
    AS_SceneExportIterator m_scenes;
    std::optional<VL_DrawingView> m_view;
    std::unique_ptr<MMX_VideoTrackSource> m_videoSource;
    std::unique_ptr<MMX_AudioTrackSource> m_soundSource;
    AS_SoundCol m_sounds;
    std::optional<unsigned long> m_customized; // the format whose settings the user has chosen already
    bool m_hasVideo = false;
    bool m_hasSound = false;
    // The frames the sound cut at the movie's end would need; 0 when none is cut.
    int m_cutSoundEnd = 0;
    int m_width = 0;
    int m_height = 0;
    int m_depth = 24;
};
