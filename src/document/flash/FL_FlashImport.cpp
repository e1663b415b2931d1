/*
 * Reads a SWF movie and rebuilds what its frames show and play as levels, palettes and colours of
 * a scene, then reports what could not be brought over. The command has the driver read the movie
 * first and build the levels second, then announces the new levels and hands back an undo command.
 * Both stages share one progress bar, reading taking the steps up to 800 and building the rest up
 * to 1000. The scene is touched only once reading has succeeded, and a build that throws takes
 * back what it made before the exception travels on. Messages raised during the build are gathered
 * and shown when the command ends.
 */
#include "document/flash/FL_FlashImport.h"

#include "document/commands/DC_CreateLevelCommand.h"
#include "document/commands/FL_UndoImport.h"
#include "document/flash/FL_FlashImportPalette.h"
#include "document/flash/FL_ImportLevelSound.h"
#include "document/flash/FL_ValueCompactor.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/swfmodel/flaCharacterInfoIterator.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaUnsupported.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/vector/VS_Matrix.h"

#include <algorithm>
#include <string>

namespace FL_FlashImportDetail {

// The two numbers add up to the 1000 steps that ReadMovie sets as the range, so all three have to
// change together.
constexpr unsigned int kReadEnd = 800;
constexpr unsigned int kBuildShare = 200;

// The key functions below return bare keys; their texts are looked up here, in one string table.
UT_String FlashText(char const* key)
{
    return UT_LoadString(UT_String(key), "FL_Strings");
}

// The reader's progress on the first 800 of the 1000 steps; cancelling stops the reading of tags.
class ProgressAdapter : public flaMovie::Progress
{
public:
    explicit ProgressAdapter(UT_Progress* progress) : m_progress(progress) {}

    bool Step(float fraction) override
    {
        // Without a progress object nobody can cancel, so the reader is told to go on.
        if (!m_progress)
            return true;
        // The cast drops any remainder: a fraction of 0.25 gives position 200, and 1.0 gives 800,
        // where the build takes over.
        m_progress->SetPos(static_cast<unsigned int>(fraction * static_cast<float>(kReadEnd)));
        // Events are pumped before the question, so that a cancel still waiting to be handled can
        // count at this very step.
        m_progress->PeekAndPump();
        return !m_progress->Cancelled();
    }

private:
    UT_Progress* m_progress;
};

// Null stands for a kind without a text. UnsupportedList turns it into an empty line, which
// ListedUnder drops, so a new kind stays out of the report until it gets a case here.
char const* UnsupportedKey(flaUnsupported::UnsupportedElement element)
{
    switch (element) {
    case flaUnsupported::UnsupportedFont:
        return "IDS_FL_FONT_UNSUP";
    case flaUnsupported::UnsupportedShape:
        return "IDS_FL_SHAPE_UNSUP";
    case flaUnsupported::UnsupportedAction:
        return "IDS_FL_ACTION_UNSUP";
    case flaUnsupported::UnsupportedButton:
        return "IDS_FL_BUTTON_UNSUP";
    case flaUnsupported::UnsupportedMask:
        return "IDS_FL_MASK_UNSUP";
    case flaUnsupported::UnsupportedLossless:
        return "IDS_FL_LOSSLESS_UNSUP";
    case flaUnsupported::UnsupportedVideo:
        return "IDS_FL_VIDEO_UNSUP";
    case flaUnsupported::UnsupportedDeepSprite:
        return "IDS_FL_DEEP_SPRITE_UNSUP";
    case flaUnsupported::UnsupportedShape4:
        return "IDS_FL_SHAPE4_UNSUP";
    case flaUnsupported::UnsupportedFont3:
        return "IDS_FL_FONT3_UNSUP";
    case flaUnsupported::UnsupportedPlacement3:
        return "IDS_FL_PLACEMENT3_UNSUP";
    case flaUnsupported::UnsupportedGradientMode:
        return "IDS_FL_GRADIENT_MODE_UNSUP";
    case flaUnsupported::UnsupportedPlacedBitmap:
        return "IDS_FL_PLACED_BITMAP_UNSUP";
    }
    return nullptr;
}

// Follows the same contract as UnsupportedKey: null for an unknown kind, which DamageLine makes
// into an empty line.
char const* DamageKey(flaUnsupported::Damage damage)
{
    switch (damage) {
    case flaUnsupported::DamageCutShort:
        return "IDS_FL_DAMAGE_CUT_SHORT";
    case flaUnsupported::DamageRecordCut:
        return "IDS_FL_DAMAGE_RECORD_CUT";
    case flaUnsupported::DamageUndefinedCharacter:
        return "IDS_FL_DAMAGE_UNDEFINED_CHARACTER";
    }
    return nullptr;
}

// Null means there is no particular reason to add, and FL_ReadFailureMessage then shows its
// general sentence alone.
char const* ReadFailureKey(flaMovie::ReadFailure failure)
{
    switch (failure) {
    case flaMovie::ReadFailure::CannotOpen:
        return "IDS_FL_READ_CANNOT_OPEN";
    case flaMovie::ReadFailure::NotAMovie:
        return "IDS_FL_READ_NOT_SWF";
    case flaMovie::ReadFailure::TooShort:
        return "IDS_FL_READ_TOO_SHORT";
    case flaMovie::ReadFailure::NoFrameSize:
        return "IDS_FL_READ_NO_FRAME_SIZE";
    case flaMovie::ReadFailure::CannotInflate:
        return "IDS_FL_READ_CANNOT_INFLATE";
    case flaMovie::ReadFailure::TooLarge:
        return "IDS_FL_READ_TOO_LARGE";
    case flaMovie::ReadFailure::Lzma:
        return "IDS_FL_READ_LZMA";
    case flaMovie::ReadFailure::None:
        break;
    }
    return nullptr;
}

// A header line, then one line for each kind the key function knows (the line function makes it); nothing when no
// kind is listed.
template <class Kinds, class LineOf> UT_String ListedUnder(char const* header, Kinds const& kinds, LineOf lineOf)
{
    UT_String list;
    for (auto const kind : kinds) {
        UT_String const line = lineOf(kind);
        // An empty line marks a kind without a text; skipping it also keeps a list of nothing but
        // such kinds from getting a header.
        if (!line.empty()) {
            list += line;
            list += u'\n';
        }
    }
    // A result that is not empty ends in a line break, so callers can append another list
    // directly.
    return list.empty() ? list : FlashText(header) + u'\n' + list;
}

UT_String DamageLine(flaUnsupported::Damage damage)
{
    char const* const key = DamageKey(damage);
    return key ? FlashText(key) : UT_String();
}

// Each kind left out with how often the movie holds it.
UT_String UnsupportedList(char const* header, flaUnsupported const& unsupported)
{
    auto const line = [&unsupported](flaUnsupported::UnsupportedElement element) {
        char const* const key = UnsupportedKey(element);
        if (!key)
            return UT_String();
        // A kind met three times gives its text followed by " (3)".
        return FlashText(key) + UT_String(" (") +
               UT_String(std::to_string(unsupported.GetUnsupportedElementTimes(element)).c_str()) + UT_String(")");
    };
    // The iterator pair is copied into a vector because ListedUnder needs something a range-based
    // for loop can walk. The parentheses matter: with braces the vector would hold the two
    // iterators instead of the elements between them.
    return ListedUnder(
        header, std::vector(unsupported.GetUnsupportedElementBegin(), unsupported.GetUnsupportedElementEnd()), line);
}

// Sprites nested deeper than the display walk descends show nothing: the report says so.
void NoteLeftOutSprites(flaMovie& movie)
{
    for (int index = 0; index < movie.GetFrameCount(); ++index) {
        flaCharacterInfoIterator walk(movie.GetFrame(index)->CharacterBeginIter());
        // The walk is run to its end only so that LeftOut can answer for the whole frame.
        while (!walk.End())
            walk.Next();
        if (walk.LeftOut()) {
            // Returning at the first such frame means the kind is added at most once per call,
            // however many frames leave sprites out.
            movie.AddToUnsupportedList(flaUnsupported::UnsupportedDeepSprite);
            return;
        }
    }
}

// Shapes expanded for the drawings that held gradients of modes the drawings do not have: the report names them.
void NoteGradientModesDrawnPlain(flaMovie& movie)
{
    for (std::size_t index = 0; index < movie.GetCharacterCount(); ++index) {
        // The cast gives null for characters that are not shapes, and they are passed over. Each
        // shape concerned adds its own entry, unlike the sprite check above, which stops at one.
        auto const* const shape = dynamic_cast<flaGeometry const*>(movie.GetCharacterAt(index));
        if (shape && shape->DrewGradientModesPlain())
            movie.AddToUnsupportedList(flaUnsupported::UnsupportedGradientMode);
    }
}

// The report of an import that brought something in: the damage the reader met, the movie's unsupported elements
// under a header, then the motion left without a peg (whether or not anything was unsupported), then the objects
// that found no level because the scene refused to make one.
UT_String BuildReport(flaMovie& movie, bool pegsMade, bool levelsRefused)
{
    flaUnsupported const& unsupported = movie.GetUnsupported();
    UT_String report = ListedUnder("IDS_FL_IMPORT_DAMAGED", unsupported.GetDamage(), DamageLine);
    report += UnsupportedList("IDS_FL_IMPORT_UNSUPPORTED", unsupported);
    if (!pegsMade)
        report += FlashText("IDS_FL_MISSING_PEG_LIGHT");
    if (levelsRefused) {
        // The lists end in a line break but the peg text need not, so a break is added only where
        // it is missing. The empty test comes first because back() must not be called on an empty
        // string.
        if (!report.empty() && report.back() != u'\n')
            report += u'\n';
        report += FlashText("IDS_FL_LEVELS_REFUSED");
    }
    return report;
}

// The report of an import that brought nothing in says so first, then why: the damage the reader met, the elements
// the movie holds that are not imported, the levels the scene refused; or, with none of these, that the frames show
// nothing.
UT_String NothingImportedReport(flaMovie& movie, bool levelsRefused)
{
    flaUnsupported const& unsupported = movie.GetUnsupported();
    UT_String reasons = ListedUnder("IDS_FL_IMPORT_DAMAGED", unsupported.GetDamage(), DamageLine) +
                        UnsupportedList("IDS_FL_ONLY_UNSUPPORTED", unsupported);
    // What stands before this is either empty or ends in a line break, so the text starts on its
    // own line.
    if (levelsRefused)
        reasons += FlashText("IDS_FL_LEVELS_REFUSED");
    if (reasons.empty())
        reasons = FlashText("IDS_FL_NOTHING_SHOWN");
    // The lists leave a trailing line break, which would otherwise end the message with a blank
    // line.
    while (!reasons.empty() && reasons.back() == u'\n')
        reasons.pop_back();
    return FlashText("IDS_FL_NOTHING_IMPORTED") + u'\n' + reasons;
}

// Takes away what a failed build made: the levels, as if they had never been there, then the palettes and colours.
void TakeBackImport(CDopeSheetObj& scene, std::vector<DopeSheetLevelId> const& levels, DopeSheetLevelId lastLevelId,
                    std::vector<CM_ColorId_t> const& palettes, std::vector<CM_ColorId_t> const& colours)
{
    scene.TakeBackNewLevels(levels, lastLevelId);
    // The levels are already gone at this point; only the colours need a palette list, and with no
    // new ones there is nothing more to remove.
    CM_PaletteList* const paletteList = scene.GetPalList();
    if (!paletteList || (palettes.empty() && colours.empty()))
        return;
    UT_ComplexCommand removal;
    FL_UndoImport::AddColourRemovals(removal, *paletteList, palettes, colours, scene.GetId());
    // Execute returns the command that would bring the colours back. It is held only to be
    // deleted, since a failed import offers neither undo nor redo.
    std::unique_ptr<UT_Command> const restore(removal.Execute());
}

} // namespace FL_FlashImportDetail

// --- the driver ---

FL_FlashImport::FL_FlashImport(UT_String const& name, CDopeSheetObj& scene, UT_Progress* progress)
    : m_name(name), m_scene(scene), m_progress(progress)
{
    // Drops a final "swf" extension in any case, so "walk.SWF" becomes "walk" while "walk.v2"
    // stays whole. A name that is just ".swf" is kept, because cutting at position 0 would leave
    // it empty.
    std::size_t const dot = name.rfind(u'.');
    if (dot != UT_String::npos && dot != 0 && UT_CompareNoCase(name.substr(dot + 1), UT_String("swf")) == 0)
        m_name = name.substr(0, dot);
}

// Returns a movie the caller must delete, or null on failure, with the reason kept for
// GetReadFailure. A buffer that is not null takes precedence over the file.
flaMovie* FL_FlashImport::ReadMovie(PL_FileSpec const& file, char const* buffer, unsigned int size)
{
    if (m_progress) {
        m_progress->SetRange(0, 1000, 1);
        m_progress->PeekAndPump();
    }
    auto movie = std::make_unique<flaMovie>();
    FL_FlashImportDetail::ProgressAdapter adapter(m_progress);
    // The buffer reader takes its size as an int, so larger sizes are capped at the greatest
    // positive int rather than turning negative in the cast.
    int const read =
        buffer ? movie->ReadMovieFromBuffer(reinterpret_cast<std::uint8_t const*>(buffer),
                                            static_cast<int>(std::min<unsigned int>(size, 0x7FFFFFFF)), &adapter)
               : movie->ReadMovieFromFile(file, &adapter);
    // The reason is copied out now because a movie that failed to read is deleted on return.
    m_readFailure = movie->GetReadFailure();
    return read ? movie.release() : nullptr;
}

// Adds the movie's content to the scene and fills the lists with what was made, and the message
// with the report. The only normal result is true; failure leaves as an exception.
bool FL_FlashImport::BuildLevels(flaMovie& movie, std::vector<DopeSheetLevelId>& levels,
                                 std::vector<CM_ColorId_t>& palettes, std::vector<CM_ColorId_t>& colours,
                                 UT_String& message)
{
    CM_PaletteList* const paletteList = m_scene.GetPalList();
    if (!paletteList)
        throw std::invalid_argument("the scene has no palette list to import colours into");
    // Noted before any level is made, so that TakeBackImport can hand the scene its earlier last
    // id.
    DopeSheetLevelId const lastLevelId = m_scene.GetLastLevelId();
    movie.buildBloatedFonts();
    FL_FlashImportDetail::NoteLeftOutSprites(movie);
    movie.PlaceReadBackground();
    FL_FlashImportPalette colourImporter(movie, *paletteList, m_name);
    VS_Matrix drawingMatrix;
    VS_Matrix pegMatrix;
    GetTransformMatrix(drawingMatrix, pegMatrix, movie);
    // Declared outside the try block so that the handler can reach them. Either may still be null
    // there, if a constructor threw.
    std::unique_ptr<FL_ImportLevelDrawing> drawings;
    std::unique_ptr<FL_ImportLevelSound> sounds;
    try {
        drawings = std::make_unique<FL_ImportLevelDrawing>(m_scene, m_name, movie, colourImporter, drawingMatrix);
        sounds = std::make_unique<FL_ImportLevelSound>(m_scene, m_name, movie);
        int const count = movie.GetFrameCount();
        for (int index = 0; index < count; ++index) {
            auto const i = static_cast<unsigned int>(index);
            FL_ValueCompactor compactor;
            flaFrame const& frame = *movie.GetFrame(index);
            drawings->ImportFrame(frame, i, static_cast<unsigned int>(count), compactor, pegMatrix, m_shapes);
            // The sound import gets the preceding frame as well; the first frame has none and
            // passes null.
            sounds->ImportFrame(frame, index > 0 ? movie.GetFrame(index - 1) : nullptr, i);
            compactor.Compact();
            if (m_progress) {
                // Frame 50 of 200 gives a share of 0.25 and so position 850. The count cannot be
                // zero here, since the loop body would not run.
                float const share = static_cast<float>(i) / static_cast<float>(count);
                m_progress->SetPos(FL_FlashImportDetail::kReadEnd +
                                   static_cast<unsigned int>(share * FL_FlashImportDetail::kBuildShare));
                m_progress->PeekAndPump();
            }
        }
        bool const pegsMade = drawings->UpdatePegs();
        drawings->UpdateColourTransforms();
        colourImporter.FinalizeImport(palettes, colours);
        // Both calls add to the same list, drawing levels first and sound levels after them.
        drawings->GetCreatedLevels(levels);
        sounds->GetCreatedLevels(levels);
        // Has to follow the frame loop, since shapes are expanded while the drawings are made, and
        // to precede the message that lists the kinds.
        FL_FlashImportDetail::NoteGradientModesDrawnPlain(movie);
        // With five levels needed and three made, the scene refused some and the report says so.
        bool const levelsRefused = drawings->GetLevelCount() < drawings->GetNeededLevelCount();
        // Execute applies the same test to the same lists to choose between a warning alone and an
        // undo command, so the two must stay in step.
        bool const nothing = levels.empty() && palettes.empty() && colours.empty();
        message = nothing ? FL_FlashImportDetail::NothingImportedReport(movie, levelsRefused)
                          : FL_FlashImportDetail::BuildReport(movie, pegsMade, levelsRefused);
    } catch (...) {
        // Fresh lists are collected from the importers because the output lists may not have been
        // filled yet when the exception came.
        std::vector<DopeSheetLevelId> made;
        if (drawings)
            drawings->GetCreatedLevels(made);
        if (sounds)
            sounds->GetCreatedLevels(made);
        std::vector<CM_ColorId_t> newPalettes;
        std::vector<CM_ColorId_t> addedColours;
        // This call is also how the colour importer tells which palettes and colours it added, so
        // it is needed on the failing path too.
        colourImporter.FinalizeImport(newPalettes, addedColours);
        FL_FlashImportDetail::TakeBackImport(m_scene, made, lastLevelId, newPalettes, addedColours);
        // Passes on the original exception, now that the scene has been put back.
        throw;
    }
    return true;
}

// Imports without the command: no undo object is made, no notification is sent and the report is
// dropped. False means the movie could not be read; a failed build throws. The buffer must not be
// null, or ReadMovie would turn to the empty file spec.
bool FL_FlashImport::ImportFromBuffer(char const* buffer, unsigned int size)
{
    std::unique_ptr<flaMovie> const movie(ReadMovie(PL_FileSpec(), buffer, size));
    if (!movie)
        return false;
    std::vector<DopeSheetLevelId> levels;
    std::vector<CM_ColorId_t> palettes;
    std::vector<CM_ColorId_t> colours;
    UT_String report;
    return BuildLevels(*movie, levels, palettes, colours, report);
}

// --- the command ---

FL_FlashImportCommand::FL_FlashImportCommand(PL_FileSpec const& file, UT_String const& name, CDopeSheetObj& scene,
                                             CAnimationSetObj& project, UT_Progress& progress)
    : m_name(name), m_progress(&progress), m_project(&project), m_scene(&scene), m_file(file)
{
}

// A negative size is stored as 0, because Execute casts it to unsigned, where -1 would become a
// huge length.
FL_FlashImportCommand::FL_FlashImportCommand(char* buffer, int size, UT_String const& name, CDopeSheetObj& scene,
                                             CAnimationSetObj& project, UT_Progress& progress)
    : m_name(name), m_progress(&progress), m_project(&project), m_scene(&scene), m_buffer(buffer),
      m_bufferSize(std::max(size, 0))
{
}

// Returns the undo command, which the caller then owns, or null when the scene was left unchanged.
UT_Command* FL_FlashImportCommand::Execute()
{
    FL_FlashImport driver(m_name, *m_scene, m_progress);
    std::unique_ptr<flaMovie> const movie(driver.ReadMovie(m_file, m_buffer, static_cast<unsigned int>(m_bufferSize)));
    if (!movie) {
        // Shown at once, as the collector is not installed yet.
        UT_MessageBox(UT_MessageHandler::kError, UT_String(), FL_ReadFailureMessage(driver.GetReadFailure()));
        return nullptr;
    }
    // Declared outside the inner block so that it outlives the setter: on every way out, the early
    // return included, the setter goes first and the collector shows its messages afterwards.
    FLImport_MessageHandler collector;
    std::unique_ptr<FL_UndoImport> inverse;
    {
        UT_MsgHandlerSetter const installed(&collector);
        std::vector<DopeSheetLevelId> levels;
        std::vector<CM_ColorId_t> palettes;
        std::vector<CM_ColorId_t> colours;
        UT_String report;
        driver.BuildLevels(*movie, levels, palettes, colours, report);
        // An import that changed nothing says why (its report), and leaves nothing to undo.
        if (levels.empty() && palettes.empty() && colours.empty()) {
            UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), report);
            return nullptr;
        }
        std::vector<AS_CommonLevelId> commonIds;
        DC_BuildCommonLevelIds(*m_scene, levels, commonIds);
        // One notification covers all new levels, and is sent only if the project has a proxy.
        if (AS_DopeSheetNotifProxy* proxy = m_project->GetDopeSheetNotifProxy())
            proxy->NotifyLevelList(nullptr, AS_DopeSheetUpdateData::kLevelsAdded, *m_scene, levels, commonIds);
        if (!report.empty())
            UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), report);
        // Dereferencing the palette list holds here because BuildLevels throws when the scene has
        // none.
        inverse = std::make_unique<FL_UndoImport>(m_project, m_scene->GetId(), levels, *m_scene->GetPalList(), palettes,
                                                  colours);
    }
    // The collector shows what it gathered once it is out of the chain (its destructor).
    return inverse.release();
}

// Builds the general sentence and, if the failure has a text of its own, puts that on a second
// line.
UT_String FL_ReadFailureMessage(flaMovie::ReadFailure failure)
{
    UT_String text = FL_FlashImportDetail::FlashText("IDS_FL_INVALID_FLASH_MOVIE");
    if (char const* key = FL_FlashImportDetail::ReadFailureKey(failure)) {
        text += u'\n';
        text += FL_FlashImportDetail::FlashText(key);
    }
    return text;
}

// --- messages ---

FLImport_MessageHandler::~FLImport_MessageHandler()
{
    // When GetMessages reports nothing gathered, no box appears.
    UT_String text;
    if (GetMessages(text))
        UT_MessageBox(kWarning, UT_String(), text);
}

// --- units and filter ---

void GetTransformMatrix(VS_Matrix& drawingMatrix, VS_Matrix& pegMatrix, flaMovie const& movie)
{
    double const aspect = movie.GetAspectRatio();
    // The two cases meet at an aspect of 4/3, where 3750 times the aspect is 5000. A square movie
    // gets 3750, and a 16:9 one stays at 5000.
    auto const scale = static_cast<float>(aspect > 4.0 / 3.0 ? 5000.0 : 3750.0 * aspect);
    // Reset first, so the result does not depend on what the caller's matrix held.
    drawingMatrix.IdentityMatrix();
    // The negated second factor turns the vertical axis over.
    drawingMatrix.Scale(scale, -scale, 0.0f);
    pegMatrix = drawingMatrix;
}

void FL_FlashUtil::GetFlashFilter(UT_String& out)
{
    // The double semicolon parts the two entries; only the label of the second is looked up in a
    // string table.
    out = UT_String("Flash (*.swf);;");
    out += UT_LoadString(UT_String("IDS_IM_ALL_FILES"), "IM_Strings");
    out += UT_String(" (*)");
}
