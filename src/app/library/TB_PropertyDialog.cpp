/*
 * Loads the property form, looks up its labels and the details tree, and from then on copies what
 * it is handed into those widgets. The setters are independent of each other and keep no record of
 * the row being described, so a caller that moves to another row must set every field again, or
 * the earlier row's text stays.
 */
#include "app/library/TB_PropertyDialog.h"

#include "app/dopesheet/DS_DialogSupport.h"
#include "foundation/strings/UT_LoadString.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QSizePolicy>
#include <QTreeWidget>

TB_PropertyDialog::TB_PropertyDialog(QWidget* parent) : UI_DialogController(parent, "Property Dialog")
{
    using DS_DialogSupport::FormWidget;
    // Has to come first: the widget lookups below search the dialog that this call loads.
    LoadDialog("forms/TB_PropertiesDlg.ui", parent, true);
    // A page of the contents list, shown on request: its form's height must not become the least height of the list,
    // and so of the template browser, which would push the views above it smaller in every layout that shows it.
    Dialog()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_pixmap = FormWidget<QLabel>(Dialog(), "m_pixmapLabel");
    m_filename = FormWidget<QLabel>(Dialog(), "m_filenameLabel");
    m_type = FormWidget<QLabel>(Dialog(), "m_typeLabel");
    m_version = FormWidget<QLabel>(Dialog(), "m_versionLabel");
    m_artistName = FormWidget<QLabel>(Dialog(), "m_artistNameLabel");
    m_copyright = FormWidget<QLabel>(Dialog(), "m_copyrightLabel");
    m_size = FormWidget<QLabel>(Dialog(), "m_sizeLabel");
    m_modified = FormWidget<QLabel>(Dialog(), "m_modifiedLabel");
    m_source = FormWidget<QLabel>(Dialog(), "m_sourceLabel");
    m_details = FormWidget<QTreeWidget>(Dialog(), "m_detailsListView");
    // Both columns share the width the tree has at this point, three quarters going to the first:
    // 400 pixels give it 300. Multiplying before dividing loses less to rounding, as 250 gives 187
    // where 250 / 4 * 3 would give 186.
    const int width = m_details->width();
    m_details->setColumnCount(2);
    // The rows are flat and show their depth by indented text, so the tree needs no expand marks.
    m_details->setRootIsDecorated(false);
    m_details->setHeaderLabels({UT_LoadString(UT_String("IDS_TB_ELEMENT_TYPE_STRING"), "TB_Strings").ToQString(),
                                UT_LoadString(UT_String("IDS_TB_ELEMENT_FRAME_STRING"), "TB_Strings").ToQString()});
    m_details->setColumnWidth(0, width * 3 / 4);
    m_details->headerItem()->setTextAlignment(0, Qt::AlignLeft);
    m_details->headerItem()->setTextAlignment(1, Qt::AlignRight);
}

void TB_PropertyDialog::SetPixmap(const QPixmap& pixmap)
{
    m_pixmap->setPixmap(pixmap);
}

void TB_PropertyDialog::SetFilename(const QString& text)
{
    m_filename->setText(text);
}

void TB_PropertyDialog::SetType(const QString& text)
{
    m_type->setText(text);
}

void TB_PropertyDialog::SetVersion(const QString& text)
{
    m_version->setText(text);
}

void TB_PropertyDialog::SetArtistName(const QString& text)
{
    m_artistName->setText(text);
}

void TB_PropertyDialog::SetCopyright(const QString& text)
{
    m_copyright->setText(text);
}

void TB_PropertyDialog::SetSize(long size)
{
    // Plain digits, with no unit and no grouping by locale.
    m_size->setText(QString::number(size));
}

void TB_PropertyDialog::SetModified(const QString& text)
{
    m_modified->setText(text);
}

void TB_PropertyDialog::SetSource(const QString& text)
{
    m_source->setText(text);
}
