/*
 * Reads and writes each bitmap drawing as one picture file, through the database manager rather
 * than directly. Load and Save narrow the content to a bitmap drawing, resolve its path with
 * RequireFileSpec, which throws when there is none, and hand over a short-lived PictureFile.
 */
#include "document/scene/AS_CommonBitmapDrawingLevel.h"

#include "foundation/database/CDatabaseManager.h"
#include "foundation/database/DB_FileBackedObject.h"
#include "graphics/drawing/GR_BitmapDrawingObj.h"
#include "graphics/imagefile/BM_QDTBitmap.h"

namespace {

// The picture as the database manager reads and writes it.
class PictureFile final : public DB_FileBackedObject
{
public:
    explicit PictureFile(BM_QDTBitmap& picture) : m_picture(picture) {}
    bool Load(PL_FileSpec const& file) override { return m_picture.Load(file); }
    bool Save(PL_FileSpec const& file) const override { return m_picture.Save(file); }

private:
    // Held by reference: the picture must outlive this adapter, which Load and Save keep on the
    // stack for one call.
    BM_QDTBitmap& m_picture;
};

} // namespace

UT_String AS_CommonBitmapDrawingLevel::GetExtension() const
{
    return UT_String("tga");
}

UT_String AS_CommonBitmapDrawingLevel::GetSubDir() const
{
    return UT_String("Bitmap");
}

GR_DrawingObj* AS_CommonBitmapDrawingLevel::Create()
{
    return new GR_BitmapDrawingObj();
}

void AS_CommonBitmapDrawingLevel::Load(GR_DrawingObj* content, const UT_String& name)
{
    auto* drawing = dynamic_cast<GR_BitmapDrawingObj*>(content);
    if (!drawing)
        return;
    // Resolved before a picture is created, so a failing path throws without leaving a new empty
    // picture on the drawing.
    PL_FileSpec const path = RequireFileSpec(name);
    if (!drawing->GetBitmap())
        drawing->SetBitmap(new BM_QDTBitmap());
    PictureFile picture(*drawing->GetBitmap());
    CDatabaseManager::LoadBitmapObj(path, &picture);
}

void AS_CommonBitmapDrawingLevel::Save(GR_DrawingObj* content, const UT_String& name)
{
    auto* drawing = dynamic_cast<GR_BitmapDrawingObj*>(content);
    if (!drawing || !drawing->GetBitmap())
        return;
    PictureFile picture(*drawing->GetBitmap());
    CDatabaseManager::StoreBitmapObj(RequireFileSpec(name), &picture);
}
