#pragma once

#include "document/flash/FL_ImportLevelDrawing.h"
#include "document/scene/AS_LevelIds.h"
#include "document/swfmodel/flaMovie.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/messages/UT_CollectingMessageHandler.h"
#include "foundation/strings/UT_String.h"
#include "graphics/color/CM_ColorId_t.h"

#include <memory>
#include <vector>

class CAnimationSetObj;
class CDopeSheetObj;
class UT_Progress;
class VS_Matrix;

// The import of one SWF movie into a scene: reads the movie, then builds its drawing, peg, effect and sound levels
// and its palettes frame by frame.
class FL_FlashImport
{
public:
    // A final ".swf" (in any case, after a dot that does not start the name) is dropped from the name.
    FL_FlashImport(UT_String const& name, CDopeSheetObj& scene, UT_Progress* progress);

    UT_String const& GetName() const { return m_name; }
    // From the bytes when there are some, else from the file; null when the movie cannot be read. The caller owns
    // the movie. Reading takes the progress from 0 to 800 and can be cancelled: what was read is imported.
    flaMovie* ReadMovie(PL_FileSpec const& file, char const* buffer, unsigned int size);
    // Why the last ReadMovie gave no movie.
    flaMovie::ReadFailure GetReadFailure() const { return m_readFailure; }
    // Builds everything; appends the created levels, the new palettes and the colours added to older palettes, and
    // sets the report: what was not imported, or, when nothing was, that nothing was and why. When building throws,
    // what was made so far is taken away before the exception goes on.
    bool BuildLevels(flaMovie& movie, std::vector<DopeSheetLevelId>& levels, std::vector<CM_ColorId_t>& palettes,
                     std::vector<CM_ColorId_t>& colours, UT_String& message);
    // Reads and builds with no undo and no collected messages; false when the movie cannot be read.
    bool ImportFromBuffer(char const* buffer, unsigned int size);

private:
    UT_String m_name;
    CDopeSheetObj& m_scene;
    UT_Progress* m_progress;
    FL_GeometryToDrawing m_shapes;
    flaMovie::ReadFailure m_readFailure = flaMovie::ReadFailure::None;
};

// The undoable import of a movie file or of a movie held in memory (the bytes stay the caller's).
class FL_FlashImportCommand : public UT_Command
{
public:
    FL_FlashImportCommand(PL_FileSpec const& file, UT_String const& name, CDopeSheetObj& scene,
                          CAnimationSetObj& project, UT_Progress& progress);
    FL_FlashImportCommand(char* buffer, int size, UT_String const& name, CDopeSheetObj& scene,
                          CAnimationSetObj& project, UT_Progress& progress);

    // The inverse, or null when nothing was imported: the movie cannot be read, or it holds nothing the import
    // brings in. The user is told why.
    UT_Command* Execute() override;
    unsigned GetSize() const override { return 0; }

private:
    UT_String m_name;
    UT_Progress* m_progress;
    CAnimationSetObj* m_project;
    CDopeSheetObj* m_scene;
    PL_FileSpec m_file;
    char* m_buffer = nullptr;
    int m_bufferSize = 0;
};

// Gathers the plain messages raised while an import builds, each text once in order of arrival, and shows them as
// one warning when it goes. Questions are answered 0 and not kept.
class FLImport_MessageHandler : public UT_CollectingMessageHandler
{
public:
    FLImport_MessageHandler() = default;
    ~FLImport_MessageHandler() override;
};

// Movie units to scene units, for the drawings and for the placements: the movie's frame fits a 5000 × 3750 field,
// y upwards. (The reader has already moved the frame's centre to the origin.)
void GetTransformMatrix(VS_Matrix& drawingMatrix, VS_Matrix& pegMatrix, flaMovie const& movie);

// What the user is told of a movie that cannot be read: that it is no movie, and the reader's reason.
UT_String FL_ReadFailureMessage(flaMovie::ReadFailure failure);

class FL_FlashUtil
{
public:
    FL_FlashUtil() = delete;
    static void GetFlashFilter(UT_String& out);
};
