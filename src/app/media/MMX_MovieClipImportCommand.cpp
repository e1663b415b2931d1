/*
 * Imports a movie as a bitmap level, a sound level or both, and returns one undo command for them.
 * A worker thread decodes pictures into a short queue while the calling thread converts them and
 * assigns them to scene frames. The ids of the levels made are gathered in a list that outlives
 * the import step, so a cancel or a failure can remove them again. The decoding thread has to end
 * before the skipped pictures are counted and the sound is imported. The options dialog at the end
 * supplies an opacity in percent.
 */
#include "app/media/MMX_MovieClipImportCommand.h"

#include "document/commands/DC_CreateLevelCommand.h"
#include "document/commands/FL_UndoImport.h"
#include "document/media/MMX_MovieReader.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgb24.h"
#include "graphics/bitmap/BM_PixelRgba32.h"
#include "graphics/drawing/GR_BitmapDrawingObj.h"
#include "graphics/imagecodec/QT_Exception.h"
#include "graphics/imagefile/BM_QDTBitmap.h"
#include "uikit/settings/PR_DialogWidgets.h"

#include <QCheckBox>
#include <QDialog>
#include <QIntValidator>
#include <QLineEdit>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace MMX_MovieClipImportParts {

constexpr char kTable[] = "MMX_Strings";

// Returns 0 when the system does not tell, since sysconf reports failure as -1; the import then
// skips its memory check.
std::uint64_t MachineMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize) : 0;
}

UT_String Megabytes(std::uint64_t bytes)
{
    // Rounds up, so 1 byte reads as 1 MB and 1,048,577 bytes as 2 MB.
    return UT_FormatMessage("%llu MB", static_cast<unsigned long long>((bytes + (1u << 20) - 1) >> 20));
}

// A pixel map whose rows the caller writes in full: its buffer is not cleared first (a frame's worth of clearing
// per picture was the import's largest cost).
template <class Pixel> std::unique_ptr<BM_PixelMap<Pixel>> UnclearedPixelMap(unsigned width, unsigned height)
{
    // Rows are padded to a multiple of four bytes: 5 pixels of 3 bytes take 15, stored as 16.
    const unsigned rowBytes = (width * unsigned(sizeof(Pixel)) + 3u) & ~3u;
    const std::size_t size = std::size_t(rowBytes) * height;
    auto buffer = std::make_unique_for_overwrite<unsigned char[]>(size);
    return std::make_unique<BM_PixelMap<Pixel>>(buffer.release(), width, height, rowBytes, true);
}

// Clears the bytes past each row's pixels, so that stored bitmaps stay the same; done once the rows are written, so
// that the pages are first touched by the conversion's threads.
template <class Pixel> void ClearRowPadding(BM_PixelMap<Pixel>& map)
{
    const unsigned used = map.GetWidth() * unsigned(sizeof(Pixel));
    const unsigned rowBytes = map.GetRowByteSize();
    // The first condition ends the loop at once when rows have no padding, as with four-byte
    // pixels. A row of 5 RGB pixels has one byte to clear, byte 15.
    for (unsigned y = 0; used < rowBytes && y < map.GetHeight(); ++y) {
        auto* row = reinterpret_cast<unsigned char*>(map.GetPixelAt(0, y));
        std::fill(row + used, row + rowBytes, 0);
    }
}

template <class Pixel> unsigned char* RowsOf(BM_PixelMap<Pixel>& map)
{
    return reinterpret_cast<unsigned char*>(map.GetPixelAt(0, 0));
}

// The picture as a bitmap of the level, converted straight into its rows: RGB 24 unless it keeps alpha; an override
// sets every alpha.
BM_Bitmap* ToBitmap(MMX_MovieReader& reader, const MMX_MovieReader::Frame& frame, bool keepAlpha, float alpha)
{
    const auto width = unsigned(frame.GetWidth());
    const auto height = unsigned(frame.GetHeight());
    // Both bounds are excluded: 0 and 100 mean no override, and the picture's own alpha then
    // counts if it is to be kept.
    const bool override = alpha > 0.0f && alpha < 100.0f;
    if (!override && !keepAlpha) {
        auto rgb = UnclearedPixelMap<BM_PixelRgb24>(width, height);
        reader.ConvertFrame(frame, MMX_MovieReader::PixelLayout::kRgb24, RowsOf(*rgb), rgb->GetRowByteSize());
        ClearRowPadding(*rgb);
        return rgb.release();
    }
    auto rgba = UnclearedPixelMap<BM_PixelRgba32>(width, height);
    reader.ConvertFrame(frame, MMX_MovieReader::PixelLayout::kRgba32, RowsOf(*rgba), rgba->GetRowByteSize());
    ClearRowPadding(*rgba);
    if (override) {
        // Percent scaled to a byte: 50 gives 128 and 1 gives 2. The cap keeps a result of 256 from
        // wrapping to 0.
        const auto fixedAlpha = std::uint8_t(std::min(255, int(alpha * 256.0f / 100.0f)));
        for (unsigned y = 0; y < height; ++y) {
            BM_PixelRgba32* row = rgba->GetPixelAt(0, y);
            for (unsigned x = 0; x < width; ++x)
                row[x].m_alpha = fixedAlpha;
        }
    }
    return rgba.release();
}

// The first scene frame at or after the picture's time: frame j shows the last picture starting at or before
// j ÷ rate seconds.
std::int64_t FirstFrameOf(const MMX_MovieReader::PictureTime& picture, int frameRate)
{
    // Division rounded up, in integers so that no rounding error shifts a picture by a frame. A
    // picture at 5/10 s and 25 frames per second gives 125, then (125 + 9) / 10 = 13, as 12.5 lies
    // after frame 12. The denominator must be positive.
    const std::int64_t scaled = picture.timeNum * frameRate;
    return (scaled + picture.timeDen - 1) / picture.timeDen;
}

// Decodes the movie's pictures on a worker thread, a few ahead of the drawings made from them, so that decoding
// overlaps converting and storing. The reader is only decoded from here until this is destroyed; its pictures are
// converted on the caller's thread.
class DecodeAhead
{
public:
    // Decoding starts right here, so the reader must outlive this object.
    explicit DecodeAhead(MMX_MovieReader& reader) : m_reader(reader), m_worker([this] { Run(); }) {}
    // The flag is set under the lock so that a worker about to wait cannot miss it. A picture
    // being decoded is finished first and then dropped; the join keeps the members alive until the
    // worker has left them.
    ~DecodeAhead()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_worker.join();
    }
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // The next picture; false at the end. Throws what decoding threw.
    bool Pop(MMX_MovieReader::Frame& frame)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_ready.empty() || m_done; });
        // The queue is emptied before a failure is looked at, so pictures decoded ahead of an
        // error still reach the caller. m_done stays set, so calls after the end do not block.
        if (m_ready.empty()) {
            if (m_failure)
                std::rethrow_exception(m_failure);
            return false;
        }
        frame = std::move(m_ready.front());
        m_ready.pop_front();
        // Wakes the worker, which may be waiting for room.
        m_changed.notify_all();
        return true;
    }

private:
    // Bounds the memory held by decoded pictures: with three queued, the worker holds at most a
    // fourth while it waits.
    static constexpr std::size_t kAhead = 3;

    void Run()
    {
        try {
            MMX_MovieReader::Frame frame;
            // Reading happens outside the lock, so Pop can take queued pictures while a slow one
            // is being decoded.
            while (m_reader.ReadFrame(frame)) {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_ready.size() < kAhead || m_stop; });
                if (m_stop)
                    break;
                m_ready.push_back(std::move(frame));
                m_changed.notify_all();
            }
        } catch (...) {
            // The lock taken inside the try block was released by unwinding, and this one ends
            // with the handler, so locking again below cannot deadlock.
            const std::lock_guard lock(m_mutex);
            m_failure = std::current_exception();
        }
        const std::lock_guard lock(m_mutex);
        // Set on every way out, after any failure is stored; without it a Pop on an empty queue
        // would wait for ever.
        m_done = true;
        m_changed.notify_all();
    }

    MMX_MovieReader& m_reader;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<MMX_MovieReader::Frame> m_ready;
    std::exception_ptr m_failure;
    bool m_stop = false;
    bool m_done = false;
    // Last, so that it starts once everything it uses is made.
    std::thread m_worker;
};

// The movie opened for reading; a file that opens as no movie we can read is named as damaged, not by a codec
// error's number.
std::unique_ptr<MMX_MovieReader> OpenMovie(const PL_FileSpec& file)
{
    try {
        return std::make_unique<MMX_MovieReader>(file.GetFilePath());
    } catch (const QT_Exception& failure) {
        // A missing file keeps its own error instead of being called damaged.
        if (failure.m_error == QT_Exception::s_fileNotFound)
            throw;
        throw std::runtime_error(
            UT_FormatMessage(UT_LoadString(UT_String("IDS_MMX_MOVIE_UNREADABLE"), kTable), file.GetDisplayName())
                .utf8());
    }
}

// Signals a cancel through the import's unwinding, so that the levels made so far go with it.
struct Cancelled
{
};

} // namespace MMX_MovieClipImportParts

MMX_MovieClipImportCommand::MMX_MovieClipImportCommand(const PL_FileSpec& file, const UT_String& name, int frameRate,
                                                       float alpha, CDopeSheetObj& scene, CAnimationSetObj& project,
                                                       UT_Progress& progress)
    : m_name(name), m_progress(&progress), m_project(&project), m_scene(&scene), m_frameRate(frameRate), m_file(file),
      m_alpha(alpha)
{
}

// The memory figure comes through a replaceable function. An empty function or a result of 0 turns
// the size check off.
UT_Hook<std::function<std::uint64_t()>>& MMX_MovieClipImportCommand::PhysicalMemoryHook()
{
    static UT_Hook<std::function<std::uint64_t()>> hook(MMX_MovieClipImportParts::MachineMemory);
    return hook;
}

UT_Command* MMX_MovieClipImportCommand::Execute()
{
    // Declared outside the try block, so both handlers still know which levels were made when
    // Import was left.
    std::vector<DopeSheetLevelId> levels;
    try {
        return Import(levels);
    } catch (const MMX_MovieClipImportParts::Cancelled&) {
        TakeBack(levels);
        // A cancel is no error: the caller gets null, with nothing to undo.
        return nullptr;
    } catch (const std::exception& failure) {
        TakeBack(levels);
        // Only the text is carried over, so callers see a runtime_error whatever standard
        // exception was thrown.
        throw std::runtime_error(failure.what());
    }
}

void MMX_MovieClipImportCommand::TakeBack(const std::vector<DopeSheetLevelId>& levels)
{
    if (levels.empty())
        return;
    DC_RemoveLevelCommand remove(m_project, false, m_scene->GetId(), levels);
    // The command that would undo the removal is destroyed on return, so the levels cannot be
    // brought back through it.
    std::unique_ptr<UT_Command> reverse(remove.Execute());
}

UT_Command* MMX_MovieClipImportCommand::Import(std::vector<DopeSheetLevelId>& levels)
{
    using namespace MMX_MovieClipImportParts;
    if (m_frameRate <= 0)
        throw std::invalid_argument("the frame rate must be positive");
    const std::unique_ptr<MMX_MovieReader> opened = OpenMovie(m_file);
    MMX_MovieReader& reader = *opened;
    std::vector<UT_String> warnings;
    // A part of a frame counts as a whole one: 2.01 s at 24 gives 48.24, hence 49. The small
    // subtraction keeps a product just above 48 through floating-point error from becoming 49.
    const auto frames = std::int64_t(std::ceil(reader.GetDuration() * m_frameRate - 1e-6));
    if (reader.HasVideo() && frames > 0) {
        // Refused before anything is made when the drawings could not fit in memory.
        const std::uint64_t pixelBytes = reader.HasAlpha() || (m_alpha > 0.0f && m_alpha < 100.0f) ? 4 : 3;
        std::int64_t pictures = reader.GetFrameCountEstimate();
        // No more drawings are made than there are frames: 300 estimated pictures over 240 frames
        // count as 240. Without a usable estimate, one picture per frame is assumed.
        pictures = pictures > 0 ? std::min(pictures, frames) : frames;
        const std::uint64_t needed =
            std::uint64_t(pictures) * std::uint64_t(reader.GetWidth()) * std::uint64_t(reader.GetHeight()) * pixelBytes;
        const std::function<std::uint64_t()>& memory = PhysicalMemoryHook().Get();
        const std::uint64_t available = memory ? memory() : 0;
        // The drawings may take at most half the memory. 240 RGB pictures of 1920 by 1080 need
        // 1,492,992,000 bytes, shown as 1424 MB, so a machine with 2048 MB refuses them.
        if (available > 0 && needed > available / 2)
            throw std::runtime_error(UT_FormatMessage(UT_LoadString(UT_String("IDS_MMX_IMPORT_TOO_LARGE"), kTable),
                                                      Megabytes(needed), Megabytes(available))
                                         .utf8());
        // Checked before the count is narrowed to int for the level and its cells.
        if (frames > INT32_MAX)
            throw std::runtime_error("the movie is too long");

        m_progress->SetRange(0, unsigned(frames), 1);
        std::vector<DopeSheetLevelId> made;
        std::vector<AS_CommonLevelId> common;
        auto* level = dynamic_cast<AS_BitmapLevelObj*>(
            DC_CreateLevel(m_scene, 1, m_name, kBitmapLevelType, int(frames), made, common));
        // Recorded before the check below, so that Execute also removes ids made by a creation
        // that went wrong.
        levels.insert(levels.end(), made.begin(), made.end());
        if (!level)
            throw std::runtime_error("the image level could not be made");
        level->CreateCells(0, false, int(frames));

        // A picture is converted once the next one is known: one that a later picture replaces before it is shown
        // never is.
        DecodeAhead decoded(reader);
        MMX_MovieReader::Frame next;
        bool hasNext = decoded.Pop(next);
        // The picture on display trails one behind next; fresh marks that it has no drawing yet.
        MMX_MovieReader::Frame shown;
        bool haveShown = false;
        bool fresh = false;
        DopeSheetDrawingId drawing = 0;
        for (std::int64_t frame = 0; frame < frames; ++frame) {
            m_progress->NextStep();
            if (m_progress->Cancelled())
                throw Cancelled();
            // Takes all pictures due by this frame and keeps the last. At 50 pictures and 25
            // frames per second, those at 0.02 s and 0.04 s both fall on frame 1, so the former is
            // dropped unconverted. The very first picture is taken even if it starts late, so the
            // level has no empty beginning.
            while (hasNext && (!haveShown || FirstFrameOf(next, m_frameRate) <= frame)) {
                shown = std::move(next);
                haveShown = fresh = true;
                hasNext = decoded.Pop(next);
            }
            // Reached only when the movie yields no picture at all; the cells then get no drawing.
            if (!haveShown)
                continue;
            // A drawing is made once per picture and shared by the frames that show it: 10
            // pictures at 30 frames per second give each drawing three cells.
            if (fresh) {
                drawing = level->CreateDrawing();
                auto* bitmap = new BM_QDTBitmap(ToBitmap(reader, shown, reader.HasAlpha(), m_alpha));
                level->GetDrawing(drawing)->SetDrawingObj(new GR_BitmapDrawingObj(bitmap));
                fresh = false;
            }
            level->SetCellDrawingId(drawing, unsigned(frame));
        }
    }
    // Read once the decoding thread has stopped.
    if (const int skipped = reader.GetSkippedPictureCount(); skipped == 1)
        warnings.push_back(UT_FormatMessage(UT_LoadString(UT_String("IDS_MMX_MOVIE_PICTURE_SKIPPED"), kTable),
                                            m_file.GetDisplayName()));
    else if (skipped > 1)
        warnings.push_back(UT_FormatMessage(UT_LoadString(UT_String("IDS_MMX_MOVIE_PICTURES_SKIPPED"), kTable), skipped,
                                            m_file.GetDisplayName()));
    if (reader.HasSound()) {
        std::vector<DopeSheetLevelId> made;
        std::vector<AS_CommonLevelId> common;
        auto* sound =
            dynamic_cast<AS_SoundLevel*>(DC_CreateLevel(m_scene, 1, m_name, kSoundLevelType, 1, made, common));
        // Read before the sound level's ids are added, which would make the list look as if it
        // held pictures.
        const bool hasPictures = !levels.empty();
        levels.insert(levels.end(), made.begin(), made.end());
        if (!sound || sound->Import(m_file, 0) == 0) {
            // With no pictures to keep, a sound that cannot be read fails the whole import, and
            // Execute removes the level just made.
            if (!hasPictures)
                throw std::runtime_error(UT_FormatMessage(UT_LoadString(UT_String("IDS_MMX_INVALID_FORMAT"), kTable),
                                                          m_file.GetDisplayName())
                                             .utf8());
            // The pictures are worth having without their sound.
            levels.resize(levels.size() - made.size());
            // The ids have already left the list, so an exception from this removal does not make
            // Execute remove them a second time.
            TakeBack(made);
            warnings.push_back(UT_FormatMessage(UT_LoadString(UT_String("IDS_MMX_MOVIE_SOUND_LEFT_OUT"), kTable),
                                                m_file.GetDisplayName()));
        }
    }
    // Held back until here, so that no message interrupts the work and an import that fails shows
    // only its error.
    for (const UT_String& warning : warnings)
        UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), warning);
    // A movie that gave neither pictures nor sound returns null, just as a cancel does.
    if (levels.empty())
        return nullptr;
    std::vector<AS_CommonLevelId> commonIds;
    DC_BuildCommonLevelIds(*m_scene, levels, commonIds);
    // Sent after the sound has been kept or dropped, so the lists name only levels that stay.
    m_project->GetDopeSheetNotifProxy()->NotifyLevelList(nullptr, AS_DopeSheetUpdateData::kLevelsAdded, *m_scene,
                                                         levels, commonIds);
    const std::vector<CM_ColorId_t> none;
    return new FL_UndoImport(m_project, m_scene->GetId(), levels, *m_scene->GetPalList(), none, none);
}

// --- the options ---

MMX_MovieClipImportOptionDlg::MMX_MovieClipImportOptionDlg(QWidget* parent)
    : UI_DialogController(parent, "Import Movie Options")
{
    LoadDialog("forms/MMX_MovieClipImportOptionDlg.ui", parent, true);
    m_enableAlphaOverrideCheckBox = PR_FindWidget<QCheckBox>(Dialog(), "m_enableAlphaOverrideCheckBox");
    m_alphaLineEdit = PR_FindWidget<QLineEdit>(Dialog(), "m_alphaLineEdit");
    // The validator still lets unfinished text such as an empty field stand while typing, so
    // GetAlpha has to cope with it.
    m_alphaLineEdit->setValidator(new QIntValidator(1, 100, m_alphaLineEdit));
    connect(m_enableAlphaOverrideCheckBox, &QCheckBox::toggled, m_alphaLineEdit, &QLineEdit::setEnabled);
    m_enableAlphaOverrideCheckBox->setChecked(false);
    m_alphaLineEdit->setText(QStringLiteral("50"));
    // The box signals only a change of state, so the field's first state is set by hand.
    m_alphaLineEdit->setEnabled(false);
    InstallOKCancelButtons(u"m_OKCancelButtons");
}

bool MMX_MovieClipImportOptionDlg::IsAlphaOverrideEnabled() const
{
    return m_enableAlphaOverrideCheckBox->isChecked();
}

// Gives the typed number even while the override is switched off, so IsAlphaOverrideEnabled must
// be asked too. Text that is no number gives 0, which the import takes as no override.
int MMX_MovieClipImportOptionDlg::GetAlpha() const
{
    bool number = false;
    const int value = m_alphaLineEdit->text().toInt(&number, 10);
    return number ? value : 0;
}
