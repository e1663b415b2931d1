/*
 * Drives a GR_TextLayer through typing, caret moves, selections, deletions and format changes, and
 * compares what it stores with what the edit should leave. The short tests compare exact record
 * lists, plain text or the format of single characters, because the same visible text can be split
 * into runs and markers in different ways. The last test applies the same random edits to a layer
 * and to a vector of formatted characters and compares the two after each step. Each test builds
 * its own layer, so no state passes between them.
 */
#include "graphics/text/GR_TextLayer.h"

#include "../support/TextTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace TextTestSupport;
using namespace GR_TextRecords;

TEST(TextEditing, TabsAndLineFeedsAreStoredAsSpacesAndLineEnds)
{
    GR_TextLayer layer;
    Type(layer, u"a\tb\n");
    EXPECT_EQ(Text(layer.getRecords()), u"a    b\r");
    // The count is of stored characters, not typed ones: 1 for a, 4 for the tab, 1 for b and 1 for
    // the line end make 7.
    EXPECT_EQ(layer.getSelection().getCursor().getCharCnt(), 7);
}

TEST(TextEditing, BoldAtTheCaretSplitsTheRunAroundTheCaret)
{
    GR_TextLayer layer;
    Type(layer, u"abcd");
    ASSERT_TRUE(layer.setCursor(2));
    // With nothing selected there is no text to format, so an empty pair of markers goes in at the
    // caret and cuts the run in two. The caret has to end up between the markers, or the X typed
    // next would not be bold.
    layer.setBold(true);
    EXPECT_EQ(layer.getRecords(),
              Records({Rec::Data(u"ab"), Rec::Tag(ctBoldOn), Rec::Tag(ctBoldOff), Rec::Data(u"cd")}));
    EXPECT_EQ(layer.getSelection().getCursor().getOffset(), 10u) << "the caret stands on the bold-off marker";
    Type(layer, u"X");
    EXPECT_EQ(layer.getRecords(),
              Records({Rec::Data(u"ab"), Rec::Tag(ctBoldOn), Rec::Data(u"X"), Rec::Tag(ctBoldOff), Rec::Data(u"cd")}));
}

TEST(TextEditing, ScriptsExcludeEachOther)
{
    GR_TextLayer layer;
    layer.setSubscript(true);
    layer.setSuperscript(true);
    EXPECT_TRUE(layer.getState().m_superscript);
    EXPECT_FALSE(layer.getState().m_subscript);
    // The state checked so far is only the caret's. Typing a character shows that the same choice
    // reaches the stored records.
    Type(layer, u"x");
    const std::vector<FormattedChar> formats = Formatted(layer.getRecords());
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_TRUE(formats[0].state.m_superscript);
    EXPECT_FALSE(formats[0].state.m_subscript);
}

TEST(TextEditing, ASelectionTakesAFormatBetweenTwoMarkers)
{
    GR_TextLayer layer;
    Type(layer, u"abcd");
    layer.setSelection(1, 2);
    layer.setBold(true);
    EXPECT_EQ(layer.getRecords(),
              Records({Rec::Data(u"a"), Rec::Tag(ctBoldOn), Rec::Data(u"bc"), Rec::Tag(ctBoldOff), Rec::Data(u"d")}));
    // The four characters now lie in three runs with bold markers between them. The size has to
    // reach all four, not just the run where the selection starts.
    layer.setSelection(0, 4);
    layer.setSize(20);
    std::vector<unsigned> sizes;
    for (const FormattedChar& c : Formatted(layer.getRecords()))
        sizes.push_back(c.state.m_size);
    EXPECT_EQ(sizes, (std::vector<unsigned>(4, 20)));
}

TEST(TextEditing, SelectionsMoveTheCaretToTheirEnds)
{
    // A negative count selects backwards from the origin, so 3 with -2 and 1 with 2 both cover
    // positions 1 to 3, the text bc. Moving on lands on the far end, 3, and moving back on the
    // near end, 1, whichever way the selection was made.
    struct Case
    {
        int origin;
        int count;
        int afterNext;
        int afterPrevious;
    };
    for (const Case& c : {Case{3, -2, 3, 1}, Case{1, 2, 3, 1}}) {
        GR_TextLayer layer;
        Type(layer, u"abcdef");
        layer.setSelection(c.origin, c.count);
        EXPECT_EQ(layer.getSelectedText(), UT_String(u"bc"));
        layer.goToNextChar();
        EXPECT_EQ(layer.getSelection().getCursor().getCharPos(), c.afterNext);
        // The move above has already left the selection, so it is made again before trying the
        // other direction.
        layer.setSelection(c.origin, c.count);
        layer.goToPrevChar();
        EXPECT_EQ(layer.getSelection().getCursor().getCharPos(), c.afterPrevious);
        EXPECT_EQ(layer.getSelectionCnt(), 0);
    }
}

TEST(TextEditing, DeletingAtTheEdgesFails)
{
    GR_TextLayer layer;
    Type(layer, u"ab");
    // Typing leaves the caret after the last character, so there is nothing ahead to delete. The
    // result 0 reports that, and the caret stays at 2.
    EXPECT_EQ(layer.deleteChar(), 0);
    EXPECT_EQ(layer.getSelection().getCursor().getCharPos(), 2);
    layer.goToFirstChar();
    EXPECT_EQ(layer.backSpace(), 0);
    EXPECT_EQ(Text(layer.getRecords()), u"ab");
}

TEST(TextEditing, DeletingARunsOnlyCharacterLeavesTheCaretAtTheEndOfTheRunBefore)
{
    GR_TextLayer layer;
    Type(layer, u"ab");
    layer.setBold(true);
    Type(layer, u"c");
    layer.setBold(false);
    Type(layer, u"d");
    // The caret steps back over d to position 3, just after the bold c, so the backspace empties
    // the bold run.
    layer.goToPrevChar();
    layer.backSpace();
    EXPECT_EQ(Text(layer.getRecords()), u"abd");
    EXPECT_EQ(layer.getSelection().getCursor().getCharPos(), 2);
    EXPECT_FALSE(layer.getState().m_bold);
    // The clean-up drops the bold markers that no longer enclose anything, but the plain runs on
    // either side stay two records and are not joined.
    layer.cleanUp();
    EXPECT_EQ(layer.getRecords(), Records({Rec::Data(u"ab"), Rec::Data(u"d")}));
}

TEST(TextEditing, ShiftSelectionStopsAtTheEnds)
{
    GR_TextLayer layer;
    Type(layer, u"ab");
    layer.incrementSelection();
    EXPECT_EQ(layer.getSelectionCnt(), 0) << "nothing after the end";
    layer.decrementSelection();
    layer.decrementSelection();
    // Two steps back from position 2 reach the start. This third one has nowhere to go and must
    // leave the count at -2.
    layer.decrementSelection();
    EXPECT_EQ(layer.getSelectionCnt(), -2);
    EXPECT_EQ(layer.getSelectedText(), UT_String(u"ab"));
    layer.selectToFirstChar();
    // The origin stays at 2 while the moving end is at 0, so extending to the first character
    // again changes nothing.
    EXPECT_EQ(layer.getSelCharId(), 2);
    EXPECT_EQ(layer.getSelectionCnt(), -2);
}

TEST(TextEditing, TypingReplacesTheSelection)
{
    GR_TextLayer layer;
    Type(layer, u"hello");
    layer.setSelection(1, 3);
    // Only the first typed letter meets a selection and replaces ell. The other two are plain
    // insertions after it, giving h, ipp, o.
    Type(layer, u"ipp");
    EXPECT_EQ(Text(layer.getRecords()), u"hippo");
    layer.selectAll();
    layer.deleteChar();
    EXPECT_EQ(Text(layer.getRecords()), u"");
}

// 2000 random edits, each checked against a plain list of characters and formats.
TEST(TextEditing, RandomEditsAgreeWithAPlainModel)
{
    // The fixed seed makes a failing step come up again on the next run.
    std::mt19937 random(20240611);
    // Gives 0 to n - 1. n must be above zero, which is why the callers that pass the model's size
    // add one to it.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    GR_TextLayer layer;
    std::vector<FormattedChar> model;
    for (int step = 0; step < 2000; ++step) {
        const GR_TextCursor& cursor = layer.getSelection().getCursor();
        const int caret = cursor.getCharPos();
        // Out of ten: three parts typing, one each for backspace, delete, caret move and
        // selection, two for formats, and one for clean-up.
        const int action = pick(10);
        SCOPED_TRACE("step " + std::to_string(step) + " action " + std::to_string(action));
        if (action <= 2) {
            const char16_t typed = u"abc d\t\n"[pick(7)];
            const GR_TextCursorState state = layer.getState();
            // A selection may run backwards from its origin, so its lower end is used here and the
            // absolute count for its length.
            const int start = layer.getSelectionCnt() == 0 ? caret : layer.getSelection().getSelectionStart();
            if (layer.getSelectionCnt() != 0)
                model.erase(model.begin() + start, model.begin() + start + std::abs(layer.getSelectionCnt()));
            // Noted before the insertion, which removes the selection.
            const bool replacing = layer.getSelectionCnt() != 0;
            const GR_TextCursorState& typedState = state;
            layer.insertCharacter(static_cast<unsigned short>(typed));
            const std::u16string stored = typed == u'\t' ? u"    " : typed == u'\n' ? u"\r" : std::u16string(1, typed);
            // The typed character takes the format the caret showed (after a deleted selection, the one there).
            const std::vector<FormattedChar> actual = Formatted(layer.getRecords());
            // A tab puts four characters into the model. Their formats are copied from the layer,
            // so for a replaced selection this step does not test them; without a selection the
            // check below compares the first one with the caret's earlier format.
            for (std::size_t i = 0; i < stored.size(); ++i)
                model.insert(model.begin() + start + static_cast<std::ptrdiff_t>(i),
                             FormattedChar{stored[i], actual[static_cast<std::size_t>(start) + i].state});
            if (!replacing) {
                EXPECT_TRUE(actual[static_cast<std::size_t>(start)].state == typedState);
            }
        } else if (action == 3) {
            // The model is changed before the layer in this branch and the next, because the
            // selection's bounds are read from the layer and the edit alters them. At position 0
            // without a selection nothing is removed.
            if (layer.getSelectionCnt() == 0 && caret > 0)
                model.erase(model.begin() + caret - 1);
            else if (layer.getSelectionCnt() != 0)
                model.erase(model.begin() + layer.getSelection().getSelectionStart(),
                            model.begin() + layer.getSelection().getSelectionEnd());
            layer.backSpace();
        } else if (action == 4) {
            if (layer.getSelectionCnt() == 0 && caret < static_cast<int>(model.size()))
                model.erase(model.begin() + caret);
            else if (layer.getSelectionCnt() != 0)
                model.erase(model.begin() + layer.getSelection().getSelectionStart(),
                            model.begin() + layer.getSelection().getSelectionEnd());
            layer.deleteChar();
        } else if (action == 5) {
            layer.setCursor(pick(int(model.size()) + 1));
        } else if (action == 6) {
            const int origin = pick(int(model.size()) + 1);
            // The length is at most the distance from the origin to the end, so a forward
            // selection cannot pass the last character.
            layer.setSelection(origin, pick(int(model.size()) + 1 - origin) * (pick(2) ? 1 : -1));
            // A backward one can pass the start: with 10 characters, origin 2 and count -8 it
            // would begin at -6. An empty selection takes its place.
            if (layer.getSelection().getSelectionStart() < 0)
                layer.setSelection(0, 0);
        } else if (action <= 8) {
            const int attribute = pick(6);
            const bool on = pick(2) == 1;
            const unsigned value = 10u + unsigned(pick(3)) * 10u;
            // Both ends are read before the layer is changed. The model's characters change only
            // between them; a format set at a bare caret shows up later, when something is typed
            // there.
            const int start = layer.getSelection().getSelectionStart();
            const int end = layer.getSelection().getSelectionEnd();
            switch (attribute) {
            case 0:
                layer.setBold(on);
                break;
            case 1:
                layer.setItalic(on);
                break;
            case 2:
                layer.setSubscript(on);
                break;
            case 3:
                layer.setSuperscript(on);
                break;
            case 4:
                layer.setSize(value);
                break;
            default:
                layer.setFillColor(value);
                break;
            }
            for (int i = start; i < end; ++i) {
                GR_TextCursorState& state = model[static_cast<std::size_t>(i)].state;
                switch (attribute) {
                case 0:
                    state.m_bold = on;
                    break;
                case 1:
                    state.m_italic = on;
                    break;
                case 2:
                    state.m_subscript = on;
                    // Turning one script on clears the other, but turning it off leaves the other
                    // as it was.
                    if (on)
                        state.m_superscript = false;
                    break;
                case 3:
                    state.m_superscript = on;
                    if (on)
                        state.m_subscript = false;
                    break;
                case 4:
                    state.m_size = value;
                    break;
                default:
                    state.m_fillColor = CM_ColorId_t::FromValue(value);
                    break;
                }
            }
        } else {
            layer.cleanUp();
        }
        const std::vector<FormattedChar> actual = Formatted(layer.getRecords());
        // Assertions stop the run at the first difference, since after one the later steps would
        // compare unrelated texts. The equal sizes also keep the indexing below in range.
        ASSERT_EQ(actual.size(), model.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            ASSERT_EQ(actual[i].character, model[i].character) << "at " << i;
            ASSERT_TRUE(actual[i].state == model[i].state) << "format at " << i;
        }
        ASSERT_EQ(layer.getSelection().getCursor().getCharCnt(), static_cast<int>(model.size()));
        ASSERT_EQ(FirstDamage(layer.getRecords()), layer.getRecords().size());
    }
}
