#pragma once

// moc cannot read the standard headers that the model's id types bring in.
#ifndef Q_MOC_RUN
#include "app/library/TB_ItemCol.h"
#endif

#include <QWidget>

class CAnimationSetObj;
class QSplitter;
class TB_LeftTreeCtrl;
class TB_PreviewCtrl;
class TB_RightListCtrl;

// The template browser window: the preview above the library tree on the left, the contents on the right, sharing
// one item collection, connected to the open project.
class TB_Frame : public QWidget
{
    Q_OBJECT

public:
    explicit TB_Frame(QWidget* parent);
    ~TB_Frame() override;

    void ConnectToAnimationSet(CAnimationSetObj* project);
    void ReloadQDSTemplates();
    // The document's save reaches the libraries through these.
    void SaveTemplates(bool globalsOnly, bool ask);
    bool AreGlobalsTemplateModified() const;
    void SaveWasSuccessfull(bool globalsOnly);
    // Any open library with unsaved changes, locked ones too, or a changed list of global libraries.
    bool IsSomethingModified() const;

    TB_LeftTreeCtrl* GetTree() const { return m_tree; }
    TB_PreviewCtrl* GetPreview() const { return m_preview; }
    TB_RightListCtrl* GetList() const { return m_list; }
    TB_ItemCol& GetItems() { return m_items; }

private:
    TB_ItemCol m_items;
    QSplitter* m_horizontal;
    QSplitter* m_vertical;
    TB_PreviewCtrl* m_preview;
    TB_LeftTreeCtrl* m_tree;
    TB_RightListCtrl* m_list;
    CAnimationSetObj* m_project = nullptr;
};
