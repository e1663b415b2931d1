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

    TB_LeftTreeCtrl* GetTree() const { return m_tree; }
    TB_PreviewCtrl* GetPreview() const { return m_preview; }
    TB_ItemCol& GetItems() { return m_items; }

private:
    TB_ItemCol m_items;
    QSplitter* m_horizontal;
    QSplitter* m_vertical;
    TB_PreviewCtrl* m_preview;
    TB_LeftTreeCtrl* m_tree;
    QWidget* m_contents;
    CAnimationSetObj* m_project = nullptr;
};
