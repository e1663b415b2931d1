#pragma once

#include "document/media/MMX_SoundBufferDesc.h"
#include "document/media/MMX_SoundData.h"
#include "document/scene/AS_CellLevelInterface.h"
#include "document/scene/AS_ClonableLevel.h"
#include "document/scene/AS_DopeSheetSoundCell.h"
#include "foundation/shared/UT_Hook.h"
#include "foundation/shared/UT_SharedPtr.h"

#include <functional>
#include <vector>

class AS_CommonSoundLevel;
class MMX_SoundBuffer;

// A level whose cells play sounds (level type 2). Each cell plays a stretch of a sound over a run of frames and may
// carry lip-sync data. The cells stay sorted by start frame and never overlap; the level keeps that order through
// its operations and checks nothing. The level owns its cells' buffers; cell values handed out carry only the
// pointer, except GetSoundCellList, whose copies have buffers of their own.
//
// Frames and seconds convert at the current project's frame rate.
//
// Stored as the clonable level with its shared AS_CommonSoundLevel, the cells (u32 count, then each cell) and the
// streamed flag (read from file version 37 on).
class AS_SoundLevel : public AS_ClonableLevel, public AS_CellLevelInterface
{
public:
    // Recognises the mouths of the sound a cell plays: clears the cell's lip-sync data (valid) and sets one mouth
    // code per frame. False when the user cancelled it (or another run was under way): the cell is then left as it
    // was. Installed by the application; nothing is computed without it.
    using LipSyncComputer = std::function<bool(AS_DopeSheetSoundCell& cell, double frameRate)>;
    static UT_Hook<LipSyncComputer>& LipSyncHook();

    // Name of the bank through which all sound levels of one drop share the sounds it carries.
    static constexpr char16_t s_soundBankName[] = u"%%%%%AllSoundLevelsInTheSameCellBanks%%%";

    AS_SoundLevel();
    ~AS_SoundLevel() override;

    static AS_SoundLevel* BuildLevel(const UT_String& name, const DopeSheetLevelId& id);
    // The frame rate of the current project.
    static int GetFrameRate();

    AS_CommonSoundLevel* GetCommon() const;

    // Level base.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;
    void ClearModifiedFlag(bool flag) override;
    int Range() const override;
    bool IsEditable(int firstFrame, int lastFrame) override;
    bool IsEmpty(int firstFrame, int lastFrame) override;
    int FirstFrame() const override;
    int LastFrame() const override;
    void DropProperties(DD_DragDataStore* store, bool apply) override;
    DD_DragDataStore* CreateLevelProperties() override;
    // Write mode 1 inserts the frames the sequence spans, 3 changes nothing, any other empties them first. True
    // when the level changed.
    bool DropSequence(long frame, long count, CPersistentObjBase& payload, const DD_DropMode& mode,
                      DD_SharedCellsBankList& banks, DB_RegisterObjList& objects, bool flag) override;
    // Each sound's bytes travel once per stream.
    CPersistentObjBase* CreateSequence(long first, long count, DB_RegisterObjList& objects,
                                       const DD_DragMode& mode) override;
    // A sound level draws nothing.
    void Draw(CGraphicOps& ops, int frame) override;
    void PurgeForDelete() override;
    void StoreWithoutCommon(CPersistentStore& store) override;
    void LoadWithoutCommon(CPersistentStore& store) override;
    AS_ClonableLevel* Duplicate(const UT_String& name, DopeSheetLevelId id, bool withCells) override;
    bool IsDuplicatable() const override;
    AS_ClonableLevel* Clone(const DopeSheetLevelId& id, bool withCells) override;
    bool IsClonable() const override;
    // Cells.
    void CreateCells(int frame, bool insert, int count) override;
    void DeleteCells(int frame, int count, bool remove) override;
    using AS_CellLevelInterface::DeleteCells;

    // Queries: the cell at a frame is the first whose start frame <= frame < stop frame.
    AS_DopeSheetSoundCell* GetSoundCellAt(int frame);
    const AS_DopeSheetSoundCell* GetSoundCellAt(int frame) const;
    bool FrameIsEmpty(int frame) const { return GetSoundCellAt(frame) == nullptr; }
    // -1 when no cell.
    int FindSoundStartFrame(int frame) const;
    bool GetSoundRangeAt(long frame, long& first, long& last) const;
    MMX_SoundBuffer* GetBufferAt(int frame) const;
    UT_SharedPtr<MMX_SoundData> GetSoundData(int frame) const;
    // 0 when no cell.
    int GetLoop(int frame) const;
    bool GetCellName(int frame, UT_String& name) const;
    bool GetSoundDesc(long frame, MMX_SoundBufferDesc* desc) const;
    bool SetSoundDesc(long frame, MMX_SoundBufferDesc* desc);
    // 0 a cell in lip-sync mode, 1 another cell, 2 no cell.
    int GetSoundCellType(int frame) const;
    // Appends every cell's buffer.
    void GetBuffers(std::vector<MMX_SoundBuffer*>& buffers) const;
    // Clones of the cells, with new buffers the caller owns.
    void GetSoundCellList(std::vector<AS_DopeSheetSoundCell>& cells) const;
    // Deletes the current buffers and takes the cells, and from then on their buffers.
    void SetSoundCellList(const std::vector<AS_DopeSheetSoundCell>& cells);
    const std::vector<AS_DopeSheetSoundCell>& GetCells() const { return m_cells; }
    int ComputeMaxRange() const;
    // -1 beyond the last frame or when the last frame is 0; else the empty frames from the frame on.
    int GetFreeSpaceLength(long frame) const;
    bool IsStreamed() const { return m_streamed; }
    void SetStreamed(bool streamed) { m_streamed = streamed; }

    // Import: the frames the new cell covers, 0 when nothing was placed.
    long Import(const UT_SharedPtr<MMX_SoundData>& sound, long frame);
    long Import(const UT_SharedPtr<MMX_SoundData>& sound, MMX_SoundBufferDesc& desc);
    long Import(const PL_FileSpec& file, long frame);
    long Import(const char* bytes, unsigned int length, const UT_String& name, long frame);
    // Places sound bytes (from the template library) at the frame; placed gets the frames of the new cell. False
    // when the bytes cannot become sound data.
    bool DropSound(const unsigned char* bytes, unsigned int length, const UT_String& name, unsigned int frame,
                   const DD_DropMode& mode, unsigned int& placed);

    // Cell edits.
    void ShiftSoundCell(AS_DopeSheetSoundCell* cell, int offset);
    int MoveAllSoundCellAfterFrame(int from, int to, int offset);
    void SplitSoundCell(AS_DopeSheetSoundCell* cell, long frame);
    // Joins neighbours that play on from each other: same sound, loop count, volume and envelope, touching frames
    // and continuing sound times. One pass.
    void MergeSoundCells();
    void EmptyCells(int first, int count);
    bool Remove(AS_DopeSheetSoundCell* cell);
    bool Remove(int frame);

    // Lip-sync, on the cell at the frame. Switching it on computes the mouths of a cell that has none; false, the mode
    // left off, when that computation is cancelled.
    bool SetActiveLipSync(int frame, bool on);
    // False when there is no cell or no recogniser, or the computation was cancelled.
    bool ComputeLipSync(int frame);
    bool SetLipSyncName(int frame, const UT_String& name);
    bool GetLipSyncName(int frame, UT_String& name) const;
    bool SetLipSyncInfo(int frame, int mouth);
    int GetLipSyncInfo(int frame) const;
    bool InLipSyncMode(int frame) const;
    bool IsLipSyncValid(int frame) const;
    bool ValidateLipSync(int frame);
    // Whole level.
    void UpdateLipSync();
    bool CheckLipSync() const;
    bool ContainLipSync() const;
    void DeactivateLipSyncMode();

    // Waveform: 1500 pairs a second of scene time over the frames first..last, (0, 0) where nothing sounds.
    void GetWaveFormAmplitude(long first, long last, MMX_SoundData::WaveForm& pairs, bool& stereo) const;
    bool GetInfoForWaveCell(int frame, double& start, double& next, double& end) const;

    void CloneCore(AS_SoundLevel* target) const;
    void CloneData(AS_SoundLevel* target) const;
    void CreateDragProperties(DD_DragDataStore* store) const;

private:
    AS_SoundLevel(DopeSheetLevelId id, AS_CommonLevel* common);

    using CellIterator = std::vector<AS_DopeSheetSoundCell>::iterator;
    // The first cell starting after the frame.
    CellIterator FirstCellAfter(std::uint32_t frame);
    long Place(std::unique_ptr<MMX_SoundBuffer> buffer);
    bool CanJoin(const AS_DopeSheetSoundCell& first, const AS_DopeSheetSoundCell& second) const;
    static void JoinLipSync(AS_DopeSheetSoundCell& into, const AS_DopeSheetSoundCell& from);
    // The cells and the streamed flag that follow the level base in the stored form.
    void LoadCells(CPersistentStore& store);
    void SortCells();
    void DeleteBuffers();

    std::vector<AS_DopeSheetSoundCell> m_cells;
    bool m_streamed = false;
};
