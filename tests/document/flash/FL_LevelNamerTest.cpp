// The import's level namer names as the scene does, numbering on from what it gave before, case ignored.
#include "document/scene/SceneTestSupport.h"
#include "document/support/BoxLevels.h"

#include "document/flash/FL_LevelNamer.h"
#include "document/scene/CDopeSheetObj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts a list of proposed names to the import's namer and to the scene's own naming side by side,
// and expects equal answers. The scene learns of an earlier answer by getting a level of that
// name, while the namer has to account for its own. A literal list then pins the numbers, so both
// going wrong alike would still fail.
class FlashLevelNamerTest : public OpenProject
{
};

} // namespace

TEST_F(FlashLevelNamerTest, EachNameIsTheOneTheSceneWouldGiveWereTheLevelsBefore)
{
    CDopeSheetObj& scene = *m_project->GetDopeSheetAt(0);
    for (char const* taken : {"Clip Peg", "clip peg 2", "CLIP PEG 4", "Walk 7", "Walk 9", "Colour Transform"})
        box_levels::AddBoxLevel(scene, taken, {});
    FL_LevelNamer namer(scene);
    std::vector<std::string> given;
    std::vector<std::string> expected;
    for (char const* proposed :
         {"Clip Peg", "Clip Peg", "Walk 7", "Walk 7", "Walk 8", "Colour Transform", "Colour Transform", "New"}) {
        given.push_back(namer.Unique(UT_String(proposed)).utf8());
        // The scene, given each name before, names alike.
        UT_String const sceneName = scene.UniqLevelName(UT_String(proposed));
        expected.push_back(sceneName.utf8());
        box_levels::AddBoxLevel(scene, sceneName.utf8().c_str(), {});
    }
    EXPECT_EQ(given, expected);
    // The second "Clip Peg" passes over 4, which the scene holds in capitals. "Walk 7" counts on
    // from its own number: 8, then 10, because 9 is taken.
    EXPECT_EQ(given, (std::vector<std::string>{"Clip Peg 3", "Clip Peg 5", "Walk 8", "Walk 10", "Walk 11",
                                               "Colour Transform 2", "Colour Transform 3", "New"}));
}
