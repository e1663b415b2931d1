#pragma once

#include "app/shell/QDS_ProjectLock.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/strings/UT_String.h"

#include <QObject>

#include <memory>
#include <vector>

class AS_SPCompositionOrder;
class CAnimationSetObj;
class GUT_CmdUI;
class SPO_SettingsMgr;

// The open project: it owns the project and its scene-planning display settings, knows the project folder, and
// does the document's work: building an empty project, opening one, the close question, saving (with the global
// templates), saving under a new folder, undo and redo. The application holds at most one.
class QDSDocument : public QObject
{
    Q_OBJECT

public:
    explicit QDSDocument(QObject* parent);
    ~QDSDocument() override;

    // A new, empty project.
    void InitDocument();
    // Opens the project file (its extension forced to the project extension); the folder holding it is the
    // project folder, locked for this document. Throws std::runtime_error("cannot open file") when the file is
    // missing or does not load, or another running copy has the folder open (the user is told); nothing of the
    // project stays in memory then.
    void InitDocument(PL_FileSpec const& file);
    // The lock of the project folder to open, taken already (before the project open until then was let go); the
    // open of that folder keeps it rather than taking it anew.
    void AdoptProjectLock(QDS_ProjectLock&& lock) { m_lock = std::move(lock); }
    void InitTemplateManager();

    CAnimationSetObj* GetAnimationSet() { return m_animationSet.get(); }
    CAnimationSetObj const* GetAnimationSet() const { return m_animationSet.get(); }
    SPO_SettingsMgr* GetSettingsMgr() const { return m_settings.get(); }
    PL_FileSpec const& GetProjectFolder() const { return m_projectFolder; }
    bool IsDocumentDirty() const;

    // False when the user cancelled, or when a save the user asked for did not happen: the project must stay.
    bool CanCloseDocument(bool quitting);
    // True when everything was committed. globalsOnly saves the global templates alone; force writes the project
    // even when unchanged and skips the upgrade question.
    bool DoFileSave(bool globalsOnly, bool force);
    // Save-as into the chosen folder (the extension of project folders added when missing); true when the project
    // now lives there, saved.
    bool SaveAsFolder(PL_FileSpec folder);
    // Copies the tree without following symbolic links or hidden files; false, with what was not copied in
    // `notCopied`, when anything could not be copied or the destination lies inside the source (or the reverse).
    static bool copyDirectoryContent(PL_FileSpec const& from, PL_FileSpec const& to,
                                     std::vector<UT_String>* notCopied = nullptr);
    bool UpgradeWantedOrNotNeeded() const;
    // The project files in the folder (files only), sorted by name ignoring case.
    static std::vector<PL_FileSpec> ListProjectFiles(PL_FileSpec const& folder);

public slots:
    bool save();
    void updateSave(GUT_CmdUI* cmdUI) const;
    bool saveAs();
    void undo();
    void updateUndo(GUT_CmdUI* cmdUI) const;
    void redo();
    void updateRedo(GUT_CmdUI* cmdUI) const;

private:
    void CreateProject();
    void DeleteProject();
    void InitGlobalCellIterator();
    void MakeFirstDrawingCellCurrent(AS_SPCompositionOrder* order);
    bool SaveProjectPart(bool force);
    void SaveAsFailed(PL_FileSpec const& folder, std::vector<UT_String> const& notCopied) const;

    std::unique_ptr<CAnimationSetObj> m_animationSet;
    std::unique_ptr<SPO_SettingsMgr> m_settings;
    PL_FileSpec m_projectFolder;
    // Held while the project folder is ours to save into; released with the document.
    QDS_ProjectLock m_lock;
};
