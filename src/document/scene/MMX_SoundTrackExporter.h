#pragma once

class AS_CellIterator;
class AS_SceneExportIterator;
class AS_SoundCol;

// Gathers the sound cells that fall into exported frames into one sound column, each element shifted to the frame
// at which it sounds in the output: the movie export's sound track, and the column the timeline plays.
class MMX_SoundTrackExporter
{
public:
    // Replaces the column's content with the sound of every scene of the export, end to end: each scene's top frame
    // lands on the count of frames exported before it. If anything throws, the column is left empty and the
    // exception passes on.
    void DoExport(const AS_SceneExportIterator& exportIterator, AS_SoundCol& column);
    // Appends the sounds of the iterator's levels (media-link levels give their media's) that overlap its frames,
    // each with the offset added. Exceptions pass on as they come.
    void BuildSoundTrackForOneScene(AS_CellIterator& iterator, int offset, AS_SoundCol& column);
    // The export's frames end with its pictures, so a sound that runs on past the last picture of its scene is cut
    // where the export ends. Answers the frame count of the output that the longest such sound would need, or 0
    // when every sound ends within the export (a range that ends before the pictures do chose to end its sound).
    int CutSoundEnd(const AS_SceneExportIterator& exportIterator);
};
