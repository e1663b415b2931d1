/*
 * Fills a form with a texture's name, size, tiling and preview, and keeps what the user enters for
 * the caller to read. Name and tiling are copied from the form on Accept, while a picked picture
 * file is recorded as soon as it loads. Form fields are looked up by name and type, and one that
 * isn't found is skipped.
 */
#include "app/color/CUI_TexturePropertiesDlg.h"

#include "app/toolbase/DT_ToolHost.h"
#include "graphics/bitmap/BM_PixelBgra32.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_Util.h"
#include "graphics/imagefile/BM_System.h"
#include "graphics/platform/PL_Bitmap.h"
#include "uikit/dialogs/GUT_FileDialog.h"

#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>

#include <memory>
#include <vector>

namespace CUI_TexturePropertiesDlgDetail {

constexpr int kPreviewSize = 64;

template <class T> T* Field(QDialog* dialog, char const* name)
{
    // Gives null when there is no dialog or no child has both this name and this type, so callers
    // test the result before using it.
    return dialog ? dialog->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

void ShowSize(QDialog* dialog, unsigned int first, unsigned int second)
{
    // The form may show the size in either an edit field or a label, so both types are tried under
    // the same name.
    if (auto* field = Field<QLineEdit>(dialog, "height"))
        field->setText(QString::number(first));
    else if (auto* label = Field<QLabel>(dialog, "height"))
        label->setText(QString::number(first));
    if (auto* field = Field<QLineEdit>(dialog, "width"))
        field->setText(QString::number(second));
    else if (auto* label = Field<QLabel>(dialog, "width"))
        label->setText(QString::number(second));
}

// The picture shrunk to the preview's size, its colour channels shown as if opaque.
QPixmap PreviewOf(BM_Bitmap const& picture)
{
    BM_PixelMap<BM_PixelBgra32> resampled;
    BM_Util::Resize(picture, kPreviewSize, kPreviewSize, resampled);
    // This format has no alpha, so transparent pixels of the picture show their stored red, green
    // and blue.
    QImage image(kPreviewSize, kPreviewSize, QImage::Format_RGB32);
    // Bounded by the resampled size as well as the preview size, so neither bitmap is accessed
    // outside its pixels.
    for (unsigned int y = 0; y < resampled.GetHeight() && y < kPreviewSize; ++y)
        for (unsigned int x = 0; x < resampled.GetWidth() && x < kPreviewSize; ++x) {
            BM_PixelBgra32 const& pixel = *resampled.GetPixelAt(x, y);
            image.setPixel(static_cast<int>(x), static_cast<int>(y), qRgb(pixel.m_red, pixel.m_green, pixel.m_blue));
        }
    return QPixmap::fromImage(image);
}

} // namespace CUI_TexturePropertiesDlgDetail

CUI_TexturePropertiesDlg::CUI_TexturePropertiesDlg(QWidget* parent, UT_String const& name, int first, int second,
                                                   bool tile, PL_Bitmap const& preview)
    : UI_DialogController(parent, "CUI_TexturePropertiesDlg"), m_colorName(name), m_tile(tile)
{
    namespace detail = CUI_TexturePropertiesDlgDetail;
    // Has to come first, because the lookups below search the dialog that this loads.
    LoadDialog("forms/CUI_TexturePropertiesDlg.ui", parent, true);
    QDialog* const dialog = Dialog();
    if (auto* field = detail::Field<QLineEdit>(dialog, "name"))
        field->setText(name.ToQString());
    // Negative sizes are shown as 0; converted directly to unsigned, -1 would appear as
    // 4294967295.
    detail::ShowSize(dialog, static_cast<unsigned int>(first < 0 ? 0 : first),
                     static_cast<unsigned int>(second < 0 ? 0 : second));
    if (auto* box = detail::Field<QAbstractButton>(dialog, "tile"))
        box->setChecked(tile);
    // Both the bitmap and its pixmap are checked because the pixmap is dereferenced; otherwise the
    // label keeps what the form gave it.
    if (auto* label = detail::Field<QLabel>(dialog, "preview"); label && preview.IsValid() && preview.GetQPixmap())
        label->setPixmap(*preview.GetQPixmap());
    InstallOKCancelButtons(UT_String("m_OKCancelButtons"));
}

void CUI_TexturePropertiesDlg::Accept()
{
    namespace detail = CUI_TexturePropertiesDlgDetail;
    // Read before the base class accepts the dialog. If a field isn't found, the value given to
    // the constructor stays.
    if (auto* field = detail::Field<QLineEdit>(Dialog(), "name"))
        m_colorName = UT_String(field->text());
    if (auto* box = detail::Field<QAbstractButton>(Dialog(), "tile"))
        m_tile = box->isChecked();
    UI_DialogController::Accept();
}

void CUI_TexturePropertiesDlg::OnDirBrowse()
{
    namespace detail = CUI_TexturePropertiesDlgDetail;
    UT_String extension;
    UT_String filter;
    BM_System::GetExtensionAndFilterForImport(extension, filter);
    PL_FileSpec pictures;
    pictures.IFileSpec(PL_FileSpec::kUserPicturesFolder);
    // The file dialog is parented to the main window if there is one, else to this dialog; the
    // casts give both branches the same type.
    QWidget* const parent = DT_ToolHost::Get().GetMainWindow()
                                ? static_cast<QWidget*>(DT_ToolHost::Get().GetMainWindow())
                                : static_cast<QWidget*>(Dialog());
    std::vector<PL_FileSpec> const files =
        GUT_FileDialog::GetOpenFileName(false, pictures, filter, parent, "TextureImport", UT_String());
    // Any result other than exactly one file leaves the earlier choice, size and preview as they
    // were.
    if (files.size() != 1)
        return;
    // Recorded while the dialog is still open, not on Accept, so the caller has to check that the
    // run was accepted before using GetFile.
    m_file = files.front();
    // The picture is loaded only to prove that the file can be read and to show its size and
    // preview; it is freed on return, and the caller gets just the file specification.
    std::unique_ptr<BM_Bitmap> const picture = BM_System::Load(m_file, 0);
    if (!picture) {
        // The texture keeps its picture.
        m_file = PL_FileSpec();
        return;
    }
    // Width goes first and height second, the same order the constructor uses for these two
    // fields.
    detail::ShowSize(Dialog(), picture->GetWidth(), picture->GetHeight());
    if (auto* label = detail::Field<QLabel>(Dialog(), "preview"))
        label->setPixmap(detail::PreviewOf(*picture));
}
