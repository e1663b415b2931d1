#pragma once

#include "document/scene/AS_LevelIds.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/shared/UT_Hook.h"
#include "foundation/strings/UT_String.h"
#include "uikit/dialogs/UI_DialogController.h"

#include <cstdint>
#include <functional>
#include <vector>

class CAnimationSetObj;
class CDopeSheetObj;
class QCheckBox;
class QLineEdit;
class UT_Progress;

// Imports a movie file into a scene: an image level with one bitmap drawing per distinct picture, each held on the
// frames up to the next (times from the file's stamps, at the project's frame rate), and a sound level with the
// movie's sound. Pictures go into drawings as they are decoded. Execute answers the undo, which takes both levels
// away; a cancel answers null and leaves the scene as it was; a failure leaves it as it was too and throws
// std::runtime_error with the reason for the user.
class MMX_MovieClipImportCommand : public UT_Command
{
public:
    // alpha: 0 or 100 keep the pictures' own alpha (32-bit sources) or none; in between every pixel's alpha
    // becomes alpha × 256 ÷ 100.
    MMX_MovieClipImportCommand(const PL_FileSpec& file, const UT_String& name, int frameRate, float alpha,
                               CDopeSheetObj& scene, CAnimationSetObj& project, UT_Progress& progress);

    UT_Command* Execute() override;
    unsigned GetSize() const override { return 0; }

    // The physical memory the import may take half of at most; the machine's own unless a test installs another.
    static UT_Hook<std::function<std::uint64_t()>>& PhysicalMemoryHook();

private:
    UT_Command* Import(std::vector<DopeSheetLevelId>& levels);
    void TakeBack(const std::vector<DopeSheetLevelId>& levels);

    UT_String m_name;
    UT_Progress* m_progress = nullptr;
    CAnimationSetObj* m_project = nullptr;
    CDopeSheetObj* m_scene = nullptr;
    int m_frameRate = 24;
    PL_FileSpec m_file;
    float m_alpha = 0.0f;
};

// Asks whether to override the alpha of the imported pictures, and with which value (1 to 100).
class MMX_MovieClipImportOptionDlg : public UI_DialogController
{
    Q_OBJECT

public:
    explicit MMX_MovieClipImportOptionDlg(QWidget* parent);

    bool IsAlphaOverrideEnabled() const;
    // 0 when the text is not a number.
    int GetAlpha() const;

private:
    QCheckBox* m_enableAlphaOverrideCheckBox = nullptr;
    QLineEdit* m_alphaLineEdit = nullptr;
};
