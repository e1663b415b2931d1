/*
 * Represents one library template used in a project and builds its scene and palettes the first
 * time they are needed. The accessors go through LoadFirstTime, which either fills both or records
 * a failure, and the results stay cached until ClearDopeSheet. Drawing, bounds and hit tests first
 * compose the scene at a frame into render data and then walk its entries. The id, name and link
 * state outlive the node, so the object can be saved and attached again without it.
 */
#include "document/scene/AS_MediaObj.h"

#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CollectSound.h"
#include "document/scene/AS_DopeSheetCompositor.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/AS_DopeSheetRenderData.h"
#include "document/scene/AS_DopeSheetRenderer.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_LevelIds.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/TB_CatalogRootInterface.h"
#include "document/scene/TB_QuenDalaTemplateInterface.h"
#include "document/scene/TB_TemplateMgrInterface.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Box2d.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

UT_String MediaString(const char* key)
{
    return UT_LoadString(UT_String(key), "AS_Strings");
}

// The same two versions decide the oldFile flag in AS_MediaManager::Load; the two tests must
// agree.
bool IsOldLayout(const CPersistentStore& store)
{
    return store.GetFileVersion() == 30 || store.GetFileVersion() == 31;
}

// These prefixes must match the ones AS_NodeMap::CompatibilityFind puts before a path, because
// both keys are compared with a node's full display name.
constexpr char16_t kLocalPrefix[] = u"Local/";
constexpr char16_t kGlobalPrefix[] = u"Global/";

// The local flag and path of a stored name in the form of a compatibility key; false for any other name.
bool SplitCompatibilityKey(const UT_String& name, bool& local, UT_String& path)
{
    for (bool const isLocal : {true, false}) {
        std::u16string_view const prefix = isLocal ? kLocalPrefix : kGlobalPrefix;
        // "Local/Props/Lamp" gives the local flag and "Props/Lamp". The size must exceed the
        // prefix, so a bare "Local/" is no key and the path is never empty. On false both outputs
        // keep their values.
        if (name.size() > prefix.size() && std::u16string_view(name).substr(0, prefix.size()) == prefix) {
            local = isLocal;
            path = name.substr(prefix.size());
            return true;
        }
    }
    return false;
}

// Entries at or behind the camera are not seen.
bool IsBeforeCamera(const VS_Matrix& matrix)
{
    return matrix.TransformVector(VS_Vector(0.0f, 0.0f, 0.0f)).z < AS_DopeSheetCompositor::CameraDistance();
}

// The entry's placement brought into the level's plane by the camera's perspective.
VS_Matrix ProjectedMatrix(VS_Matrix matrix)
{
    // With camera distance D, an entry at depth 0 keeps its size, one at D/2 doubles and one at -D
    // halves. At depth D the divisor is zero, so callers must test IsBeforeCamera first.
    float const s = AS_DopeSheetCompositor::CameraDistance() /
                    (AS_DopeSheetCompositor::CameraDistance() - matrix.GetTranslation().z);
    matrix.Scale(s, s, 1.0f);
    matrix[14] = 0.0f;
    return matrix;
}

// The path with every point taken through the matrix; its curves and boundaries are kept.
GR_BezierPath2d MappedPath(const GR_BezierPath2d& path, const VS_Matrix& matrix)
{
    GR_BezierPath2d mapped(path);
    for (unsigned i = 0; i < mapped.GetNumPoints(); ++i) {
        GR_Point2d const point = mapped.GetPoint(i);
        GR_Point2d image;
        matrix.TransformVector2D(point.x, point.y, &image.x, &image.y);
        mapped.SetPoint(i, image);
    }
    return mapped;
}

} // namespace

AS_MediaObj::AS_MediaObj() = default;

AS_MediaObj::AS_MediaObj(TB_TemplateNodeInterface* node) : AS_MediaObj(node, AS_DopeSheetId()) {}

AS_MediaObj::AS_MediaObj(TB_TemplateNodeInterface* node, AS_DopeSheetId sceneId) : m_sceneId(sceneId), m_node(node)
{
    if (m_node) {
        // Id and name are copied so that the object still has both after NotifyNodeDeleted clears
        // the node.
        m_id = m_node->GetId();
        m_name = m_node->GetName();
    }
}

// Copies the identity and the node, but not the loaded scene, the palettes, the cached length or
// the edited state. The copy keeps the same scene id and loads a scene of its own when asked.
AS_MediaObj::AS_MediaObj(const AS_MediaObj& other)
    : CPersistentObjBase(), UT_ShareBase(other), m_id(other.m_id), m_sceneId(other.m_sceneId), m_name(other.m_name),
      m_node(other.m_node), m_local(other.m_local), m_compatibilityLink(other.m_compatibilityLink)
{
}

AS_MediaObj::~AS_MediaObj() = default;

void AS_MediaObj::Load(CPersistentStore& store)
{
    if (IsOldLayout(store)) {
        store >> m_local >> m_name;
        // Lookups split and compare paths at forward slashes, so "Props\Lamp" has to become
        // "Props/Lamp".
        std::replace(m_name.begin(), m_name.end(), u'\\', u'/');
        // The drag file descriptor of old files named the template a second way; the path is enough.
        std::unique_ptr<CPersistentObjBase> descriptor(store.LoadDynamic());
        // This layout carries no template id, so the path has to find the template. An empty name
        // is not marked as a link.
        m_compatibilityLink = !m_name.empty();
        return;
    }
    // This version puts the local flag ahead of the id; it must be read to keep the following
    // fields in step.
    if (store.GetFileVersion() == 40)
        store >> m_local;
    unsigned long long id = 0;
    store >> id >> m_name;
    m_id = UT_Id::FromValue(static_cast<std::int64_t>(id));
    if (store.IsStream1File())
        store >> m_sceneId;
    UT_String path;
    bool local = false;
    // Undoes what Store did for an unresolved link: the prefix goes back into the flag, and the
    // name holds the bare path again.
    if (SplitCompatibilityKey(m_name, local, path)) {
        m_compatibilityLink = true;
        m_local = local;
        m_name = path;
    }
}

void AS_MediaObj::Store(CPersistentStore& store) const
{
    // A link no library has found yet keeps its path and local flag in the name, to be looked up again.
    store << static_cast<unsigned long long>(m_id.Value())
          << (IsCompatibilityLink() ? GetCompatibilityKey() : GetName());
    if (store.IsStream1File())
        store << m_sceneId;
}

void AS_MediaObj::SetTemplateNode(TB_TemplateNodeInterface* node)
{
    m_node = node;
    // Attaching a node ends the link state; passing null leaves it as it was, so an unresolved
    // link is still saved as one.
    if (m_node)
        m_compatibilityLink = false;
}

UT_String AS_MediaObj::GetCompatibilityKey() const
{
    return UT_String(m_local ? kLocalPrefix : kGlobalPrefix) + m_name;
}

UT_String AS_MediaObj::GetName() const
{
    return m_node ? m_node->GetName() : m_name;
}

void AS_MediaObj::GetFullPath(UT_String& path) const
{
    // A live node gives the current path. Without one, a link answers its prefixed key and any
    // other object just its stored name.
    if (m_node)
        path = m_node->GetFullDisplayName();
    else
        path = m_compatibilityLink ? GetCompatibilityKey() : m_name;
}

void AS_MediaObj::GetCompatibilityURL(UT_String& path, bool& local) const
{
    path = m_name;
    local = m_local;
}

bool AS_MediaObj::Load() const
{
    LoadFirstTime();
    return IsLoaded();
}

CM_PaletteList* AS_MediaObj::GetPaletteList() const
{
    // The list stays owned by this object and is gone after Unload; null when the template could
    // not be loaded.
    LoadFirstTime();
    return m_palettes.get();
}

CDopeSheetObj* AS_MediaObj::GetDopeSheet() const
{
    LoadFirstTime();
    return m_scene.get();
}

UT_Hook<AS_MediaObj::DragObjectMaker>& AS_MediaObj::DragObjectHook()
{
    static UT_Hook<DragObjectMaker> hook;
    return hook;
}

DD_DragObject* AS_MediaObj::GetDragObject() const
{
    AS_CellIterator iterator;
    const DragObjectMaker& make = DragObjectHook().Get();
    // The maker is tested first, so without one the scene is not loaded for nothing.
    if (!make || !GetCellIterator(iterator))
        return nullptr;
    iterator.BeginFullIteration(true);
    return make(iterator);
}

bool AS_MediaObj::GetCellIterator(AS_CellIterator& iterator) const
{
    if (!Load())
        return false;
    iterator.Initialize(m_scene.get(), m_scene->GetSPCompositionOrder());
    return true;
}

int AS_MediaObj::GetLength() const
{
    // -1 means not computed yet. An empty result is cached as 0 and is not computed again until
    // ClearDopeSheet resets it.
    if (m_length == -1)
        m_length = ComputeLength();
    return m_length;
}

int AS_MediaObj::ComputeLength() const
{
    AS_CellIterator iterator;
    if (!GetCellIterator(iterator) || !iterator.BeginVisibleFullIteration(true))
        return 0;
    // A level without frames answers a last frame of -1 (or 0): it adds nothing, and a media whose levels show no
    // frame at all is empty rather than one or two frames long.
    int length = 0;
    // The iterator already stands on the first level here, hence the test at the end. Last frames
    // of 11 and 23 give a length of 24, and a last frame of -1 contributes 0.
    do {
        if (AS_DopeSheetLevelObj* level = iterator.GetCurrentLevelPtr())
            length = std::max(length, level->LastFrame() + 1);
    } while (iterator.NextTopLevel());
    return length;
}

// Loads the scene if need be. On false the render data has not been touched, and callers stop
// there.
bool AS_MediaObj::Compose(AS_DopeSheetRenderData& data, int mediaFrame) const
{
    CDopeSheetObj* scene = GetDopeSheet();
    if (!scene)
        return false;
    AS_DopeSheetCompositor().Compose(&data, scene->GetSPCompositionOrder(), mediaFrame, kNoLevelId, nullptr, false,
                                     false, false, true, VL_View::CameraView);
    return true;
}

void AS_MediaObj::Draw(CGraphicOps& ops, unsigned int mediaFrame) const
{
    AS_DopeSheetRenderData data;
    if (!Compose(data, static_cast<int>(mediaFrame)))
        return;
    AS_DopeSheetCompositor().FlattenAndClipMediaList(&data);
    // The scene is drawn with its own palettes. The previous ones are put back on both the normal
    // and the exception path, or whatever is drawn next in the same context would use this
    // object's colors.
    const GR_PaletteResolver* previous = ops.AttachPalettes(m_palettes.get());
    AS_DopeSheetRenderer renderer;
    try {
        renderer.Draw(ops, data, nullptr);
    } catch (...) {
        ops.AttachPalettes(previous);
        throw;
    }
    ops.AttachPalettes(previous);
}

void AS_MediaObj::GetBoundingCube(unsigned int mediaFrame, SP_Cube& cube) const
{
    AS_DopeSheetRenderData data;
    int const frame = static_cast<int>(mediaFrame);
    if (!Compose(data, frame))
        return;
    for (const AS_DopeSheetRenderData::LevelInfo& entry : data.GetRenderingList()) {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(entry.m_level);
        // Only drawing levels have a box to measure. The camera test also protects the division in
        // ProjectedMatrix.
        if (!level || !IsBeforeCamera(entry.m_matrix))
            continue;
        GR_Box2d const box = level->GetTransformedBBox(frame, ProjectedMatrix(entry.m_matrix));
        if (box.IsEmpty())
            continue;
        cube.SetFromCorners(VS_Vector(static_cast<float>(box.GetMin().x), static_cast<float>(box.GetMin().y), 0.0f),
                            VS_Vector(static_cast<float>(box.GetMax().x), static_cast<float>(box.GetMax().y), 0.0f));
    }
}

bool AS_MediaObj::IsIntersecting(int mediaFrame, const GR_BezierPath2d& path) const
{
    AS_DopeSheetRenderData data;
    if (!Compose(data, mediaFrame))
        return false;
    AS_DopeSheetCompositor().FlattenAndClipMediaList(&data);
    for (const AS_DopeSheetRenderData::LevelInfo& entry : data.GetRenderingList()) {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(entry.m_level);
        VS_Matrix inverse;
        // The path is taken into each level's own space instead of moving the drawings, so an
        // entry whose matrix has no inverse cannot be tested and is passed over.
        if (!level || !IsBeforeCamera(entry.m_matrix) || !inverse.MatrixInverse(entry.m_matrix))
            continue;
        if (level->IsIntersecting(mediaFrame, MappedPath(path, inverse)))
            return true;
    }
    return false;
}

void AS_MediaObj::GetSoundBuffers(std::vector<MMX_SoundBuffer*>& buffers, bool streamedOnly) const
{
    if (CDopeSheetObj* scene = GetDopeSheet())
        AS_SoundBuffersOfOrder(*scene->GetSPCompositionOrder(), streamedOnly, buffers);
}

void AS_MediaObj::Edit()
{
    // Does not load by itself: an object without palettes stays unedited. A second call changes
    // nothing, so the default palette is requested once per edit. While the edited flag is set,
    // AS_MediaManager::CheckDeleteMediaObj keeps the object.
    if (m_edited || !m_palettes)
        return;
    m_palettes->CreateDefaultPalette();
    m_edited = true;
}

// Destroys the scene and palettes, so pointers obtained from GetDopeSheet or GetPaletteList are
// dead afterwards. Clearing the edited flag lets the manager drop the object again.
void AS_MediaObj::Unload()
{
    ClearDopeSheet();
    m_edited = false;
}

void AS_MediaObj::NotifyNodeDeleted()
{
    // Without a node LoadFirstTime returns at once, so nothing reloads the scene. The id stays,
    // and a node inserted later under that id is attached again.
    m_node = nullptr;
    Unload();
}

void AS_MediaObj::NotifyNodeRenamed()
{
    // An unloaded scene needs no renaming, since LoadFirstTime takes the node's name at the time
    // of loading.
    if (m_node && m_scene)
        m_scene->Rename(UT_FormatMessage(MediaString("IDS_AS_MEDIA_BASE_NAME"), m_node->GetName()));
}

void AS_MediaObj::ClearDopeSheet() const
{
    // The scene was initialized with a raw pointer to the palettes, so it is released before them.
    // Resetting the failure flag as well lets the next access try again.
    m_scene.reset();
    m_palettes.reset();
    m_length = -1;
    m_loadFailed = false;
}

void AS_MediaObj::LoadFirstTime() const
{
    // A failed attempt is remembered so that repeated access, such as each redraw, does not load
    // and warn again.
    if (m_scene || m_loadFailed || !m_node)
        return;
    // A length of 0 may have been cached while there was no scene; it must not survive a
    // successful load.
    ClearDopeSheet();
    // Both are built in locals, so a partly filled scene never reaches the members. The palettes
    // are declared first and therefore outlive the scene that points to them when a failed load
    // unwinds.
    auto palettes = std::make_unique<CM_PaletteList>(false);
    auto scene = std::make_unique<CDopeSheetObj>();
    scene->Initialize(m_sceneId, UT_FormatMessage(MediaString("IDS_AS_MEDIA_DOPESHEET_BASE_NAME"), m_node->GetName()),
                      palettes.get());
    TB_TemplateMgrInterface* library = TB_TemplateMgrInterface::Hook().Get();
    if (library && library->DropTemplateToDopeSheet(*m_node, *scene, *palettes)) {
        m_scene = std::move(scene);
        m_palettes = std::move(palettes);
        return;
    }
    // Set before the node and the user are told, so that an access to this object from within
    // either call returns instead of starting another load.
    m_loadFailed = true;
    m_node->FailToLoad();
    UT_MessageBox(UT_MessageHandler::kWarning, UT_String(),
                  UT_FormatMessage(MediaString("IDS_AS_MEDIA_NO_LOAD"), GetName()));
}
