/*
 * Builds the browser window from two nested splitters and joins its three views, which share
 * m_items. ConnectToAnimationSet drives their contents: it empties the views, hands them the
 * project and lets the tree fill itself, or with null leaves them empty and disconnected. Saving
 * and the questions about changes go on to the template manager and the tree.
 */
#include "app/library/TB_Frame.h"

#include "app/library/TB_LeftTreeCtrl.h"
#include "app/library/TB_PreviewCtrl.h"
#include "app/library/TB_RightListCtrl.h"
#include "document/library/TB_TemplateMgr.h"

#include <QHBoxLayout>
#include <QSplitter>

// A window of its own, as the other panels: a plain child would sit unframed inside the main window.
TB_Frame::TB_Frame(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Library"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_horizontal = new QSplitter(Qt::Horizontal, this);
    m_horizontal->setObjectName(QStringLiteral("Horizonal Splitter"));
    layout->addWidget(m_horizontal);
    m_vertical = new QSplitter(Qt::Vertical, m_horizontal);
    m_vertical->setObjectName(QStringLiteral("Vertical Splitter"));
    // The preview is made first because the tree and the list take it in their constructors.
    m_preview = new TB_PreviewCtrl(m_items, m_vertical);
    m_tree = new TB_LeftTreeCtrl(m_items, m_preview, m_vertical);
    m_list = new TB_RightListCtrl(m_items, *m_preview, m_horizontal);
    m_list->SetLeftPane(m_tree);
    m_tree->SetRightPane(m_list);
    // Extra room goes to the contents and to the tree.
    m_horizontal->setStretchFactor(0, 0);
    m_horizontal->setStretchFactor(1, 1);
    m_vertical->setStretchFactor(0, 0);
    m_vertical->setStretchFactor(1, 1);
    m_horizontal->setSizes({240, 400});
    m_vertical->setSizes({160, 300});
    connect(m_tree, &TB_LeftTreeCtrl::ChangeParentName, this, &QWidget::setWindowTitle);
}

TB_Frame::~TB_Frame()
{
    // The base class deletes the child views after m_items is gone, so rows and elements are
    // cleared here, while both still exist.
    ConnectToAnimationSet(nullptr);
}

void TB_Frame::ConnectToAnimationSet(CAnimationSetObj* project)
{
    m_project = project;
    if (!project) {
        // The preview lets go of its item before the list and the tree remove their elements.
        m_preview->SelectItem(0);
        m_list->ClearListCtrl();
        m_tree->ClearCtrl();
        m_list->ConnectToAnimationSet(nullptr);
        m_preview->SetAnimationSet(nullptr);
        m_tree->ConnectToAnimationSet(nullptr);
        return;
    }
    m_list->ClearListCtrl();
    m_tree->ClearCtrl();
    m_list->ConnectToAnimationSet(project);
    m_tree->ConnectToAnimationSet(project);
    m_preview->SetAnimationSet(project);
    // Comes last: filling the tree selects a row, which at once updates the list and the preview.
    m_tree->CrtlSyncToRootNodes();
}

void TB_Frame::ReloadQDSTemplates()
{
    m_tree->OpenTemplateLibrary();
}

void TB_Frame::SaveTemplates(bool globalsOnly, bool ask)
{
    TB_TemplateMgr::SaveTemplates(globalsOnly, ask);
}

bool TB_Frame::AreGlobalsTemplateModified() const
{
    return TB_TemplateMgr::GetInstance().AreGlobalsTemplateModified();
}

void TB_Frame::SaveWasSuccessfull(bool globalsOnly)
{
    TB_TemplateMgr::GetInstance().SaveWasSuccessfull(globalsOnly);
}

bool TB_Frame::IsSomethingModified() const
{
    return m_tree->IsSomethingModified() || TB_TemplateMgr::GetInstance().IsGlobalTemplateListModified();
}
