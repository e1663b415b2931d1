#pragma once

// Steps of the journeys that work in the sound level editor.
#include "JourneyApp.h"

#include "app/soundeditor/SE_ScrollerQt.h"
#include "app/soundeditor/SE_SoundLevelView.h"

#include <QLineEdit>
#include <QTest>

namespace sound_level_editor_support {

// Clicks the first clip of the editor's level view, as a user selects it so that the clip's fields take input.
// The level view, or null after reporting what is missing.
inline SE_SoundLevelView* SelectFirstClip(QWidget* dialog)
{
    auto* scroller = dialog->findChild<SE_ScrollerQt*>(QStringLiteral("levelScroller"));
    auto* level = scroller ? dynamic_cast<SE_SoundLevelView*>(scroller->GetInstalledView()) : nullptr;
    SE_View* clip = level ? level->FindView(1) : nullptr;
    if (!clip) {
        ADD_FAILURE() << "the editor's level view shows no clip";
        return nullptr;
    }
    QTest::mouseClick(scroller, Qt::LeftButton, {},
                      QPoint(clip->GetViewPosition().x - level->GetImagePosition().x + 20,
                             clip->GetViewPosition().y + clip->GetViewSize().height / 2));
    auto* loops = dialog->findChild<QLineEdit*>(QStringLiteral("loopCountEdit"));
    if (!loops || !JourneyApp::Settle([&] { return loops->isEnabled(); })) {
        ADD_FAILURE() << "the clip's fields stay disabled";
        return nullptr;
    }
    return level;
}

} // namespace sound_level_editor_support
