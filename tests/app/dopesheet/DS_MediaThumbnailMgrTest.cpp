#include "app/dopesheet/DS_MediaThumbnailMgr.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_MediaObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/NodeWithoutFile.h"
#include "document/scene/TB_TemplateMgrInterface.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace DS_MediaThumbnailMgrTestSupport {

constexpr int64_t kInkId = 91;

class Template : public NodeWithoutFile<TB_TemplateNodeInterface>
{
public:
    explicit Template(bool loadable) : m_loadable(loadable) {}
    UT_Id GetId() const override { return UT_Id::FromValue(500); }
    UT_String GetName() const override { return UT_String("Box"); }
    UT_String GetFullDisplayName() const override { return UT_String("Box"); }
    void FailToLoad() const override {}
    bool m_loadable;
};

// Builds a template's scene: one vector level exposing a box above the origin, x -1000..1000 and y 0..1000, in an ink
// of the template's palettes, on frames 0 to 2.
class Library : public TB_TemplateMgrInterface
{
public:
    TB_NodeInterface* TryRecover(const UT_String&, bool) const override { return nullptr; }
    bool DropTemplateToDopeSheet(const TB_TemplateNodeInterface& node, CDopeSheetObj& scene,
                                 CM_PaletteList& palettes) const override
    {
        if (!dynamic_cast<const Template&>(node).m_loadable)
            return false;
        CM_Palette* palette = palettes.CreateDefaultPalette();
        auto color = std::make_unique<CM_Color>(UT_String("ink"), CM_Color::kSolid, kInkId, true);
        color->AddColorMarker(CM_GradientData(0.0, CM_Rgba(10, 160, 30, 255)));
        palette->AddColor(std::move(color));
        AS_VectorGraphicLevelObj* level = AS_VectorGraphicLevelObj::BuildLevel(UT_String("InBox"), 2001);
        scene.AddLevel(level);
        const DopeSheetDrawingId drawing = level->CreateDrawing();
        for (unsigned frame = 0; frame < 3; ++frame)
            level->SetCellDrawingId(drawing, frame);
        auto* content = new GR_VectorDrawingObj();
        namespace support = DrawingTestSupport;
        support::AddStroke(
            *support::AddLayerOnTop(*content),
            support::MakeStrokeData(support::MakeRectanglePath(-1000, 0, 1000, 1000), support::MakeColor(kInkId)));
        level->GetDrawing(drawing)->SetDrawingObj(content);
        return true;
    }
};

} // namespace DS_MediaThumbnailMgrTestSupport

// A media-link level showing the template's frames 0 to 2 on its frames 4 to 6.
class DS_MediaThumbnailMgrTest : public ::testing::Test
{
protected:
    std::unique_ptr<AS_MediaLinkLevelObj> LevelShowing(AS_MediaObj* media)
    {
        std::unique_ptr<AS_MediaLinkLevelObj> level(AS_MediaLinkLevelObj::BuildLevel(UT_String("Media"), 40));
        for (int frame = 0; frame < 3; ++frame)
            level->SetCellName(media, frame, 4 + frame, 1);
        return level;
    }

    DS_MediaThumbnailMgrTestSupport::Library m_library;
    UT_Hook<TB_TemplateMgrInterface*>::ScopedOverride m_installed{TB_TemplateMgrInterface::Hook(), &m_library};
    static constexpr unsigned long kBackground = 0x00C08040; // red 0x40, green 0x80, blue 0xC0
};

TEST_F(DS_MediaThumbnailMgrTest, PictureShowsTheNestedFrameAndChangesNothing)
{
    DS_MediaThumbnailMgrTestSupport::Template node(true);
    UT_SharedPtr<AS_MediaObj> media(new AS_MediaObj(&node));
    const std::unique_ptr<AS_MediaLinkLevelObj> level = LevelShowing(media.Get());
    ASSERT_TRUE(media->Load());
    CDopeSheetObj* scene = media->GetDopeSheet();
    const int levelsBefore = scene->GetSPCompositionOrder()->GetSize();
    // A level left out of scene planning still shows in the picture of the whole nested frame.
    scene->GetSPCompositionOrder()->SetConsidered(0, false);

    const QImage picture = DS_MediaThumbnailMgr::GetPixmap(level.get(), 5, kBackground);
    ASSERT_EQ(picture.size(), QSize(50, 50));
    // The camera looks at the origin, in the middle of the picture: the box lies just above it, y up.
    EXPECT_EQ(picture.pixelColor(25, 20), QColor(10, 160, 30));
    for (const QPoint& at : {QPoint(25, 10), QPoint(25, 30), QPoint(5, 20), QPoint(45, 20)})
        EXPECT_EQ(picture.pixelColor(at), QColor(0x40, 0x80, 0xC0)) << at.x() << ", " << at.y();

    // Painting adds no camera and no level to the template's scene and gives back every flag it set.
    EXPECT_EQ(scene->GetSPCompositionOrder()->GetSize(), levelsBefore);
    EXPECT_FALSE(scene->GetSPCompositionOrder()->IsConsidered(0));
    EXPECT_EQ(scene->GetDefaultCamera(), nullptr);
    EXPECT_EQ(scene->GetCurrentCamera(), nullptr);
}

TEST_F(DS_MediaThumbnailMgrTest, UncoveredOrUnloadableCellsHaveNoScene)
{
    DS_MediaThumbnailMgrTestSupport::Template broken(false);
    UT_SharedPtr<AS_MediaObj> media(new AS_MediaObj(&broken));
    const std::unique_ptr<AS_MediaLinkLevelObj> level = LevelShowing(media.Get());

    const QImage unloadable = DS_MediaThumbnailMgr::GetPixmap(level.get(), 4, kBackground);
    ASSERT_EQ(unloadable.size(), QSize(50, 50));
    for (const QPoint& at : {QPoint(0, 0), QPoint(25, 10), QPoint(49, 49)})
        EXPECT_EQ(unloadable.pixelColor(at), QColor(0x40, 0x80, 0xC0));
    EXPECT_EQ(DS_MediaThumbnailMgr::GetPixmap(level.get(), 2, kBackground).pixelColor(25, 25).alpha(), 0);
    EXPECT_EQ(DS_MediaThumbnailMgr::GetPixmap(nullptr, 4, kBackground).pixelColor(25, 25).alpha(), 0);
}
