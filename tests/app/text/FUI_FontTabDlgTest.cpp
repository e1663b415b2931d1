/*
 * Drives the font panel through its widgets and checks both directions of its link with the
 * process-wide font properties. A changed control must store its value and send a notice, while a
 * notice from elsewhere must show in the controls without being sent back. The fixture resets the
 * shared properties, adds families with chosen style sets, attaches a recorder and then loads the
 * panel. Tests that work through a table of cases repeat this set-up for each row, so that no row
 * inherits the state of the one before.
 */
#include "app/text/FUI_FontTabDlg.h"
#include "app/text/FontPanelTestSupport.h"
#include "graphics/font/FUI_FontPropObservable.h"
#include "graphics/font/FontManager.h"

#include "../../graphics/support/PinnedFonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Notice = std::pair<int32_t, int32_t>;

// Keeps each notice as a pair of kind and undo flag, so that tests can compare whole sequences.
// Order counts: {{4, 1}, {1, 1}} means that italic changed before the family was announced.
class NoticeRecorder : public FUI_FontPropObserverInterface
{
public:
    void OnUpdateFontProperties(const OB_FontPropUpdateData& data) override
    {
        notices.emplace_back(data.m_kind, data.m_undo);
    }
    std::vector<Notice> notices;
};

// Families added to the list with the style sets the panel must follow; they need no faces.
constexpr char kRegularBold[] = "Panel Regular Bold";    // 4 | 1
constexpr char kNoBoldItalic[] = "Panel No Bold Italic"; // 4 | 1 | 2
// Without the regular bit, 4, bold and italic can never both be off.
constexpr char kNoRegular[] = "Panel Bold Italic Faces"; // 1 | 2
constexpr char kBoldOnly[] = "Panel Bold Only";          // 1
// 15 is regular 4, bold 1 and italic 2 plus 8 for the bold italic face. Only with that last bit
// can both buttons stay on together, which is why several cases start from this family.
constexpr char kAllFaces[] = "Panel All Faces";          // 15

// Tests may call TearDown and SetUp by hand, in that order, to start afresh. The two must stay
// symmetrical: what one attaches or overwrites, the other detaches or restores.
class FontPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FUI_FontPropObservable& properties = FUI_GlobalFontPropObservable();
        // The properties are the process's current ones, which every new text block takes: later tests get them back.
        m_saved = properties;
        // Cleared before the panel is built, so that a default found afterwards was set by
        // building it: a size of 36, for instance, cannot be left over from an earlier test.
        properties.m_font = 0;
        properties.m_size = 0;
        properties.m_bold = properties.m_italic = properties.m_kerning = false;
        properties.m_script = properties.m_alignment = properties.m_kerningValue = 0;
        properties.m_indent = properties.m_lineSpacing = properties.m_leftMargin = properties.m_rightMargin = 0;
        // The families must be in the list before the panel loads, because the tests use a
        // family's index in that list as its row in the combo box.
        for (auto [name, styles] : {std::pair{kRegularBold, 5u}, std::pair{kNoBoldItalic, 7u},
                                    std::pair{kNoRegular, 3u}, std::pair{kBoldOnly, 1u}, std::pair{kAllFaces, 15u}})
            FontManager::addFont(UT_String(name), styles);
        properties.AttachObserver(&m_recorder);

        m_panel = LoadShownFontPanel();
        ASSERT_NE(m_panel, nullptr);
        // Drops whatever was sent while the panel was being built, so that a test sees only the
        // notices its own steps cause.
        m_recorder.notices.clear();
    }

    void TearDown() override
    {
        m_panel.reset();
        FUI_GlobalFontPropObservable().DetachObserver(&m_recorder);
        // The cast limits the assignment to the property values; the observable's other state,
        // such as its observers, is left as it is.
        static_cast<FUI_FontProperties&>(FUI_GlobalFontPropObservable()) = m_saved;
    }

    // Searches the panel's descendants by both object name and widget type, so a control that
    // changes either is reported under the name asked for.
    template <class Widget> Widget* Control(const char* name) const
    {
        auto* widget = m_panel->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QToolButton* Bold() const { return Control<QToolButton>("m_boldB"); }
    QToolButton* Italic() const { return Control<QToolButton>("m_italicB"); }

    // Picks a family as a user would. The lookup returns 0 on success, so an unknown name stops
    // here before the combo box is touched.
    void Choose(const char* family)
    {
        unsigned id = 0;
        ASSERT_EQ(FontManager::getDicoIndex(UT_String(family), id), 0u);
        QComboBox* fonts = Control<QComboBox>("m_fontCombo");
        fonts->setCurrentIndex(int(id));
        // Qt emits activated only when the user makes a choice, not for setCurrentIndex, so the
        // signal has to be sent by hand.
        emit fonts->activated(int(id));
    }
    // A check box answers clicks on its box and label only: the click goes near its left edge.
    void Click(QAbstractButton* button)
    {
        const bool checkBox = qobject_cast<QCheckBox*>(button) != nullptr;
        QTest::mouseClick(button, Qt::LeftButton, {},
                          checkBox ? QPoint(6, button->height() / 2) : button->rect().center());
    }

    // Bold and italic as shown, and whether each can be pressed.
    std::vector<bool> Styles() const
    {
        return {Bold()->isChecked(), Italic()->isChecked(), Bold()->isEnabled(), Italic()->isEnabled()};
    }

    // Declared first, so it is constructed before the other members and destroyed after them, the
    // panel included.
    ScopedFonts m_fonts{PinnedFontConfig()};
    NoticeRecorder m_recorder;
    FUI_FontProperties m_saved;
    std::unique_ptr<FUI_FontTabDlg> m_panel;
};

} // namespace

TEST_F(FontPanel, BuildingListsTheFamiliesAndSetsTheDefaults)
{
    const FontManager::FontList* fonts = nullptr;
    FontManager::getAvailableFonts(fonts);
    QComboBox* combo = Control<QComboBox>("m_fontCombo");
    // An assertion, because the loop below indexes the font list with the combo box's rows.
    ASSERT_EQ(std::size_t(combo->count()), fonts->size());
    for (int i = 0; i < combo->count(); ++i)
        EXPECT_EQ(combo->itemText(i), (*fonts)[std::size_t(i)].first.ToQString());
    EXPECT_EQ(combo->currentIndex(), int(FontManager::getDefaultFontId())) << "the family the system gives text";
    EXPECT_EQ(FUI_GlobalFontPropObservable().m_font, FontManager::getDefaultFontId());
    EXPECT_EQ(FUI_GlobalFontPropObservable().m_size, 36);
    EXPECT_TRUE(FUI_GlobalFontPropObservable().m_kerning);
    EXPECT_TRUE(Control<QCheckBox>("m_autoKernCB")->isChecked());
    EXPECT_TRUE(Control<QToolButton>("m_leftB")->isChecked());
    // isHidden asks about the widget itself, whereas a test for not being visible would also pass
    // if only a parent were hidden.
    for (const char* hidden :
         {"m_subscriptCombo", "m_subscriptLB", "m_leftMarginSpin", "m_rightMarginSpin", "m_leftLB", "m_rightLB"})
        EXPECT_TRUE(Control<QWidget>(hidden)->isHidden()) << hidden;
}

// The panel must not show a combination the family has no face for, so a choice or click may force
// the other style to change. Each property changed sends its own notice, the forced one first:
// clicking bold in a family without bold italic gives {4, 1} for italic going off, then {3, 1} for
// bold.
TEST_F(FontPanel, BoldAndItalicFollowTheFacesOfTheFamily)
{
    struct Case
    {
        const char* what;
        // Callable rather than run at once, because the panel is rebuilt for each row: widgets are
        // looked up when the steps run, never while the table is being filled.
        std::function<void()> steps;
        std::vector<bool> styles; // bold on, italic on, bold enabled, italic enabled
        std::vector<Notice> notices;
    };
    const std::vector<Case> cases{
        {"a family without italic, chosen with italic on, turns it off",
         [&] {
             Choose(kAllFaces);
             Click(Italic());
             // Only the last step is under test, so the notices of the preparation are dropped
             // just before it.
             m_recorder.notices.clear();
             Choose(kRegularBold);
         },
         {false, false, true, false},
         {{4, 1}, {1, 1}}},
        {"a family without bold italic, chosen with both on, keeps italic",
         [&] {
             // Both styles can be on only in a family with a bold italic face, so the row starts
             // there.
             Choose(kAllFaces);
             Click(Bold());
             Click(Italic());
             m_recorder.notices.clear();
             Choose(kNoBoldItalic);
         },
         {false, true, true, true},
         {{3, 1}, {1, 1}}},
        {"then bold turns italic off",
         [&] {
             Choose(kAllFaces);
             Click(Bold());
             Click(Italic());
             // Choosing this family already drops bold and keeps italic, as in the row before, so
             // the click that follows turns bold on.
             Choose(kNoBoldItalic);
             m_recorder.notices.clear();
             Click(Bold());
         },
         {true, false, true, true},
         {{4, 1}, {3, 1}}},
        {"and italic turns bold off",
         [&] {
             Choose(kAllFaces);
             Click(Bold());
             Click(Italic());
             Choose(kNoBoldItalic);
             // This click leaves bold on and italic off, the state from which the last click must
             // swap them.
             Click(Bold());
             m_recorder.notices.clear();
             Click(Italic());
         },
         {false, true, true, true},
         {{3, 1}, {4, 1}}},
        {"a family without a regular face turns bold on",
         [&] { Choose(kNoRegular); },
         {true, false, true, true},
         {{3, 1}, {1, 1}}},
        {"bold off there turns italic on",
         [&] {
             Choose(kNoRegular);
             m_recorder.notices.clear();
             // Choosing the family turned bold on, so this click asks for neither style. With no
             // regular face to show, italic steps in.
             Click(Bold());
         },
         {false, true, true, true},
         {{4, 1}, {3, 1}}},
        {"and with no italic face bold comes back on",
         [&] {
             Choose(kBoldOnly);
             m_recorder.notices.clear();
             // Neither a regular nor an italic face can take over, so bold ends checked. A single
             // notice still goes out, and italic stays disabled throughout.
             Click(Bold());
         },
         {true, false, true, false},
         {{3, 1}}},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once, so each row first undoes the previous set-up
        // and then makes a new one. The framework's own TearDown closes the last row.
        TearDown();
        SetUp();
        c.steps();
        EXPECT_EQ(Styles(), c.styles) << c.what;
        EXPECT_EQ(m_recorder.notices, c.notices) << c.what;
        // The buttons and the stored values are compared as well, since a forced change could
        // reach one without the other.
        EXPECT_EQ(FUI_GlobalFontPropObservable().m_bold, Bold()->isChecked()) << c.what;
        EXPECT_EQ(FUI_GlobalFontPropObservable().m_italic, Italic()->isChecked()) << c.what;
    }
}

// The three alignment rows share kind 6 and are told apart by the stored value: 1 centre, 2 right,
// 3 justify. Left has no row because it is already checked when the panel is built.
TEST_F(FontPanel, EachControlSendsItsNoticeWithUndo)
{
    const FUI_FontPropObservable& properties = FUI_GlobalFontPropObservable();
    struct Case
    {
        const char* what;
        std::function<void()> change;
        int32_t kind;
        // Evaluated after the change. It can use the same properties reference for all rows,
        // because set-up replaces the panel but not the global object.
        std::function<bool()> stored;
    };
    // A spin box signals only when its value really changes, so a row needs a number other than
    // the starting one, such as 48 against the default size of 36.
    const std::vector<Case> cases{
        {"font", [&] { Choose(kAllFaces); }, 1,
         [&] { return properties.m_font == unsigned(Control<QComboBox>("m_fontCombo")->currentIndex()); }},
        {"size", [&] { Control<QSpinBox>("m_sizeSpin")->setValue(48); }, 2, [&] { return properties.m_size == 48; }},
        {"bold",
         [&] {
             // This family has all the faces, so the button is enabled and its click is not
             // corrected.
             Choose(kAllFaces);
             Click(Bold());
         },
         3, [&] { return properties.m_bold; }},
        {"italic",
         [&] {
             Choose(kAllFaces);
             Click(Italic());
         },
         4, [&] { return properties.m_italic; }},
        {"script",
         [&] {
             QComboBox* script = Control<QComboBox>("m_subscriptCombo");
             script->setCurrentIndex(2);
             // As with the families, setting the index alone would not count as a user's choice.
             emit script->activated(2);
         },
         5, [&] { return properties.m_script == 2; }},
        {"centre", [&] { Click(Control<QToolButton>("m_centerB")); }, 6, [&] { return properties.m_alignment == 1; }},
        {"right", [&] { Click(Control<QToolButton>("m_rightB")); }, 6, [&] { return properties.m_alignment == 2; }},
        {"justify", [&] { Click(Control<QToolButton>("m_justifyB")); }, 6, [&] { return properties.m_alignment == 3; }},
        {"tracking", [&] { Control<QSpinBox>("m_kernSpin")->setValue(5); }, 13,
         [&] { return properties.m_kerningValue == 5; }},
        {"kerning", [&] { Click(Control<QCheckBox>("m_autoKernCB")); }, 14, [&] { return !properties.m_kerning; }},
        {"indent", [&] { Control<QSpinBox>("m_indentSpin")->setValue(3); }, 9,
         [&] { return properties.m_indent == 3; }},
        {"line spacing", [&] { Control<QSpinBox>("m_lineSpacingSpin")->setValue(4); }, 10,
         [&] { return properties.m_lineSpacing == 4; }},
        {"left margin", [&] { Control<QSpinBox>("m_leftMarginSpin")->setValue(6); }, 11,
         [&] { return properties.m_leftMargin == 6; }},
        {"right margin", [&] { Control<QSpinBox>("m_rightMarginSpin")->setValue(7); }, 12,
         [&] { return properties.m_rightMargin == 7; }},
        {"outline colour", [&] { m_panel->OnOutlineColor(Qt::red); }, 7,
         [&] { return properties.m_outlineColor == QColor(Qt::red); }},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        c.change();
        ASSERT_FALSE(m_recorder.notices.empty()) << c.what;
        // Only the last notice is compared, as preparation may send others first: the bold row
        // sends kind 1 for the family before its 3.
        EXPECT_EQ(m_recorder.notices.back(), Notice(c.kind, 1)) << c.what;
        EXPECT_TRUE(c.stored()) << c.what;
    }
}

TEST_F(FontPanel, ANoticeIsShownWithoutEcho)
{
    FUI_FontPropObservable& properties = FUI_GlobalFontPropObservable();
    // The family needs a bold italic face, or the panel could not show both styles checked further
    // down.
    unsigned serif = 0;
    FontManager::getDicoIndex(UT_String(kAllFaces), serif);
    properties.m_font = serif;
    properties.m_size = 20;
    properties.m_bold = true;
    properties.m_italic = true;
    properties.m_script = 1;
    properties.m_alignment = 2;
    // The spin box values all differ, so a control that showed its neighbour's property would be
    // caught.
    properties.m_kerningValue = 9;
    properties.m_kerning = false;
    properties.m_indent = 11;
    properties.m_lineSpacing = 12;
    properties.m_leftMargin = 13;
    properties.m_rightMargin = 14;
    // Writing the fields tells nobody; this one notice makes the panel read them all. Its kind and
    // undo flag are both 0, so an echo would stand out as an additional entry.
    properties.Notify(nullptr, OB_FontPropUpdateData::kAll, 0);

    EXPECT_EQ(m_recorder.notices, (std::vector<Notice>{{0, 0}})) << "the panel sends nothing back";
    EXPECT_EQ(Control<QComboBox>("m_fontCombo")->currentIndex(), int(serif));
    EXPECT_EQ(Control<QSpinBox>("m_sizeSpin")->value(), 20);
    EXPECT_TRUE(Bold()->isChecked());
    EXPECT_TRUE(Italic()->isChecked());
    EXPECT_EQ(m_panel->GetScript(), 1);
    EXPECT_EQ(Control<QComboBox>("m_subscriptCombo")->currentIndex(), 1);
    EXPECT_TRUE(Control<QToolButton>("m_rightB")->isChecked());
    EXPECT_FALSE(Control<QToolButton>("m_leftB")->isChecked());
    EXPECT_EQ(Control<QSpinBox>("m_kernSpin")->value(), 9);
    EXPECT_FALSE(Control<QCheckBox>("m_autoKernCB")->isChecked());
    EXPECT_EQ(Control<QSpinBox>("m_indentSpin")->value(), 11);
    EXPECT_EQ(Control<QSpinBox>("m_lineSpacingSpin")->value(), 12);
    EXPECT_EQ(Control<QSpinBox>("m_leftMarginSpin")->value(), 13);
    EXPECT_EQ(Control<QSpinBox>("m_rightMarginSpin")->value(), 14);

    // Kinds that name no control change nothing.
    properties.m_size = 30;
    for (int32_t kind :
         {OB_FontPropUpdateData::kOutlineColor, OB_FontPropUpdateData::kFillColor, OB_FontPropUpdateData::kRefresh})
        properties.Notify(nullptr, kind, 0);
    // The stored size is 30 by now, but no notice named it, so the control still shows 20.
    EXPECT_EQ(Control<QSpinBox>("m_sizeSpin")->value(), 20);
    // One notice for everything and three from the loop, all sent by the test itself.
    EXPECT_EQ(m_recorder.notices.size(), 4u);
}

TEST_F(FontPanel, AFontOutsideTheListLeavesTheFontControlsAlone)
{
    Choose(kNoRegular);
    FUI_GlobalFontPropObservable().m_font = 1000000;
    // The single notice counted below is then the test's own, which proves that the panel answers
    // with none.
    m_recorder.notices.clear();
    FUI_GlobalFontPropObservable().Notify(nullptr, OB_FontPropUpdateData::kFont, 0);
    EXPECT_EQ(m_recorder.notices.size(), 1u);
    EXPECT_EQ(Control<QComboBox>("m_fontCombo")->currentText(), QString::fromLatin1(kNoRegular));
}

TEST_F(FontPanel, AnUnknownAlignmentShowsLeftButIsKept)
{
    // The known values run from 0 to 3. With 7 the left button is only a fallback for display, and
    // the value lasts until a button is clicked.
    m_panel->SetAlignment(7);
    EXPECT_TRUE(Control<QToolButton>("m_leftB")->isChecked());
    EXPECT_EQ(m_panel->GetAlignment(), 7);
    Click(Control<QToolButton>("m_centerB"));
    EXPECT_EQ(m_panel->GetAlignment(), 1);
    EXPECT_FALSE(Control<QToolButton>("m_leftB")->isChecked());
}

TEST_F(FontPanel, TheDefaultFamilyOffersItsBoldAndObliqueFaces)
{
    // DejaVu Sans names its slanted faces "Oblique": they are its italic, not a family of their own.
    Choose("DejaVu Sans");
    // Neither style is forced on, so the family has a regular face, and both buttons are
    // available.
    EXPECT_EQ(Styles(), (std::vector<bool>{false, false, true, true}));
    unsigned id = 0;
    // A result other than 0 means that the name is not in the list.
    EXPECT_NE(FontManager::getDicoIndex(UT_String("DejaVu Sans oblique"), id), 0u);
    Click(Bold());
    Click(Italic());
    // Both stay on, so the bold oblique face was found too; without it the second click would have
    // turned bold off.
    EXPECT_EQ(Styles(), (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(FUI_GlobalFontPropObservable().m_bold);
    EXPECT_TRUE(FUI_GlobalFontPropObservable().m_italic);
}
