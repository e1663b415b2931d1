#pragma once

// Qt's headers first: moc reads the standard library's headers through them, with their configuration.
#include "uikit/dialogs/UI_DialogController.h"

#include "foundation/files/PL_FileSpec.h"
#include "foundation/strings/UT_String.h"

class PL_Bitmap;
class QWidget;

// The properties of a texture colour: its name, whether it tiles and, optionally, a new picture file. It shows the
// picture's size and a 64 x 64 preview; it changes nothing itself, the caller applies what it reads back after an
// accepted run.
class CUI_TexturePropertiesDlg : public UI_DialogController
{
    Q_OBJECT

public:
    // The form's field "height" shows first (the picture's width) and "width" second (its height): the fields are
    // labelled by what they show.
    CUI_TexturePropertiesDlg(QWidget* parent, UT_String const& name, int first, int second, bool tile,
                             PL_Bitmap const& preview);

    UT_String const& GetColorName() const { return m_colorName; }
    // The picture file chosen and loaded, else an empty specification.
    PL_FileSpec const& GetFile() const { return m_file; }
    bool IsTile() const { return m_tile; }

protected slots:
    void Accept() override;

public slots:
    void OnDirBrowse();

private:
    UT_String m_colorName;
    PL_FileSpec m_file;
    bool m_tile;
};
