#pragma once

#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CellLevelInterface.h"
#include "document/scene/AS_MediaName.h"
#include "document/scene/AS_MediaSequence.h"

#include <vector>

class AS_CommonSoundLevel;
class AS_MediaLinkComposition;
class AS_MediaManager;
class AS_SoundCol;
class DD_DropMode;
class SP_Cube;
class TB_TemplateNodeInterface;

// A level whose cells show library templates played as nested scenes: an ordered list of media sequences, ascending
// by start frame and never overlapping. The frame column names, for each level frame, the first sequence that stops
// after it, so that the sequence under a frame (asked for on every composed frame) is one indexed read.
//
// Stored as a clonable level (with its AS_CommonSoundLevel), the sequence count (u32) and the sequences, then the
// element properties.
class AS_MediaLinkLevelObj : public AS_BaseLevelElement, public AS_CellLevelInterface
{
public:
    using SequenceList = std::vector<AS_MediaSequence>;

    // For the type registry; Load fills it.
    AS_MediaLinkLevelObj();
    AS_MediaLinkLevelObj(const DopeSheetLevelId& id, AS_CommonSoundLevel* common);
    ~AS_MediaLinkLevelObj() override;

    static AS_MediaLinkLevelObj* BuildLevel(const UT_String& name, const DopeSheetLevelId& id);
    // What the compositor installs to find the nested scene these levels show at a frame.
    static AS_MediaLinkComposition* Composition();

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;
    int Range() const override;
    bool IsEmpty(int firstFrame, int lastFrame) override;
    int FirstFrame() const override;
    int LastFrame() const override { return ComputeMaxRange(); }
    int LastDrawableFrame() const override { return ComputeMaxRange(); }
    UT_String GetExtension() const override { return UT_String("med"); }
    UT_String GetSubDir() const override { return UT_String("Sound"); }
    void Draw(CGraphicOps& ops, int frame) override;
    void PurgeForDelete() override;
    void StoreWithoutCommon(CPersistentStore& store) override;
    void LoadWithoutCommon(CPersistentStore& store) override;
    AS_ClonableLevel* Duplicate(const UT_String& name, DopeSheetLevelId id, bool withData) override;
    bool IsDuplicatable() const override { return true; }
    AS_ClonableLevel* Clone(const DopeSheetLevelId& id, bool withData) override;
    bool IsClonable() const override { return true; }
    void DropProperties(DD_DragDataStore* store, bool apply) override;
    DD_DragDataStore* CreateLevelProperties() override;
    // The media objects and drag records of the sequences that overlap [from, from + count).
    CPersistentObjBase* CreateSequence(long from, long count, DB_RegisterObjList& objects,
                                       const DD_DragMode& mode) override;
    bool DropSequence(long from, long count, CPersistentObjBase& data, const DD_DropMode& mode,
                      DD_SharedCellsBankList& banks, DB_RegisterObjList& objects, bool flag) override;
    // The (x, y) extent of the bounding cube; empty where no sequence covers the frame or the media shows nothing.
    GR_Box2d GetBBox(int frame) const override;
    bool IsIntersecting(int frame, const GR_BezierPath2d& path) const override;
    // Extends the cube by what the covering sequence's media shows at the frame.
    void GetBoundingCube(int frame, SP_Cube& cube) const;

    void CreateCells(int frame, bool insert, int count) override;
    void DeleteCells(int frame, int count, bool shift) override;
    using AS_CellLevelInterface::DeleteCells;

    virtual void SetElementStartFrame(int frame) { SetFirstFrame(frame); }
    // Gives the exposures from the frame on, count frames' worth, timing frames each; first and end get the first
    // frame retimed and the frame after the last one (-1 both when the frame is past the level).
    void SetTiming(unsigned frame, int count, int timing, int& first, int& end);
    // The run of frames around the frame that shows one frame of one media: moves the frame to its start and
    // returns its length. In a gap, the frames up to the next sequence.
    int GetCurrentExposure(int& frame) const;
    void GetRangeTiming(int from, int to, std::vector<int>& lengths) const;
    // One name per media object the level shows, with its frames "1" up to its length.
    void GetNameCol(std::vector<AS_MediaName>& col) const;
    void SetCellName(AS_MediaObj* media, int mediaFrame, int frame, int count);
    // item is the 0-based media frame for the names of GetNameCol.
    void SetCellName(const AS_MediaName& name, int item, unsigned frame, unsigned count);
    void GetCellName(unsigned frame, AS_MediaName& name) const;
    bool CanCreateDrawing() const { return false; }
    // The sounds of every sequence's media, in sequence order.
    void GetSoundBufferIds(AS_SoundCol& list, bool streamedOnly) const;
    // The tooltip of the cell; empty where no sequence covers the frame.
    UT_String GetMediaAnnotation(int frame) const;
    // Lets every sequence around [frame, frame + count] show its media from the first frame to the last, as far as
    // the next sequence allows; true when one changed.
    bool ExtendSequenceUnderSeq(int frame, int count);

    void SetMediaManager(AS_MediaManager* manager) { m_mediaManager = manager; }
    AS_MediaManager* GetMediaManager() const { return m_mediaManager; }
    AS_CommonSoundLevel* GetCommon() const;
    const SequenceList& GetSequences() const { return m_sequences; }
    // Takes the list in place of the sequences; BuildCellCol then rebuilds the cells from it.
    void SetSequences(const SequenceList& sequences) { m_sequences = sequences; }

    // The sequence the column names at the frame when it starts before frame + count; null outside the column.
    const AS_MediaSequence* GetMediaSequenceUnderSeq(int frame, int count) const;
    // The dope-sheet text of the cell: the media's name where a run of it starts, "| n" on the frames after.
    bool GetCellName(int frame, UT_String& text) const;
    // The 1-based media frame shown at the frame; false where no sequence covers it.
    bool GetCellFrameSequence(int frame, int& mediaFrame) const;

    // A library template dropped at the frame; length gets the number of frames it takes.
    bool DropMedia(const TB_TemplateNodeInterface& node, int frame, const DD_DropMode& mode, unsigned& length);
    void MoveAllMediaSequenceAfterFrame(int frame, int count);
    void SetFirstFrame(int frame);
    void MergeAdjacentSequences();
    void BuildCellCol();

private:
    int ComputeMaxRange() const;
    // The sequence covering the frame, or null.
    const AS_MediaSequence* CoveringSequence(int frame) const;
    // The index of the first sequence whose start is not below the frame.
    std::size_t InsertionIndex(unsigned frame) const;
    void LoadSequences(CPersistentStore& store);
    void StoreSequences(CPersistentStore& store) const;
    void CopyDataTo(AS_MediaLinkLevelObj* target) const;
    void CleanupMedia();
    // count one-frame sequences from the frame on, all showing the media frame.
    void InsertHeldFrames(AS_MediaObj* media, unsigned mediaFrame, unsigned frame, int count);

    SequenceList m_sequences;
    std::vector<int> m_cellCol;
    AS_MediaManager* m_mediaManager = nullptr;
};
