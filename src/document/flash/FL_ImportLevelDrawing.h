#pragma once

#include "document/flash/FL_FlashImportCharacter.h"
#include "document/flash/FL_FrameDepth.h"
#include "document/scene/AS_LevelIds.h"
#include "foundation/strings/UT_String.h"

#include <map>
#include <memory>
#include <vector>

class CDopeSheetObj;
class FL_FlashImportPalette;
class FL_ImportColourTrans;
class FL_ImportPeg;
class FL_ValueCompactor;
class GR_DrawingObj;
class VS_Matrix;
class flaCharacter;
class flaCharacterBase;
class flaFrame;
class flaMovie;

// Which shape or text character of the movie has become which drawing, so that a character shown in many frames
// becomes one drawing.
class FL_GeometryToDrawing
{
public:
    // kNoDrawing (−1) when the character has none yet.
    DopeSheetDrawingId Find(flaCharacterBase const* character) const;
    // Keeps an existing entry.
    void Add(flaCharacterBase const* character, DopeSheetDrawingId drawing) { m_drawings.emplace(character, drawing); }

private:
    std::map<flaCharacterBase const*, DopeSheetDrawingId> m_drawings;
};

// The display lists of an imported movie as drawing levels: one level named after the import and as many clones of
// it (sharing its drawings) as the fullest frame shows objects. Every frame puts each object on a level, exposes
// the object's drawing there and hands its placement to the motion and colour-transform importers.
class FL_ImportLevelDrawing
{
public:
    FL_ImportLevelDrawing(CDopeSheetObj& scene, UT_String const& name, flaMovie const& movie,
                          FL_FlashImportPalette& palette, VS_Matrix const& matrix);
    ~FL_ImportLevelDrawing();
    FL_ImportLevelDrawing(FL_ImportLevelDrawing const&) = delete;
    FL_ImportLevelDrawing& operator=(FL_ImportLevelDrawing const&) = delete;

    void ImportFrame(flaFrame const& frame, unsigned int index, unsigned int count, FL_ValueCompactor& compactor,
                     VS_Matrix const& matrix, FL_GeometryToDrawing& shapes);
    // True when every level that moves got its peg (or nothing moves).
    bool UpdatePegs();
    bool UpdateColourTransforms();
    // The drawing levels, then the pegs, then the effect levels.
    void GetCreatedLevels(std::vector<DopeSheetLevelId>& levels) const;

    bool CanImport(flaCharacter const* character) const { return m_characters.CanImport(character); }
    unsigned int GetFrameDrawingCount(flaFrame const& frame) const;
    unsigned int GetMaxDrawings(flaMovie const& movie) const;
    // How many levels the fullest frame needs, and how many the scene gave: fewer when it refused some, and then
    // the objects beyond the last level get no cell.
    unsigned int GetNeededLevelCount() const { return m_needed; }
    std::size_t GetLevelCount() const { return m_levels.size(); }

    void ImportDrawing(flaFrame const& frame, unsigned int index, FL_GeometryToDrawing& shapes);
    void ImportPeg(flaFrame const& frame, unsigned int index, FL_ValueCompactor& compactor, VS_Matrix const& matrix);
    void ImportColourTransform(flaFrame const& frame, unsigned int index, unsigned int count,
                               FL_ValueCompactor& compactor);
    DopeSheetDrawingId AddDrawing(unsigned int place, GR_DrawingObj* drawing, unsigned int index);
    void RepeatDrawing(unsigned int place, DopeSheetDrawingId const& drawing, unsigned int index);
    void CreateMainLevel(UT_String const& name, unsigned int frames);
    void CreateClonedLevels(unsigned int count);

    FL_ImportPeg const* GetPegImporter() const { return m_peg.get(); }
    FL_ImportColourTrans const* GetColourImporter() const { return m_colour.get(); }

private:
    // Whether the object at the place lies on a level that shows a drawing at the frame.
    bool ShowsDrawing(unsigned int place, unsigned int index) const;

    CDopeSheetObj& m_scene;
    std::vector<DopeSheetLevelId> m_levels;
    FL_DrawingCharacterType m_characters;
    FL_FrameDepth m_depth;
    std::unique_ptr<FL_ImportPeg> m_peg;
    std::unique_ptr<FL_ImportColourTrans> m_colour;
    flaMovie const* m_movie;
    unsigned int m_needed = 0;
};
