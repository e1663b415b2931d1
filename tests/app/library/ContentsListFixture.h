/*
 * Builds a visible library browser window over a small project with known contents, so that tests
 * can drive the tree and the list and compare what they show. SetUp fills the project and the
 * library first and creates and connects the window last; TearDown destroys the window before the
 * base fixture clears what it displays. Tests choose a place with Select or SelectLevel and read
 * the result through Row, Column and Element. The raw pointers are borrowed from the project and
 * the library, so they must not be used after TearDown.
 */
#pragma once

#include "LibraryFixture.h"

#include "app/library/TB_Frame.h"
#include "app/library/TB_LeftTreeCtrl.h"
#include "app/library/TB_PreviewCtrl.h"
#include "app/library/TB_RightListCtrl.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/library/TB_ImageFileNode.h"
#include "document/library/TB_SoundFileNode.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingTestSupport.h"

#include <QBuffer>
#include <QImage>

#include <cstring>
#include <string>
#include <vector>

// A sound node whose size the test sets: sizes of several gigabytes without files of that size.
class ContentsListSizedNode : public TB_SoundFileNode
{
public:
    // The base class gets the same four shared bytes whatever size is asked for; the size lives
    // only in m_size.
    ContentsListSizedNode(TB_CatalogNode* parent, const char* name, unsigned int size)
        : TB_SoundFileNode(parent, UT_String(name), Bytes(), false), m_size(size)
    {
    }
    unsigned int GetSize() const override { return m_size; }

private:
    static const DD_DragDataStore& Bytes()
    {
        // Built on the first call and kept until the program ends, so a reference to it outlives
        // every node made from it.
        static DD_DragDataStore s_bytes(new unsigned char[4]{'R', 'I', 'F', 'F'}, 4);
        return s_bytes;
    }
    unsigned int m_size;
};

// The template browser window on a project whose first scene holds the drawing level Ink (drawings 1 and 2, the
// first a red box, the second blank) and a peg, beside the global library "Global A" whose folder Props holds a
// template, a PNG image, a sound and the sub-folder Boxes.
class ContentsListFixture : public LibraryProjectFixture
{
protected:
    // Links the palette entry made by AddInkColour to the strokes made by PaintBox: both must use
    // this id for the box to take the ink colour.
    static constexpr std::int64_t kInkId = 91;

    void SetUp() override
    {
        LibraryProjectFixture::SetUp();
        m_project->SettingsChanged(12, 640, 480);
        m_scene = m_project->GetDopeSheetAt(0);
        AddInkColour();
        m_ink = AddExposedLevel(*m_scene, "Ink", 2);
        PaintBox(*m_ink->GetDrawing(0u), 0, 0, 100, 100);
        // Index 1 is drawing "2". It gets a content object without layers or strokes.
        m_ink->GetDrawing(1u)->SetDrawingObj(new GR_VectorDrawingObj());
        m_peg = AddLevel<AS_PegLevelObj>(*m_scene, "Peg");
        m_library = AddLibrary("Global A");
        m_props = AddFolder(*m_library, "Props");
        m_boxes = AddFolder(*m_props, "Boxes");
        m_jump = AddTemplate(*m_props, "Jump.qdt", 3);
        // The parent is named twice, in the constructor and through AddChild, the same two steps
        // that AddFolder takes.
        m_image = new TB_ImageFileNode(m_props, UT_String("Sky.png"), PngBytes(), false);
        m_props->AddChild(m_image);
        m_sound = new TB_SoundFileNode(m_props, UT_String("Bang.wav"), WavBytes(), false);
        m_props->AddChild(m_sound);

        // Created once the scene, its levels and the library nodes exist, so they are all there
        // when the window is connected.
        m_frame = std::make_unique<TB_Frame>(nullptr);
        m_frame->ConnectToAnimationSet(m_project.get());
        m_frame->resize(700, 500);
        m_frame->show();
    }
    void TearDown() override
    {
        // The window is connected to the project and displays library nodes, and the base TearDown
        // removes both.
        m_frame.reset();
        LibraryProjectFixture::TearDown();
    }

    TB_RightListCtrl& List() const { return *m_frame->GetList(); }
    TB_LeftTreeCtrl& Tree() const { return *m_frame->GetTree(); }
    // A row carries only an item id; the element is looked up in the window's collection, which
    // answers an unknown id with its shared empty element.
    const TB_ItemElem& Element(const TB_RightListCtrlItem* row) const
    {
        return m_frame->GetItems().At(row->GetItemId());
    }

    // The item found is passed on without a null check, unlike in SelectLevel, so the node should
    // be one the tree displays.
    void Select(const TB_Node& node) { Tree().setCurrentItem(Tree().GetItemFromGuid(node.GetId())); }
    // The tree item of the scene or of one of its levels.
    TB_LeftTreeCtrlItem* AnimItem(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj* level) const
    {
        // Node elements and elements without a tree item are passed over, so a match is an entry
        // of the tree itself. A null level is turned into a default level id, which stands for the
        // scene.
        const TB_ItemId id = m_frame->GetItems().FindIf([&](const TB_ItemEntry& entry) {
            return !entry.second.HasNodeId() && entry.second.GetTreeItem() &&
                   TB_EqualLevelId(scene.GetId(), level ? level->GetCommonLevelId() : AS_CommonLevelId())(entry);
        });
        return m_frame->GetItems().At(id).GetTreeItem();
    }
    void SelectLevel(const AS_DopeSheetLevelObj& level)
    {
        // ASSERT_NE leaves only this helper when the item is missing; the calling test carries on
        // with its old selection.
        TB_LeftTreeCtrlItem* item = AnimItem(*m_scene, &level);
        ASSERT_NE(item, nullptr);
        Tree().setCurrentItem(item);
    }

    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> texts;
        for (TB_RightListCtrlItem* row : List().Rows())
            texts.push_back(row->text(column).toStdString());
        return texts;
    }
    // Returns the first row whose name matches exactly, case included, or null. The name is read
    // as Latin-1, so keep it to plain ASCII.
    TB_RightListCtrlItem* Row(const char* name) const
    {
        for (TB_RightListCtrlItem* row : List().Rows()) {
            if (row->text(TB_RightListCtrl::kNameColumn) == QLatin1String(name))
                return row;
        }
        return nullptr;
    }
    void SelectRow(const char* name)
    {
        TB_RightListCtrlItem* row = Row(name);
        ASSERT_NE(row, nullptr) << name;
        List().setSelected(row, true);
    }

    // Replaces the drawing's content with one layer holding one rectangular stroke path. SetUp's
    // call spans the corners (0, 0) and (100, 100).
    static void PaintBox(AS_DopeSheetDrawingObj& drawing, double x0, double y0, double x1, double y1)
    {
        auto* content = new GR_VectorDrawingObj();
        namespace support = DrawingTestSupport;
        support::AddStroke(
            *support::AddLayerOnTop(*content),
            support::MakeStrokeData(support::MakeRectanglePath(x0, y0, x1, y1), support::MakeColor(kInkId)));
        drawing.SetDrawingObj(content);
    }

    static QImage LargeIcon(const TB_RightListCtrlItem* row)
    {
        // QIcon may return a pixmap smaller than the size asked for, so measure the image and
        // don't assume the thumbnail size.
        return row->IconItem()->icon().pixmap(TB_RightListCtrl::s_thumbnailSize).toImage();
    }

    CDopeSheetObj* m_scene = nullptr;
    AS_DrawingLevelObj* m_ink = nullptr;
    AS_PegLevelObj* m_peg = nullptr;
    TB_CatalogRootNode* m_library = nullptr;
    TB_CatalogNode* m_props = nullptr;
    TB_CatalogNode* m_boxes = nullptr;
    TB_QuenDalaTemplate* m_jump = nullptr;
    TB_ImageFileNode* m_image = nullptr;
    TB_SoundFileNode* m_sound = nullptr;
    std::unique_ptr<TB_Frame> m_frame;
    UT_RecordingMessageHandler m_messages;
    // Declared after m_messages, whose address it takes: members are destroyed in reverse order,
    // so the recorder outlives the setter.
    UT_MsgHandlerSetter m_messageSetter{&m_messages};

private:
    void AddInkColour()
    {
        CM_Palette* palette = m_scene->GetPalList()->CreateDefaultPalette();
        auto color = std::make_unique<CM_Color>(UT_String("ink"), CM_Color::kSolid, kInkId, true);
        color->AddColorMarker(CM_GradientData(0.0, CM_Rgba(200, 30, 40, 255)));
        palette->AddColor(std::move(color));
    }
    // Keeps a copy of the bytes for the rest of the run. The vector holds pointers, so when it
    // grows the stores stay where they are and earlier references remain valid. Each SetUp adds
    // two entries, one for the image and one for the sound.
    static DD_DragDataStore& Stored(const QByteArray& bytes)
    {
        static std::vector<std::unique_ptr<DD_DragDataStore>> s_kept;
        auto* copy = new unsigned char[static_cast<std::size_t>(bytes.size())];
        std::memcpy(copy, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        s_kept.push_back(std::make_unique<DD_DragDataStore>(copy, static_cast<unsigned long>(bytes.size())));
        return *s_kept.back();
    }
    // Encodes a real 8 by 8 picture in memory, so the image node holds data that can be decoded.
    static DD_DragDataStore& PngBytes()
    {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return Stored(bytes);
    }
    // The explicit length is needed: without it QByteArray would stop at the first zero byte and
    // keep 4 of the 12 bytes.
    static DD_DragDataStore& WavBytes() { return Stored(QByteArray("RIFF\0\0\0\0WAVE", 12)); }
};
