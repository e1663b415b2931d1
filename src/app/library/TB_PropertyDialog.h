#pragma once

#include "uikit/dialogs/UI_DialogController.h"

class QLabel;
class QPixmap;
class QString;
class QTreeWidget;

// What the library knows of the contents list's selected row, shown without letting anything change: the list
// owns one dialog, fills it on demand and refills it as the selection moves while it is open.
class TB_PropertyDialog : public UI_DialogController
{
    Q_OBJECT

public:
    explicit TB_PropertyDialog(QWidget* parent);

    void SetPixmap(const QPixmap& pixmap);
    void SetFilename(const QString& text);
    void SetType(const QString& text);
    void SetVersion(const QString& text);
    void SetArtistName(const QString& text);
    void SetCopyright(const QString& text);
    void SetSize(long size);
    void SetModified(const QString& text);
    void SetSource(const QString& text);
    // One row per level of a template: its kind, indented by depth, and its frame count.
    QTreeWidget* GetDetailsListView() const { return m_details; }
    QLabel* GetPixmapLabel() const { return m_pixmap; }

private:
    QLabel* m_pixmap;
    QLabel* m_filename;
    QLabel* m_type;
    QLabel* m_version;
    QLabel* m_artistName;
    QLabel* m_copyright;
    QLabel* m_size;
    QLabel* m_modified;
    QLabel* m_source;
    QTreeWidget* m_details;
};
