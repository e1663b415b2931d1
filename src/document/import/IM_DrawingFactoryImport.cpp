// The import driver of the drawing factory: runs the plug-in importers over the chosen files and places their
// drawings into cells.
#include "document/commands/DC_CellCommand.h"
#include "document/commands/DC_DrawingCommand.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/import/IM_DrawingFactoryImpl.h"
#include "document/import/IM_FrameworkImpl.h"
#include "document/import/IM_IllustratorAi.h"
#include "document/import/IM_MessageHandlerImpl.h"
#include "document/import/IM_PaletteManagerImpl.h"
#include "document/import/Import_MessageHandler.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/system/PL_OpenWithoutWaiting.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

#include <QString>

#include <fcntl.h>
#include <unistd.h>

namespace IM_DrawingFactoryImport_Local {

// Only a regular file goes to a plug-in: one that opened a FIFO or a device would wait for ever.
bool IM_IsRegularFile(const PL_FileSpec& file)
{
    int descriptor = -1;
    if (PL_OpenWithoutWaiting(file.GetUTF8Path(), O_RDONLY, true, descriptor) != 0)
        return false;
    ::close(descriptor);
    return true;
}

// Illustrator and PDF files go to the built-in importer.
bool IM_IsBuiltInFile(const PL_FileSpec& file)
{
    QString const extension = QString::fromStdU16String(file.GetExtension());
    return extension.compare(QLatin1String("ai"), Qt::CaseInsensitive) == 0 ||
           extension.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
}

// Runs the built-in importer over its files with its messages collected for the summary; returns how many it
// imported and moves the cell past its drawings, so that the plug-ins' drawings follow them.
int IM_RunBuiltInImporter(IM_FrameworkImpl& framework, AS_CellIterator& cell, const std::vector<PL_FileSpec>& files,
                          CAnimationSetObj* project, UT_Progress* progress, UT_String& messages)
{
    if (files.empty())
        return 0;
    IM_IllustratorAi importer(cell, files, project, &framework);
    if (!importer.IsValid())
        return 0;
    Import_MessageHandler collected;
    int imported = 0;
    {
        UT_MsgHandlerSetter const setter(&collected);
        imported = importer.Import(false, progress);
    }
    collected.GetMessages(messages);
    cell = importer.GetNextCell();
    return imported;
}

// Runs the importer on one file; false when it failed, threw or broke the interface.
bool IM_RunImporter(SDK_DrawingImporter* importer, const PL_FileSpec& file, IM_DrawingFactoryImpl& factory,
                    IM_MessageHandlerImpl& messages)
{
    // The whole path, NUL-terminated: a path cut short could name another file.
    UT_String const path = file.GetFilePath();
    static_assert(sizeof(char16_t) == sizeof(unsigned short));
    int result = -1;
    try {
        result = importer->ImportFile(reinterpret_cast<const unsigned short*>(path.c_str()), &factory);
    } catch (...) {
        messages.ReportBadData();
    }
    return result >= 0 && !messages.HadBadData();
}

// The import's one undo step. A caller holding a mark open gathers the import into its own step; otherwise the
// import opens the step and closes it however the import ends (a throw included): whatever changed stays undoable.
class IM_ImportStep
{
public:
    explicit IM_ImportStep(UT_UndoRedoManager& history) : m_history(history), m_owned(!history.IsUndoMarkOpen())
    {
        if (m_owned)
            m_history.OpenUndoMark();
    }
    ~IM_ImportStep()
    {
        if (m_owned)
            m_history.CloseUndoMark(UT_LoadString("IDS_IM_PLUGIN_IMPORT\0IM_Strings"));
    }
    IM_ImportStep(const IM_ImportStep&) = delete;
    IM_ImportStep& operator=(const IM_ImportStep&) = delete;

private:
    UT_UndoRedoManager& m_history;
    bool const m_owned;
};

} // namespace IM_DrawingFactoryImport_Local

using namespace IM_DrawingFactoryImport_Local;

void IM_DrawingFactoryImpl::ImportDrawingsFromList(const AS_CellIterator& start, const std::vector<PL_FileSpec>& files,
                                                   CAnimationSetObj* project, UT_Progress* progress)
{
    ImportDrawingsFromList(IM_FrameworkImpl::GetInstance(), start, files, project, progress);
}

int IM_DrawingFactoryImpl::ImportDrawingsFromList(IM_FrameworkImpl& framework, const AS_CellIterator& start,
                                                  const std::vector<PL_FileSpec>& files, CAnimationSetObj* project,
                                                  UT_Progress* progress)
{
    IM_MessageHandlerImpl& messages = *framework.GetMessageHandlerImpl();
    AS_CellIterator cell(start);
    int imported = 0;
    UT_String summary;
    std::vector<PL_FileSpec> unsupported;
    IM_MessageHandlerImpl::Features reported;
    messages.Clear();
    std::vector<PL_FileSpec> builtIn, plugIn;
    for (const PL_FileSpec& file : files)
        (IM_IsBuiltInFile(file) ? builtIn : plugIn).push_back(file);
    // The built-in importer's files first, each its share; then a plug-in's file a step each.
    if (progress) {
        progress->SetRange(0, unsigned(files.size()) * IM_IllustratorAi::kProgressPerFile,
                           IM_IllustratorAi::kProgressPerFile);
        progress->PeekAndPump();
    }
    {
        // Whatever changed is one step, even when every file failed: an empty mark adds nothing.
        IM_ImportStep const step(*project->GetUndoRedoManager());
        UT_String builtInMessages;
        imported = IM_RunBuiltInImporter(framework, cell, builtIn, project, progress, builtInMessages);
        UT_String pdfReport;
        messages.GetReport(pdfReport);
        if (!pdfReport.empty())
            summary += UT_LoadString("IDS_IM_PDF_REPORT_HEADER\0IM_Strings") + pdfReport;
        summary += builtInMessages;
        reported.insert(messages.GetFeatures().begin(), messages.GetFeatures().end());
        messages.Clear();
        for (const PL_FileSpec& file : plugIn) {
            if (progress && progress->Cancelled())
                break;
            SDK_DrawingImporter* const importer = framework.GetDrawingImporterFor(file);
            if (!importer) {
                unsupported.push_back(file);
                continue;
            }
            framework.SetProject(project);
            bool succeeded = false;
            std::vector<GR_VectorDrawingObj*> drawings;
            if (IM_IsRegularFile(file)) {
                IM_DrawingFactoryImpl factory(progress, &framework);
                succeeded = IM_RunImporter(importer, file, factory, messages);
                drawings.swap(factory.GetFinishedDrawings());
            } else {
                messages.ReportBadData();
            }
            UT_String report;
            messages.GetReport(report);
            if (!report.empty())
                summary += file.GetFilePath() + u":\n" + report;
            reported.insert(messages.GetFeatures().begin(), messages.GetFeatures().end());
            bool const brokeInterface = messages.HadBadData();
            messages.Clear();
            // What an importer that broke the interface described is not trusted into the scene.
            for (GR_VectorDrawingObj* drawing : drawings) {
                if (brokeInterface) {
                    delete drawing;
                    continue;
                }
                InsertDrawingIntoCell(project, cell, drawing);
                cell.NextFrameUnbounded();
                cell.SetSelectionToCurrentPos();
            }
            framework.GetPaletteManagerImpl()->ResetUndoRedo();
            if (succeeded)
                ++imported;
            if (progress)
                progress->NextStep();
        }
    }

    if (!summary.empty() && UT_AnnoyingMessage(summary))
        IM_MessageHandlerImpl::DoNotMessagesAgain(reported);
    if (!unsupported.empty()) {
        UT_String text = UT_LoadString("IDS_IM_UNSUPPORTED_FILE_FORMAT\0IM_Strings");
        for (const PL_FileSpec& file : unsupported)
            text += file.GetFilePath() + u"\n";
        UT_MessageBox(UT_MessageHandler::kError, UT_String(), text);
    }
    return imported;
}

void IM_DrawingFactoryImpl::InsertDrawingIntoCell(CAnimationSetObj* project, AS_CellIterator& cell,
                                                  GR_VectorDrawingObj* drawing)
{
    std::unique_ptr<GR_VectorDrawingObj> owned(drawing);
    DD_DropMode mode;
    mode.m_writeMode = DD_DropMode::eInsert;
    mode.m_removeMode = DD_DropMode::eRemoveAndShift;
    UT_String const label = UT_LoadString("IDS_IM_IMPORT_DRAWING\0IM_Strings");
    AS_DopeSheetId const scene = cell.GetDopeSheet()->GetId();
    DC_CreateCellsCommand create(project, true, 1, true, cell, mode, scene);
    if (!project->GetUndoRedoManager()->ExecuteCommand(&create, label))
        return;
    AS_DopeSheetDrawingObj* const target = cell.GetDrawing();
    if (!target)
        return;
    target->SetDrawingObj(owned.release());
    project->GetUndoRedoManager()->AddUndo(std::make_unique<DC_RemoveDrawingCommand>(project, true, cell, scene),
                                           label);
}
