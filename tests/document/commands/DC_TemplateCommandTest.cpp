/*
 * Checks that template ids are written to drawings, undone and redone exactly, and that drawings
 * take new content from a template. The id tests run a command through Run and History and compare
 * a drawing's three ids as one tuple. The update tests register an in-memory template with the
 * media manager, let CheckChangedDrawings list the differences, let Update apply that list, and
 * file the returned inverse in the history by hand. A read counter in the template shows how often
 * its content was fetched.
 */
#include "document/commands/DC_TemplateCommand.h"

#include "CellTestSupport.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragFrame.h"
#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragSequence.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/dragdrop/DD_DrawingUpdateInfo.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/DrawingLevelTestSupport.h"
#include "document/scene/NodeWithoutFile.h"
#include "document/scene/TB_QuenDalaTemplateInterface.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/persist/DB_RegisterObjList.h"

#include <memory>
#include <tuple>

namespace {

using Ids = std::tuple<UT_Id, UT_Id, UT_Id>; // template drawing id, template id, version id

// Both helpers look the drawing up by name at each call, so a check after undo or redo sees the
// level's present drawing, even when the object was removed and added again.
class DC_TemplateIds : public CellCommandTest
{
protected:
    AS_DopeSheetDrawingObj& Drawing(const AS_DrawingLevelObj& level, const char* name) const
    {
        // The name must exist in the level: GetDrawing gives null for an unknown one, and the
        // result is dereferenced here.
        return *level.GetDrawing(UT_String(name));
    }
    Ids IdsOf(const AS_DrawingLevelObj& level, const char* name) const
    {
        const AS_DopeSheetDrawingObj& drawing = Drawing(level, name);
        return {drawing.GetTemplateDrawingId(), drawing.GetTemplateId(), drawing.GetTemplateVersionId()};
    }

    // The constants all differ and none is zero, so an id stored in the wrong slot, or one left at
    // its zero default, breaks a tuple comparison.
    const UT_Id m_old = UT_Id::FromValue(0x5000);
    const UT_Id m_oldVersion = UT_Id::FromValue(0x5001);
    const UT_Id m_oldDrawing = UT_Id::FromValue(0x5002);
    const UT_Id m_new = UT_Id::FromValue(0x7000);
};

TEST_F(DC_TemplateIds, SelectedFramesGetTheIdOnceEachAndUndoRestoresIdsAndVersions)
{
    // Drawing 1 starts with a full set of non-zero ids, so undo has a real template and version to
    // bring back; drawings 2 and 3 start with zero for both.
    Drawing(*m_ink, "1").SetTemplateId(m_oldDrawing, m_old, m_oldVersion);
    // Read beforehand because the command must leave a drawing's own template drawing id alone.
    const UT_Id two = Drawing(*m_ink, "2").GetTemplateDrawingId();
    const UT_Id three = Drawing(*m_ink, "3").GetTemplateDrawingId();
    // Frames 0 to 2 show drawing 1 twice and drawing 2 once; drawing 3 is outside.
    DC_UpdateTemplateIdCommand update(m_project.get(), m_new, false, Select(*m_ink, 0, 2), m_scene->GetId());
    ASSERT_TRUE(Run(update));
    // A new template id resets the version to zero, since the old version belonged to the old
    // template.
    EXPECT_EQ(IdsOf(*m_ink, "1"), Ids(m_oldDrawing, m_new, UT_Id(0)));
    EXPECT_EQ(IdsOf(*m_ink, "2"), Ids(two, m_new, UT_Id(0)));
    EXPECT_EQ(IdsOf(*m_ink, "3"), Ids(three, UT_Id(0), UT_Id(0)));

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(IdsOf(*m_ink, "1"), Ids(m_oldDrawing, m_old, m_oldVersion));
    EXPECT_EQ(IdsOf(*m_ink, "2"), Ids(two, UT_Id(0), UT_Id(0)));
    ASSERT_TRUE(History().Redo());
    // The second undo runs an inverse built by redo, which must again hold the old version and not
    // just the old template id.
    EXPECT_EQ(IdsOf(*m_ink, "1"), Ids(m_oldDrawing, m_new, UT_Id(0)));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(IdsOf(*m_ink, "1"), Ids(m_oldDrawing, m_old, m_oldVersion));
    // Run, undo and redo together send no change notification.
    EXPECT_TRUE(m_recorder.kinds.empty());
}

TEST_F(DC_TemplateIds, AllDrawingsOfTheSelectedLevelsTakeTheIdExposedOrNot)
{
    // With true as third argument the selection only picks the levels: frame 0 alone is selected,
    // yet drawings 2, 3 and B change too.
    DC_UpdateTemplateIdCommand update(m_project.get(), m_new, true, Select(*m_ink, *m_paint, 0, 0), m_scene->GetId());
    ASSERT_TRUE(Run(update));
    for (const char* name : {"1", "2", "3"})
        EXPECT_EQ(Drawing(*m_ink, name).GetTemplateId(), m_new) << name;
    for (const char* name : {"A", "B"})
        EXPECT_EQ(Drawing(*m_paint, name).GetTemplateId(), m_new) << name;
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Drawing(*m_paint, "B").GetTemplateId(), UT_Id(0));
}

TEST_F(DC_TemplateIds, EntriesWhoseSceneLevelOrDrawingHasGoneAreSkipped)
{
    const AS_DopeSheetId scene = m_scene->GetId();
    const AS_CommonLevelId ink = m_ink->GetCommonLevelId();
    const DopeSheetDrawingId one = Drawing(*m_ink, "1").GetDrawingId();
    const UT_Id oneDrawing = Drawing(*m_ink, "1").GetTemplateDrawingId();
    // The first entry names an unknown scene and the second is valid. Drawing 1 still keeps a zero
    // id, so a missing scene ends the whole run and does not just drop its own entry.
    std::vector<DC_RestoreTemplateIdCommand::DrawingInfo> gone = {
        {AS_DrawingKey(AS_DopeSheetId(4242), ink, one), m_new}, {AS_DrawingKey(scene, ink, one), m_new}};
    DC_RestoreTemplateIdCommand sceneGone(m_project.get(), gone, Select(*m_ink, 0, 0), scene);
    // Executed directly because only the effect on the drawing matters here; the pointer frees an
    // inverse if one comes back.
    std::unique_ptr<UT_Command> undo(sceneGone.Execute());
    EXPECT_EQ(Drawing(*m_ink, "1").GetTemplateId(), UT_Id(0));

    // A missing level or drawing costs only its own entry: the third one is still applied, with
    // its optional version.
    std::vector<DC_RestoreTemplateIdCommand::DrawingInfo> partly = {
        {AS_DrawingKey(scene, AS_CommonLevelId(9999), one), m_new},
        {AS_DrawingKey(scene, ink, DopeSheetDrawingId(9999)), m_new},
        {AS_DrawingKey(scene, ink, one), m_new, m_old}};
    DC_RestoreTemplateIdCommand restore(m_project.get(), partly, Select(*m_ink, 0, 0), scene);
    ASSERT_TRUE(Run(restore));
    EXPECT_EQ(IdsOf(*m_ink, "1"), Ids(oneDrawing, m_new, m_old));
    ASSERT_TRUE(History().Undo());
    // The inverse covers the one drawing that was changed, and puts back its zero ids.
    EXPECT_EQ(IdsOf(*m_ink, "1"), Ids(oneDrawing, UT_Id(0), UT_Id(0)));
}

// A template file of the library holding one dragged vector level: a frame per label, each with its own content.
class FileTemplate : public NodeWithoutFile<TB_QuenDalaTemplateInterface>
{
public:
    // drawingId is what ties a frame to a drawing of the level; seed selects the generated
    // content, so a test can rebuild the same bytes for comparison.
    struct Frame
    {
        const char* label;
        UT_Id drawingId;
        int seed;
    };

    UT_Id GetId() const override { return UT_Id::FromValue(0x9000); }
    UT_String GetName() const override { return UT_String("Tmpl"); }
    UT_String GetFullDisplayName() const override { return UT_String("/Tmpl"); }
    void FailToLoad() const override {}
    UT_Id GetVersionId() const override { return UT_Id::FromValue(0x9001); }
    bool GetDragLevelList(std::unique_ptr<DD_DragLevelList>& levels,
                          std::unique_ptr<DD_DragLevelDescriptorList>& descriptors, int& version) const override
    {
        // Counted at each call, whatever the caller does with the result; mutable because the
        // interface method is const.
        ++m_reads;
        DB_RegisterObjList written;
        auto sequence = std::make_unique<DD_DragSequence>();
        for (const Frame& frame : m_frames) {
            // Freed at the end of each pass, after StoreDrawingToDataStore has made the store that
            // the frame receives.
            std::unique_ptr<GR_DrawingObj> content(DrawingLevelTestSupport::MakeVectorContent(3, frame.seed));
            sequence->AddFrame(
                new DD_DragFrame(AS_DrawingLevelObj::StoreDrawingToDataStore(content.get(), written, nullptr), true,
                                 UT_String(frame.label), frame.drawingId, GetId(), GetVersionId(), UT_String()),
                true);
        }
        auto level = std::make_unique<DD_DragLevel>();
        // release() gives up ownership, so each finished part belongs to the container it is added
        // to.
        level->AddSequence(0, sequence.release(), true);
        levels = std::make_unique<DD_DragLevelList>();
        levels->AddLevel(level.release(), true);
        descriptors = std::make_unique<DD_DragLevelDescriptorList>();
        descriptors->AddObjectDescriptor(new DD_DragVectorLevelDescriptor(1), true);
        version = 53;
        return true;
    }

    std::vector<Frame> m_frames;
    mutable int m_reads = 0;
};

class DC_TemplateUpdate : public DC_TemplateIds
{
protected:
    void SetUp() override
    {
        // The base goes first, because the code below needs the scene's ink level.
        DC_TemplateIds::SetUp();
        // The manager works on this very object, not on a copy: frames set afterwards and the read
        // counter are seen on both sides.
        AS_MediaManager::GetInstance()->InsertTemplateNode(&m_template);
        // Frame 1 carries the id given to drawing 1 below, so it is a change; 0x9100 matches no
        // drawing, so it is an addition.
        m_template.m_frames = {{"1", m_fromOne, 11}, {"new", UT_Id::FromValue(0x9100), 12}};
        // Both drawings come from the template; only the first has a frame there.
        Drawing(*m_ink, "1").SetTemplateId(m_fromOne, m_template.GetId(), m_oldVersion);
        // No frame has the id 0x9200, so an update has nothing to bring to drawing 2.
        Drawing(*m_ink, "2").SetTemplateId(UT_Id::FromValue(0x9200), m_template.GetId(), m_oldVersion);
        for (const char* name : {"1", "2"})
            Drawing(*m_ink, name).SetDrawingObj(DrawingLevelTestSupport::MakeVectorContent(2, 1));
    }
    void TearDown() override
    {
        // The manager outlives the fixture, so the node must be taken out before m_template is
        // destroyed.
        AS_MediaManager::GetInstance()->RemoveTemplateNode(m_template.GetId());
        DC_TemplateIds::TearDown();
    }
    std::vector<unsigned char> Content(const char* name) const
    {
        return DrawingLevelTestSupport::ContentBytes(Drawing(*m_ink, name).GetDrawingObj());
    }

    FileTemplate m_template;
    const UT_Id m_fromOne = UT_Id::FromValue(0x9101);
};

TEST_F(DC_TemplateUpdate, TheDrawingsOfATemplateAreListedFromOneReadAndUpdatedUndoably)
{
    DC_UpdateFromTemplate update(m_project.get(), Select(*m_ink, 0, 0), {Column(*m_ink)});
    DD_DrawingUpdateInfoCol infos(true, false, UT_String("Tmpl"));
    update.CheckChangedDrawings(infos);
    // Two drawings point to the template, but its content is fetched once for both.
    EXPECT_EQ(m_template.m_reads, 1);
    // In their order: the drawing to add (drawing -1) before the one to change.
    ASSERT_EQ(infos.GetInfos().size(), 2u);
    EXPECT_TRUE(infos.GetInfos()[0].m_isNew);
    EXPECT_EQ(infos.GetInfos()[1].m_drawingId, Drawing(*m_ink, "1").GetDrawingId());

    // Copied before Update, which replaces the content of drawing 1.
    const std::vector<unsigned char> before = Content("1");
    const std::vector<unsigned char> second = Content("2");
    // Built with the arguments the template uses for frame 1, so equal bytes prove where the
    // content came from.
    std::unique_ptr<GR_DrawingObj> fromTemplate(DrawingLevelTestSupport::MakeVectorContent(3, 11));
    std::unique_ptr<UT_ComplexCommand> undo(update.Update(infos, false));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(Content("1"), DrawingLevelTestSupport::ContentBytes(fromTemplate.get()));
    // Only the version moves on, from m_oldVersion to that of the template; the link itself stays.
    EXPECT_EQ(IdsOf(*m_ink, "1"), Ids(m_fromOne, m_template.GetId(), m_template.GetVersionId()));
    EXPECT_EQ(Content("2"), second);
    ASSERT_NE(m_ink->GetDrawing(UT_String("new")), nullptr);

    // The history takes over the inverse, hence release().
    History().AddUndo(undo.release(), UT_String("Update"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Content("1"), before);
    EXPECT_EQ(IdsOf(*m_ink, "1"), Ids(m_fromOne, m_template.GetId(), m_oldVersion));
    EXPECT_EQ(m_ink->GetDrawing(UT_String("new")), nullptr);
    // Adding and removing the new drawing leaves the cells as they were.
    EXPECT_EQ(Exposed(*m_ink), Names({"1", "1", "2", "-", "3"}));
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Content("1"), DrawingLevelTestSupport::ContentBytes(fromTemplate.get()));
    EXPECT_EQ(IdsOf(*m_ink, "1"), Ids(m_fromOne, m_template.GetId(), m_template.GetVersionId()));
    ASSERT_NE(m_ink->GetDrawing(UT_String("new")), nullptr);
    // Redo has to create the drawing again with all three ids, not just with its name and content.
    EXPECT_EQ(IdsOf(*m_ink, "new"), Ids(UT_Id::FromValue(0x9100), m_template.GetId(), m_template.GetVersionId()));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(IdsOf(*m_ink, "1"), Ids(m_fromOne, m_template.GetId(), m_oldVersion));
    EXPECT_EQ(m_ink->GetDrawing(UT_String("new")), nullptr);
}

TEST_F(DC_TemplateUpdate, ColumnsWithoutDrawingsOfAKnownTemplateUpdateNothing)
{
    // A sound level has no drawings at all, while those of the paint level have no template id;
    // neither column may lead to an entry.
    const DopeSheetLevelId sound = m_scene->GetNextLevelId();
    m_scene->AddLevel(AS_SoundLevel::BuildLevel(UT_String("Voice"), sound));
    DC_UpdateFromTemplate update(m_project.get(), Select(*m_paint, 0, 0),
                                 {Column(*m_scene->GetLevelPtr(sound)), Column(*m_paint)});
    DD_DrawingUpdateInfoCol infos(true, false, UT_String("Tmpl"));
    update.CheckChangedDrawings(infos);
    EXPECT_TRUE(infos.GetInfos().empty());
    // With an empty list there is nothing to undo, so no inverse is returned.
    EXPECT_EQ(update.Update(infos, true), nullptr);
    // Without a drawing that points to it, the template is not even opened.
    EXPECT_EQ(m_template.m_reads, 0);
}

} // namespace
