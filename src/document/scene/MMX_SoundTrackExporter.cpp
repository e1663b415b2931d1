#include "document/scene/MMX_SoundTrackExporter.h"

#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CollectSound.h"
#include "document/scene/AS_SceneExportIterator.h"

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

void MMX_SoundTrackExporter::DoExport(const AS_SceneExportIterator& exportIterator, AS_SoundCol& column)
{
    column.clear();
    try {
        AS_SceneExportIterator scenes(exportIterator);
        AS_CellIterator scene;
        int exported = 0;
        while (scenes.GetNextIterator(scene)) {
            // A scene without levels exports no frames, as the export's frame count has it.
            if (scene.IsEmptySelection())
                continue;
            int const top = scene.GetTopFrame();
            BuildSoundTrackForOneScene(scene, exported - top, column);
            exported += scene.GetBottomFrame() - top + 1;
        }
    } catch (...) {
        column.clear();
        throw;
    }
}
