/*
 * Builds a project with a known scene, publishes it through the global pointers and shows a dope
 * sheet grid over it, which tests can then examine by cell, pixel, recorded event or stored bytes.
 * SetUp goes from the outside in: tool host, project, levels, cells and sounds, cell iterator, and
 * the grid last. BuildGrid can run again, as it does for menus, and leaves the recorder empty each
 * time. TearDown drops the grid before the project it shows.
 */
#include "app/dopesheet/support/DopeSheetGridFixture.h"

#include "app/dopesheet/DS_DopeSheetGridModel.h"
#include "document/media/MMX_SoundWriter.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundFileManager.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "uikit/definitions/RM_LoadDefinitions.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QImage>
#include <QTest>

namespace {

// The id is read before the level is built and then used to fetch the level back from the scene.
// The cast gives null if the level under that id is not of the requested class.
template <class Level> Level* GridFixtureAddLevel(CDopeSheetObj& scene, const char* name)
{
    const DopeSheetLevelId id = scene.GetNextLevelId();
    scene.AddLevel(Level::BuildLevel(UT_String(name), id));
    return dynamic_cast<Level*>(scene.GetLevelPtr(id));
}

// Cells from drawing names, "-" for an empty cell.
void GridFixtureExpose(AS_DrawingLevelObj& level, const std::vector<const char*>& names)
{
    for (std::size_t frame = 0; frame < names.size(); ++frame) {
        const UT_String name(names[frame]);
        if (name == UT_String("-")) {
            // A dash creates a cell without assigning a drawing, and the next name still lands on
            // its own frame.
            level.CreateCells(static_cast<int>(frame), false, 1);
            continue;
        }
        // A name seen before reuses its drawing, -1 meaning that none was found. The list 1 1 1 2
        // - 3 therefore needs three drawings for five filled cells.
        DopeSheetDrawingId id = level.FindDrawing(name);
        if (id == -1)
            id = level.CreateDrawing(name);
        level.SetCellDrawingId(id, static_cast<unsigned>(frame));
    }
}

UT_SharedPtr<MMX_SoundData> GridFixtureSound(CAnimationSetObj& project, const char* name, float seconds)
{
    // The product is truncated to whole samples: 0.5 seconds gives 11025. The same number sizes
    // the buffer and is passed to AddSamples, so it counts 16-bit samples and not bytes.
    const auto frames = static_cast<unsigned long>(seconds * 22050);
    MMX_SoundWriter writer(false, 22050, 16, 1);
    std::vector<std::int16_t> samples(frames, 1000);
    writer.AddSamples(reinterpret_cast<const unsigned char*>(samples.data()), frames);
    unsigned long size = 0;
    const unsigned char* image = writer.GetData(size);
    return project.GetSoundFileManager()->CreateWithPtr(UT_String(name), image, size);
}

// The composition order addresses levels by position, so both positions are looked up from the ids
// at the time of the call, and both levels must already be in the scene. The visible levels are
// updated afterwards because Refresh and ColumnOf read them.
void GridFixtureParent(CDopeSheetObj& scene, const AS_DopeSheetLevelObj& child, const AS_DopeSheetLevelObj& parent)
{
    AS_SPCompositionOrder* order = scene.GetSPCompositionOrder();
    order->ChangeParent(order->GetIdxFromLevelId(child.GetLevelId()), order->GetIdxFromLevelId(parent.GetLevelId()));
    order->UpdateVisibleLevels();
}

} // namespace

int GridEventRecorder::Count(DS_WebQuenGridEvent type) const
{
    int count = 0;
    for (const DS_WebQuenGridUpdateData& event : events)
        count += event.m_type == type ? 1 : 0;
    return count;
}

// Searches from the newest event backwards. The pointer leads into the events vector, so it is
// good only until another event is recorded or Clear is called.
const DS_WebQuenGridUpdateData* GridEventRecorder::Last(DS_WebQuenGridEvent type) const
{
    for (auto event = events.rbegin(); event != events.rend(); ++event)
        if (event->m_type == type)
            return &*event;
    return nullptr;
}

void DopeSheetGridFixture::SetUp()
{
    // The override is kept in an optional so that TearDown can end it at a chosen point instead of
    // waiting for the fixture's destruction.
    m_hostOverride.emplace(DT_ToolHost::Hook(), &m_host);
    m_project = std::make_unique<CAnimationSetObj>();
    m_project->InitializeEmptyAnim(UT_String());
    CAnimationSetObj::s_pAS = m_project.get();
    // Width and height are passed back as they were, so only the first setting can change.
    m_project->SettingsChanged(24, m_project->GetCameraWidth(), m_project->GetCameraHeight());
    m_scene = m_project->GetDopeSheetAt(0);
    m_project->SetCurrentDopeSheet(m_scene, CAnimationSetObj::kProjectScene);

    m_far = GridFixtureAddLevel<AS_VectorGraphicLevelObj>(*m_scene, "Far");
    m_otherPeg = GridFixtureAddLevel<AS_PegLevelObj>(*m_scene, "Other");
    m_child = GridFixtureAddLevel<AS_VectorGraphicLevelObj>(*m_scene, "Child");
    m_peg = GridFixtureAddLevel<AS_PegLevelObj>(*m_scene, "Peg");
    m_voice = GridFixtureAddLevel<AS_SoundLevel>(*m_scene, "Voice");
    m_scan = GridFixtureAddLevel<AS_BitmapLevelObj>(*m_scene, "Scan");
    m_ink = GridFixtureAddLevel<AS_VectorGraphicLevelObj>(*m_scene, "Ink");
    GridFixtureParent(*m_scene, *m_child, *m_peg);
    GridFixtureParent(*m_scene, *m_far, *m_otherPeg);

    GridFixtureExpose(*m_ink, {"1", "1", "1", "2", "-", "3"});
    // The argument is a frame, not a drawing name: frame 3 is the fourth cell, which exposes
    // drawing "2".
    m_ink->GetDrawing(3u)->LockDrawing(true);
    m_ink->SetCellAnnotation(3, UT_String("note"));
    GridFixtureExpose(*m_scan, {"A", "A"});
    GridFixtureExpose(*m_child, {"1"});
    GridFixtureExpose(*m_far, {"1"});
    m_voice->Import(GridFixtureSound(*m_project, "plain.wav", 0.5f), 0);
    // Starts at frame 20, well after the first sound ends, so the level has empty frames between
    // the two. The lip-sync calls below address frames of this second sound and therefore follow
    // its import.
    m_voice->Import(GridFixtureSound(*m_project, "speech.wav", 0.5f), 20);
    m_voice->SetLipSyncInfo(21, 3);
    m_voice->SetLipSyncName(21, UT_String("m3"));
    m_voice->SetLipSyncInfo(22, 0);
    m_voice->SetLipSyncInfo(23, 8);
    m_voice->SetActiveLipSync(20, true);

    // Initialised once the levels and their parents are in place, so the iterator gets the
    // finished order.
    AS_GlobalCellIteratorObservable.Initialize(m_scene, m_scene->GetSPCompositionOrder());
    BuildGrid();
}

void DopeSheetGridFixture::BuildGrid()
{
    // The old grid is destroyed first. Assigning the new one alone would construct it while the
    // old one was still alive.
    m_grid.reset();
    m_grid = std::make_unique<DS_DopeSheetGrid>(30, 1, nullptr, nullptr, "Dope Sheet Grid");
    // The columns are filled before the recorder is attached, so this first refresh is not
    // recorded.
    Refresh();
    m_grid->AttachObserver(&m_events);
    m_grid->resize(1000, 700);
    m_grid->show();
    // Waits until the window is really on screen, since the cell rectangles and the pointer
    // position below depend on its layout. A timeout is reported as a failure but does not stop
    // the set-up.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_grid.get()));
    // Auto scroll reads the pointer: in the middle of the cells it moves nothing.
    QCursor::setPos(m_grid->viewport()->mapToGlobal(m_grid->viewport()->rect().center()));
    // Discards whatever showing the grid and moving the pointer caused, so a test counts from
    // zero.
    m_events.Clear();
}

// The host hands out a null table until this runs, so the grid from SetUp was built without one.
// That grid is replaced here, and a reference taken from Grid() earlier is no longer valid.
void DopeSheetGridFixture::UseMenus()
{
    RM_LoadActions(UT_String("actions.xml"), m_accelerators, &m_actionOwner);
    m_host.accelerators = &m_accelerators;
    BuildGrid();
}

void DopeSheetGridFixture::TearDown()
{
    m_grid.reset();
    m_project.reset();
    // Neither this pointer nor the iterator owns the project, so both are cleared once it is gone.
    CAnimationSetObj::s_pAS = nullptr;
    AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
    // Ended last, so the grid and the project can still reach the test host while they are being
    // destroyed.
    m_hostOverride.reset();
}

void DopeSheetGridFixture::Refresh()
{
    m_grid->SetColumnCount(m_scene->GetSPCompositionOrder()->GetVisibleSize(AS_COVisIdx::kExposureGroup));
    m_grid->GetModel().RefreshAll();
}

std::vector<unsigned char> DopeSheetGridFixture::SceneBytes(const CDopeSheetObj& scene)
{
    DB_MemFile file;
    {
        CPersistentStore out(file, true);
        out.StoreObject(&scene);
    }
    return std::vector<unsigned char>(file.GetBuffer(), file.GetBuffer() + file.GetLength());
}

// Text gathers in pending and moves to names only when a drawing is reached, which drops trailing
// empty cells. For Ink, the "-" of frame 4 waits until frame 5 adds "3", giving "1 1 1 2 - 3".
// Only frames 0 to 39 are looked at, and a level without drawings there gives an empty string.
std::string DopeSheetGridFixture::Exposed(const AS_DrawingLevelObj& level)
{
    std::string names;
    std::string pending;
    for (unsigned frame = 0; frame < 40; ++frame) {
        const AS_DopeSheetDrawingObj* drawing = level.GetDrawing(frame);
        pending += (frame ? " " : "") + (drawing ? drawing->GetNameSuffix().ToQString().toStdString() : "-");
        if (drawing)
            names += pending, pending.clear();
    }
    return names;
}

// Goes from level id to position in the whole order, then to position among the shown levels,
// which is the grid's column number.
int DopeSheetGridFixture::ColumnOf(const AS_DopeSheetLevelObj& level) const
{
    const AS_SPCompositionOrder* order = m_scene->GetSPCompositionOrder();
    return order->GetVisIdxFromIdx(AS_COVisIdx::kExposureGroup, order->GetIdxFromLevelId(level.GetLevelId()))
        .GetIndex();
}

QPoint DopeSheetGridFixture::CellCentre(int row, int col) const
{
    return m_grid->visualRect(m_grid->model()->index(row, col)).center();
}

// QRect::bottom() is top plus height minus one, so the point is on the last pixel row inside the
// cell: top 40 and height 20 give 59.
QPoint DopeSheetGridFixture::CellBottom(int row, int col) const
{
    const QRect rect = m_grid->visualRect(m_grid->model()->index(row, col));
    return {rect.center().x(), rect.bottom()};
}

// grab() renders the viewport anew on every call, so the colour reflects the current state without
// waiting for a paint event.
QColor DopeSheetGridFixture::PixelAt(const QPoint& point) const
{
    return m_grid->viewport()->grab().toImage().pixelColor(point);
}
