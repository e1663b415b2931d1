#include "document/scene/MMX_SoundTrackExporter.h"

#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CollectSound.h"
#include "document/scene/AS_SceneExportIterator.h"

#include <algorithm>

void MMX_SoundTrackExporter::BuildSoundTrackForOneScene(AS_CellIterator& iterator, int offset, AS_SoundCol& column)
{
    AS_SoundCol collected;
    AS_CollectSound(iterator, false, true, collected, 0);
    int const top = iterator.GetTopFrame();
    int const bottom = iterator.GetBottomFrame();
    for (AS_SoundColElem element : collected) {
        int const start = element.m_startFrame;
        int const end = element.m_stopFrame;
        // Starts inside the range, ends inside it, or spans it whole.
        bool const overlaps =
            (top <= start && start < bottom) || (top < end && end <= bottom) || (start < top && end > bottom);
        if (!overlaps)
            continue;
        element.m_offset += offset;
        column.push_back(element);
    }
}

namespace {

// Walks the exported scenes in order, handing each with the offset that puts its top frame on the count of frames
// exported before it; answers the count of all exported frames.
template <typename Visit> int WalkExportedScenes(const AS_SceneExportIterator& exportIterator, Visit const& visit)
{
    AS_SceneExportIterator scenes(exportIterator);
    AS_CellIterator scene;
    int exported = 0;
    while (scenes.GetNextIterator(scene)) {
        // A scene without levels exports no frames, as the export's frame count has it.
        if (scene.IsEmptySelection())
            continue;
        int const top = scene.GetTopFrame();
        visit(scene, exported - top);
        exported += scene.GetBottomFrame() - top + 1;
    }
    return exported;
}

} // namespace

void MMX_SoundTrackExporter::DoExport(const AS_SceneExportIterator& exportIterator, AS_SoundCol& column)
{
    column.clear();
    try {
        WalkExportedScenes(exportIterator, [&](AS_CellIterator& scene, int offset) {
            BuildSoundTrackForOneScene(scene, offset, column);
        });
    } catch (...) {
        column.clear();
        throw;
    }
}

int MMX_SoundTrackExporter::CutSoundEnd(const AS_SceneExportIterator& exportIterator)
{
    int soundEnd = 0;
    int const exported = WalkExportedScenes(exportIterator, [&](AS_CellIterator& scene, int offset) {
        AS_SoundCol sounds;
        BuildSoundTrackForOneScene(scene, offset, sounds);
        int const picturesEnd = scene.GetMaxVisibleRange() + 1 + offset;
        for (const AS_SoundColElem& sound : sounds) {
            int const end = sound.m_offset + sound.m_stopFrame;
            if (end > picturesEnd)
                soundEnd = std::max(soundEnd, end);
        }
    });
    return soundEnd > exported ? soundEnd : 0;
}
