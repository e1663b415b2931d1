// Walking the leaves of a frame through placed sprites, and gathering the matrices characters are placed with.
#include "SwfTestCharacters.h"

#include "document/swfmodel/flaCharacterInfoIterator.h"
#include "document/swfmodel/flaCharacterMatrices.h"
#include "document/swfmodel/flaFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using SwfTest::CountingCharacter;
using SwfTest::FramesSprite;

namespace {

// Builds small trees of frames and sprites by hand, then checks what walking them yields. The
// helper flattens a frame into its leaf characters in walk order, and the tests compare that list,
// the composed matrices and colour transforms, and the gathered sounds with values worked out by
// hand. A separate gathering pass records, for a character, the matrices it is placed with and the
// nesting level of each placement. Sprites are placed by address, so characters are declared
// before the frames that show them. Very deep and very wide trees check that both kinds of
// traversal stay bounded.
std::vector<flaCharacter const*> Leaves(flaFrame const& frame, std::vector<int>* steps = nullptr)
{
    std::vector<flaCharacter const*> leaves;
    // The iterator already stands on the first leaf once constructed, so End is tested before any
    // Next and an empty frame gives an empty list.
    for (flaCharacterInfoIterator leaf(frame.CharacterBeginIter()); !leaf.End(); leaf.Next()) {
        leaves.push_back(leaf->GetCharacter());
        // The count is taken while standing on the leaf, so the first leaf of a frame can report 0
        // steps.
        if (steps)
            steps->push_back(leaf.GetStepCount());
    }
    return leaves;
}

} // namespace

TEST(SwfPlacementIterator, SpritesShowTheirFrameOfTheFramesShown)
{
    CountingCharacter a(1);
    CountingCharacter b(2);
    CountingCharacter c(3);
    FramesSprite sprite(9, 3);
    sprite.Frame(0).PlaceNewCharacterInFrame(flaCharacterInfo(&a, 1));
    sprite.Frame(1).PlaceNewCharacterInFrame(flaCharacterInfo(&b, 1));
    sprite.Frame(1).PlaceNewCharacterInFrame(flaCharacterInfo(&c, 2));
    // A sprite with no frames has nothing to show, so the walk must pass over it without yielding
    // a leaf or stopping.
    FramesSprite empty(10, 0);

    flaFrame frame;
    flaCharacterInfo placed(&sprite, 2);
    placed.SetFramesShown(4); // 4 modulo 3: the sprite's second frame
    frame.PlaceNewCharacterInFrame(placed);
    frame.PlaceNewCharacterInFrame(flaCharacterInfo(&empty, 3));
    frame.PlaceNewCharacterInFrame(flaCharacterInfo(&a, 4));
    frame.PlaceNewCharacterInFrame(flaCharacterInfo(&c, 1));
    std::vector<int> steps;
    // Leaves come in depth order, not placement order: c was placed last but at depth 1, so it
    // leads. The sprite at depth 2 then gives b and c from its second frame, and a at depth 4 ends
    // the list.
    EXPECT_EQ(Leaves(frame, &steps), (std::vector<flaCharacter const*>{&c, &b, &c, &a}));
    // Leaving the sprite and skipping the empty one are advances too.
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 5}));

    flaFrame none;
    EXPECT_TRUE(flaCharacterInfoIterator(none.CharacterBeginIter()).End());
}

TEST(SwfPlacementIterator, MatricesAndTransformsComposeThroughTheSprites)
{
    CountingCharacter leafShape(1);
    FramesSprite inner(8, 1);
    FramesSprite outer(9, 1);
    flaMatrix const leafMatrix(2, 0, 0, 2, 0, 0);
    // A pure move by 10 makes the order of composition visible: scaling first takes x = 1 to 2 and
    // then 12, while moving first would give 22.
    flaMatrix const innerMatrix(1, 0, 0, 1, 10, 0);
    flaMatrix const outerMatrix(0, 1, -1, 0, 0, 0);
    flaCharacterInfo leaf(&leafShape, 1, leafMatrix, -1);
    leaf.SetColorTransform(flaColorXForm(256, 256, 256, 256, 10, 0, 0, 0));
    inner.Frame(0).PlaceNewCharacterInFrame(leaf);
    flaCharacterInfo innerPlaced(&inner, 1, innerMatrix, -1);
    // Halving red in the middle sprite separates the two orders: (0 + 10) * 128 / 256 is 5,
    // whereas applying the leaf's offset last would leave 10.
    innerPlaced.SetColorTransform(flaColorXForm(128, 256, 256, 256, 0, 0, 0, 0));
    outer.Frame(0).PlaceNewCharacterInFrame(innerPlaced);
    flaFrame frame;
    flaCharacterInfo outerPlaced(&outer, 1, outerMatrix, -1);
    outerPlaced.SetColorTransform(flaColorXForm(256, 256, 256, 256, 0, 0, 0, 0));
    frame.PlaceNewCharacterInFrame(outerPlaced);
    CountingCharacter top(2);
    frame.PlaceNewCharacterInFrame(flaCharacterInfo(&top, 2, leafMatrix, -1));

    flaCharacterInfoIterator walk(frame.CharacterBeginIter());
    ASSERT_FALSE(walk.End());
    // The leaf sits inside two sprites, so its level is 2; a character placed directly in the
    // frame would be at level 0.
    EXPECT_EQ(walk.GetLevel(), 2u);
    flaCharacterInfoIterator::Holder<flaMatrix> matrix;
    walk.GetMatrix(matrix);
    // A composed matrix belongs to no single placement, so the holder has to keep the product
    // itself.
    EXPECT_FALSE(matrix.RefersToPlacement());
    flaMatrix leafThenInner;
    leafThenInner.Multiply(leafMatrix, innerMatrix);
    flaMatrix expected;
    expected.Multiply(leafThenInner, outerMatrix);
    EXPECT_EQ(matrix.Get(), expected);
    // The leaf's transform applies first: red + 10, then halved.
    flaCharacterInfoIterator::Holder<flaColorXForm> transform;
    walk.GetColorTransform(transform);
    EXPECT_TRUE(transform.Get().Equal(flaColorXForm(128, 256, 256, 256, 5, 0, 0, 0)));
    EXPECT_TRUE(walk.ContainsColorXForm());

    walk.Next();
    ASSERT_FALSE(walk.End());
    // The same holder is reused on purpose: it must drop the product from the nested leaf and
    // switch to referring to a placement.
    walk.GetMatrix(matrix);
    EXPECT_TRUE(matrix.RefersToPlacement());
    // Addresses are compared, not values, to prove that a leaf outside any sprite gets its
    // placement's own matrix without a copy.
    EXPECT_EQ(&matrix.Get(), &frame.GetCharacterByDepth(2)->GetMatrix());
    EXPECT_FALSE(walk.ContainsColorXForm());
    walk.Next();
    EXPECT_TRUE(walk.End());
}

TEST(SwfPlacementIterator, DeepAndDoublingNestingIsBounded)
{
    CountingCharacter shape(1);
    // A chain of 200 sprites, each holding the next: leaves below the 64th level are not reached.
    std::vector<std::unique_ptr<FramesSprite>> chain;
    for (int level = 0; level < 200; ++level)
        chain.push_back(std::make_unique<FramesSprite>(100 + level, 1));
    // The last sprite is left out here because it has no successor; it receives the shape instead,
    // 200 sprites down.
    for (int level = 0; level + 1 < 200; ++level)
        chain[level]->Frame(0).PlaceNewCharacterInFrame(flaCharacterInfo(chain[level + 1].get(), 1));
    chain.back()->Frame(0).PlaceNewCharacterInFrame(flaCharacterInfo(&shape, 1));
    flaFrame deep;
    deep.PlaceNewCharacterInFrame(flaCharacterInfo(chain.front().get(), 1));
    EXPECT_TRUE(Leaves(deep).empty());
    flaCharacterMatrices gathered;
    deep.AssociateCharacterMatrices(gathered, 0);
    // The first sprite is placed at level 0, so a sprite's index in the chain equals the level of
    // its placement. The bound is inclusive: the placement at kMaxLevel is recorded and the next
    // one is not.
    EXPECT_EQ(gathered.Find(chain[flaCharacterMatrices::kMaxLevel + 1].get()), nullptr);
    EXPECT_NE(gathered.Find(chain[flaCharacterMatrices::kMaxLevel].get()), nullptr);

    // 24 levels of sprites each holding the next twice: 2^24 leaves are cut at the bound.
    std::vector<std::unique_ptr<FramesSprite>> doubling;
    // Ids run from 400 to 423, clear of the chain's 100 to 299.
    for (int level = 0; level < 24; ++level)
        doubling.push_back(std::make_unique<FramesSprite>(400 + level, 1));
    for (int level = 0; level + 1 < 24; ++level)
        for (int depth : {1, 2})
            doubling[level]->Frame(0).PlaceNewCharacterInFrame(flaCharacterInfo(doubling[level + 1].get(), depth));
    flaSoundInfo sound;
    sound.SetSoundId(1);
    // The innermost sprite is reached along 2^23 paths, so without a bound its one sound would be
    // gathered 8388608 times.
    doubling.back()->Frame(0).PlaceSoundInFrame(sound);
    for (int depth : {1, 2})
        doubling.back()->Frame(0).PlaceNewCharacterInFrame(flaCharacterInfo(&shape, depth));
    flaFrame wide;
    wide.PlaceNewCharacterInFrame(flaCharacterInfo(doubling.front().get(), 1));
    EXPECT_EQ(Leaves(wide).size(), flaCharacterInfoIterator::kMaxLeaves);
    std::vector<flaSoundInfo const*> sounds;
    wide.GetAllSoundEvent(sounds);
    // The cut must shorten the list of sounds, not empty it.
    EXPECT_GT(sounds.size(), 0u);
    EXPECT_LE(sounds.size(), flaCharacterInfoIterator::kMaxLeaves);
}

TEST(SwfPlacementIterator, SoundsOfTheFrameAndOfItsSpritesCurrentFrames)
{
    FramesSprite sprite(9, 2);
    flaSoundInfo own;
    own.SetSoundId(1);
    flaSoundInfo first;
    first.SetSoundId(2);
    flaSoundInfo second;
    second.SetSoundId(3);
    sprite.Frame(0).PlaceSoundInFrame(first);
    sprite.Frame(1).PlaceSoundInFrame(second);
    flaFrame frame;
    frame.PlaceSoundInFrame(own);
    flaCharacterInfo placed(&sprite, 1);
    // 3 modulo 2 is 1, so the sprite shows its second frame and the sound with id 2 must stay out.
    placed.SetFramesShown(3);
    frame.PlaceNewCharacterInFrame(placed);
    std::vector<flaSoundInfo const*> sounds;
    frame.GetAllSoundEvent(sounds);
    ASSERT_EQ(sounds.size(), 2u);
    // The frame's own sound comes before those of its sprites.
    EXPECT_EQ(sounds[0]->GetSoundId(), 1);
    EXPECT_EQ(sounds[1]->GetSoundId(), 3);
}

TEST(SwfCharacterMatrices, StaticWhenEveryPlacementSharesOneMatrix)
{
    CountingCharacter still(1);
    CountingCharacter moving(2);
    FramesSprite sprite(3, 1);
    sprite.Frame(0).PlaceNewCharacterInFrame(flaCharacterInfo(&still, 5, flaMatrix(3, 0, 0, 3, 0, 0), -1));
    flaFrame first;
    flaFrame second;
    // Both frames place this character with an equal matrix, so any difference found later comes
    // from the sprite's placement.
    for (flaFrame* frame : {&first, &second})
        frame->PlaceNewCharacterInFrame(flaCharacterInfo(&still, 1, flaMatrix(1, 0, 0, 1, 2, 2), -1));
    first.PlaceNewCharacterInFrame(flaCharacterInfo(&moving, 2, flaMatrix(1, 0, 0, 1, 0, 0), -1));
    second.PlaceNewCharacterInFrame(flaCharacterInfo(&moving, 2, flaMatrix(1, 0, 0, 1, 1, 0), -1));
    second.PlaceNewCharacterInFrame(flaCharacterInfo(&sprite, 3));
    second.PlaceNewCharacterInFrame(flaCharacterInfo(&sprite, 4));

    flaCharacterMatrices matrices;
    first.AssociateCharacterMatrices(matrices, 0);
    // Gathering adds to what the first frame left, which is how a character's matrices are
    // compared across frames.
    second.AssociateCharacterMatrices(matrices, 0);
    ASSERT_NE(matrices.Find(&moving), nullptr);
    EXPECT_FALSE(matrices.Find(&moving)->Static());
    // The sprite's own placement of `still` comes one level deeper, once however often the sprite is placed.
    flaMatrices const& stillMatrices = *matrices.Find(&still);
    // Equal matrices are kept as separate entries: one from each frame, then one from inside the
    // sprite.
    ASSERT_EQ(stillMatrices.GetEntries().size(), 3u);
    EXPECT_EQ(stillMatrices.GetEntries()[2].second, 1);
    // Nested placements count too: the scale by 3 differs from the two moves by (2, 2).
    EXPECT_FALSE(stillMatrices.Static());
    EXPECT_TRUE(matrices.Find(&sprite)->Static());
    // Two placements in one frame give two entries, still static because both use the default
    // matrix.
    EXPECT_EQ(matrices.Find(&sprite)->GetEntries().size(), 2u);
    EXPECT_EQ(matrices.Find(nullptr), nullptr);

    flaMatrices none;
    // With no entries there is nothing to differ, so the set counts as static and yields a default
    // matrix.
    EXPECT_TRUE(none.Static());
    EXPECT_EQ(none.GetStaticMatrix(), flaMatrix());
    flaMatrix single(2, 0, 0, 2, 0, 0);
    flaMatrices one;
    one.Add(&single, 0);
    EXPECT_TRUE(one.Static());
    EXPECT_EQ(one.GetStaticMatrix(), single);
}
