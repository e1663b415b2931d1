// File > Export's dialog over its form: what it opens on with nothing stored and with the last choices stored, how
// the typed range is held inside the scene, which choices each export type allows, the player switch of a format,
// and that only an accepted dialog stores anything.
#include "document/flash/support/FlashExportTestSupport.h"
#include "document/scene/SceneTestSupport.h"
#include "foundation/support/ScratchHome.h"

#include "app/export/EX_ExportDialog.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SceneExportIterator.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/preferences/PR_Preferences.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// An exporter that only names formats.
class ExportDialogTest_Exporter : public EX_ExporterBase
{
public:
    explicit ExportDialogTest_Exporter(std::vector<FormatInfo> formats) : m_formats(std::move(formats)) {}
    void GetFormatsInfo(std::vector<FormatInfo>& formats) const override
    {
        // Appends instead of replacing, so a list gathered from several exporters keeps the
        // earlier entries.
        formats.insert(formats.end(), m_formats.begin(), m_formats.end());
    }
    // Answers as the user would in the format's settings dialog, and notes what it was asked with.
    bool CustomizeSettings(unsigned long format, AS_SceneExportIterator const& scenes, QWidget* parent) override
    {
        m_customized.push_back(format);
        // Only the count is kept, as the iterator is borrowed for the length of the call.
        m_customizedFrames = scenes.GetTotalNbOfFrames();
        m_customizedOver = parent;
        return m_acceptCustom;
    }
    bool PrepareExport(unsigned long, PL_FileSpec const&, AS_SceneExportIterator const&, VL_DrawingView*, Settings,
                       QWidget*) override
    {
        // No export is ever started by this exporter; the tests look only at what the dialog
        // chose.
        return false;
    }
    bool DoExport(UT_Progress*, UT_String*) override { return false; }

    bool m_acceptCustom = true;
    std::vector<unsigned long> m_customized;
    // -1 cannot be mistaken for a real frame count, so it shows that the settings were never asked
    // for.
    int m_customizedFrames = -1;
    QWidget* m_customizedOver = nullptr;

private:
    std::vector<FormatInfo> m_formats;
};

EX_ExporterBase::FormatInfo ExportDialogTest_Format(unsigned long id, char const* name, char const* extension,
                                                    bool player)
{
    EX_ExporterBase::FormatInfo format;
    format.format = id;
    format.name = UT_String(name);
    format.extension = UT_String(extension);
    format.player = player;
    return format;
}

// Has to match the number of cells SetUp gives level "A".
constexpr int kSceneFrames = 6;

// Opens the dialog on a one-scene project of six frames, with two exporters that offer three
// formats between them. Open may be called several times in a test: preferences last from one
// dialog to the next within the test, which is how the stored choices are checked.
class ExportDialogTest : public OpenProject
{
protected:
    void SetUp() override
    {
        OpenProject::SetUp();
        CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
        // Six names, one cell each, make the scene six frames long.
        scene->AddLevel(
            FlashExportTestSupport::MakeVectorLevel("A", scene->GetNextLevelId(), {"1", "2", "3", "4", "5", "6"}));
        AS_GlobalCellIteratorObservable.Initialize(scene, scene->GetSPCompositionOrder());
        m_playback = std::make_unique<SPO_SettingsMgr>(m_project.get());
        m_playback->SetPlaybackFreeRange(true);
        // The playback frames count from 0 while the dialog's fields count from 1, so 1 and 3 here
        // show as 2 and 4.
        m_playback->SetPlaybackStartFrame(1);
        m_playback->SetPlaybackEndFrame(3);
    }
    void TearDown() override
    {
        // The dialog was given plain pointers to the project and the playback settings, so it goes
        // before both.
        m_dialog.reset();
        AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
        m_playback.reset();
        // Drops the preferences held in memory, so that the next test does not start with this
        // one's choices.
        PR_Preferences::ClearInstance();
        OpenProject::TearDown();
    }

    EX_ExportDialog& Open()
    {
        // Destroys the previous dialog before the next is constructed. Widgets fetched from the
        // old one are invalid from here on and must be fetched again.
        m_dialog.reset();
        // The order of the exporters gives the order in the format box: Movie, Pictures, Flash
        // Movie at indices 0, 1 and 2.
        m_dialog = std::make_unique<EX_ExportDialog>(std::vector<EX_ExporterBase*>{&m_movies, &m_swf}, m_project.get(),
                                                     m_playback.get(), nullptr);
        m_dialog->Show();
        m_dialog->Dialog()->activateWindow();
        // Keyboard focus needs an active window; without the wait, the focus changes that Type
        // relies on might not reach the fields.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_dialog->Dialog()));
        return *m_dialog;
    }
    template <class T> T* Widget(char const* name) const
    {
        T* widget = m_dialog->Dialog()->findChild<T*>(QString::fromLatin1(name));
        // An ASSERT cannot be used in a function that returns a value, so a missing widget is
        // reported by name and null goes back to the caller.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QAbstractButton* TypeButton(int id) const { return Widget<QButtonGroup>("exportType")->button(id); }
    QAbstractButton* RangeButton(int id) const { return Widget<QButtonGroup>("exportRange")->button(id); }
    int CheckedRange() const { return Widget<QButtonGroup>("exportRange")->checkedId(); }
    // Types into a field as a user does and leaves it.
    void Type(char const* field, QString const& text)
    {
        auto* edit = Widget<QLineEdit>(field);
        edit->setFocus();
        edit->selectAll();
        // Clears the field even when the text is empty, in which case keyClicks sends nothing.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        // Moving the focus away ends the editing of the field, which is when a line edit reports
        // its text as finished. The settings box serves only as another place for the focus.
        Widget<QComboBox>("exportSettings")->setFocus();
        QApplication::processEvents();
    }
    void ClickOK() { Widget<UI_OKCancelButtons>("m_OKCancelButtons")->OKButton()->click(); }
    void ClickCancel() { Widget<UI_OKCancelButtons>("m_OKCancelButtons")->CancelButton()->click(); }
    // The default of -99 is none of the values the tests expect, so a key that was never stored
    // cannot pass for a stored 0 or 1.
    static int Stored(char const* key, int defaultValue = -99)
    {
        return PR_Preferences::GetInstance()->LoadUserPref(UT_String("Export"), UT_String(key), defaultValue);
    }
    static void Store(char const* key, int value)
    {
        PR_Preferences::GetInstance()->StoreUserPref(UT_String("Export"), UT_String(key), value);
    }

    ScratchHome m_home;
    std::unique_ptr<SPO_SettingsMgr> m_playback;
    // The format ids differ from the positions in the box: Movie is id 1 at index 0, Flash Movie
    // id 0 at index 2. A mix-up of id and index therefore shows in the tests.
    ExportDialogTest_Exporter m_movies{
        {ExportDialogTest_Format(1, "Movie", "mov", true), ExportDialogTest_Format(2, "Pictures", "png", false)}};
    ExportDialogTest_Exporter m_swf{{ExportDialogTest_Format(0, "Flash Movie", "swf", true)}};
    std::unique_ptr<EX_ExportDialog> m_dialog;
};

} // namespace

TEST_F(ExportDialogTest, WithNothingStoredOpensOnOutputInTheMoviesFolderInTheFirstFormat)
{
    EX_ExportDialog& dialog = Open();
    // Two formats from the first exporter and one from the second.
    EXPECT_EQ(Widget<QComboBox>("exportFormat")->count(), 3);
    EXPECT_EQ(Widget<QComboBox>("exportFormat")->currentText(), QStringLiteral("Movie"));
    EXPECT_EQ(Widget<QLineEdit>("filename")->text(), QStringLiteral("output.mov"));
    EXPECT_EQ(Widget<QComboBox>("exportSettings")->currentIndex(), 0);
    EXPECT_TRUE(Widget<QCheckBox>("launchPlayer")->isChecked());
    EXPECT_EQ(Widget<QButtonGroup>("exportType")->checkedId(), EX_ExportDialog::kProject);
    EXPECT_EQ(CheckedRange(), EX_ExportDialog::kAllFrames);
    for (int range : {1, 2, 3})
        EXPECT_FALSE(RangeButton(range)->isEnabled()) << range;
    // The typed range starts on the playback range.
    EXPECT_EQ(Widget<QLineEdit>("from")->text(), QStringLiteral("2"));
    EXPECT_EQ(Widget<QLineEdit>("to")->text(), QStringLiteral("4"));

    ClickOK();
    PL_FileSpec file;
    dialog.GetFileSpec(file);
    PL_FileSpec movies;
    // The expected path is put together from the user's movies folder, so the check does not
    // depend on where that folder is.
    ASSERT_EQ(movies.InitUserMoviesFolder(), 0);
    ASSERT_EQ(movies.Add(UT_String("output.mov")), 0);
    EXPECT_EQ(file, movies);
    EXPECT_EQ(dialog.GetExporter(), &m_movies);
    EXPECT_EQ(dialog.GetFormat(), 1u);
    EXPECT_EQ(dialog.GetExporterSettings(), EX_ExporterBase::kDefaultSettings);
    EXPECT_TRUE(dialog.GetLaunchPlayer());
    AS_SceneExportIterator scenes;
    dialog.GetIterator(scenes);
    EXPECT_TRUE(scenes.ExportFullAnimation());
    // The project has a single scene, so the full animation is as long as that scene.
    EXPECT_EQ(scenes.GetTotalNbOfFrames(), kSceneFrames);
}

// The typed range stays within 1 .. the scene's last frame, its start no later than its end.
TEST_F(ExportDialogTest, TheTypedRangeStaysInsideTheScene)
{
    struct Case
    {
        char const* field;
        char const* typed;
        char const* from;
        char const* to;
    };
    // Each row starts from the playback range 2 to 4 and types into one field. In the third, 5 in
    // "from" is inside the scene but past the end of 4, so both fields finish at 4.
    Case const cases[] = {
        {"from", "0", "1", "4"}, // below the first frame
        {"to", "99", "2", "6"},  // past the scene's end
        {"from", "5", "4", "4"}, // after the end: lowered to it
        {"from", "3", "3", "4"}, // an ordinary value
    };
    for (Case const& each : cases) {
        // None of the rows accepts its dialog, so nothing is stored and each new one opens on 2 to
        // 4 again.
        Open();
        // The type comes first: for the whole project the range buttons are disabled, and click()
        // does nothing on a disabled button.
        TypeButton(EX_ExportDialog::kSceneThroughCamera)->click();
        RangeButton(EX_ExportDialog::kTypedRange)->click();
        Type(each.field, QString::fromLatin1(each.typed));
        EXPECT_EQ(Widget<QLineEdit>("from")->text(), QString::fromLatin1(each.from)) << each.field << " " << each.typed;
        EXPECT_EQ(Widget<QLineEdit>("to")->text(), QString::fromLatin1(each.to)) << each.field << " " << each.typed;
    }
}

// What each export type allows of the frame choices, and where a choice it does not allow falls back.
TEST_F(ExportDialogTest, EachTypeEnablesTheFrameChoicesItAllows)
{
    // The first four fields set the row up; the rest are what is expected: which of the three
    // range buttons are enabled and which range ends up checked.
    struct Case
    {
        int type;
        bool freePlayback;
        bool severalCellsSelected;
        int chosenRange;
        bool frameRange, selection, freeRange;
        int range;
    };
    using D = EX_ExportDialog;
    // The playback range needs the camera type and a free playback range; the selection needs the
    // drawn type and several selected cells. A stored selection under the camera type moves to the
    // playback range when that is free, and a stored playback range under the drawn type moves to
    // the selection when there is one. Otherwise the choice falls back to all frames.
    Case const cases[] = {
        {D::kProject, true, true, D::kTypedRange, false, false, false, D::kAllFrames},
        {D::kSceneThroughCamera, false, true, D::kTypedRange, true, false, false, D::kTypedRange},
        {D::kSceneThroughCamera, true, true, D::kPlaybackRange, true, false, true, D::kPlaybackRange},
        {D::kSceneThroughCamera, false, true, D::kPlaybackRange, true, false, false, D::kAllFrames},
        {D::kSceneThroughCamera, true, true, D::kSelection, true, false, true, D::kPlaybackRange},
        {D::kSceneAsDrawn, true, true, D::kSelection, true, true, false, D::kSelection},
        {D::kSceneAsDrawn, true, false, D::kSelection, true, false, false, D::kAllFrames},
        {D::kSceneAsDrawn, true, true, D::kPlaybackRange, true, true, false, D::kSelection},
    };
    for (Case const& each : cases) {
        m_playback->SetPlaybackFreeRange(each.freePlayback);
        // Frames 0 to 2 of one column are three cells. The other branch selects frame 1 alone, and
        // a single cell does not enable the selection choice.
        if (each.severalCellsSelected)
            AS_GlobalCellIteratorObservable.SetSelection(0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, 0), 2,
                                                         AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, 0));
        else
            AS_GlobalCellIteratorObservable.SetSelection(1, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, 0), 1,
                                                         AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, 0));
        // The choices are stored, not clicked, because several rows ask for a range whose button
        // is disabled. They have to be in place before Open.
        Store("type", each.type);
        Store("range", each.chosenRange);
        Open();
        std::string const label = "type " + std::to_string(each.type) + " range " + std::to_string(each.chosenRange) +
                                  (each.freePlayback ? " free" : "") + (each.severalCellsSelected ? " cells" : "");
        EXPECT_EQ(RangeButton(D::kTypedRange)->isEnabled(), each.frameRange) << label;
        EXPECT_EQ(RangeButton(D::kSelection)->isEnabled(), each.selection) << label;
        EXPECT_EQ(RangeButton(D::kPlaybackRange)->isEnabled(), each.freeRange) << label;
        EXPECT_EQ(CheckedRange(), each.range) << label;
        // The number fields can be edited only while the typed range is the checked one.
        EXPECT_EQ(Widget<QLineEdit>("from")->isEnabled(), each.range == D::kTypedRange) << label;
    }
    // Switching to the whole project falls back to all frames.
    Store("type", D::kSceneThroughCamera);
    Store("range", D::kTypedRange);
    Open();
    // Here the type changes in an open dialog, where the rows above had it set from the start.
    TypeButton(D::kProject)->click();
    EXPECT_EQ(CheckedRange(), D::kAllFrames);
    EXPECT_FALSE(RangeButton(D::kTypedRange)->isEnabled());
    EXPECT_FALSE(Widget<QLineEdit>("to")->isEnabled());
}

TEST_F(ExportDialogTest, AFormatThatCannotBePlayedTurnsTheLaunchOff)
{
    EX_ExportDialog& dialog = Open();
    auto* formats = Widget<QComboBox>("exportFormat");
    formats->setFocus();
    // A key press makes the combo box emit activated by itself, which setCurrentIndex does not.
    QTest::keyClick(formats, Qt::Key_Down);
    ASSERT_EQ(formats->currentText(), QStringLiteral("Pictures"));
    EXPECT_FALSE(Widget<QCheckBox>("launchPlayer")->isEnabled());
    EXPECT_EQ(Widget<QLineEdit>("filename")->text(), QStringLiteral("output.png"));
    ClickOK();
    // The launch is reported as off although the box itself is still checked: the format decides
    // the answer, not the box.
    EXPECT_FALSE(dialog.GetLaunchPlayer());
    EXPECT_EQ(dialog.GetFormat(), 2u);
    // The box's state is the user's, kept for a format that plays.
    EXPECT_EQ(Stored("launchPlayer"), 1);
}

TEST_F(ExportDialogTest, AcceptedChoicesComeBackNextTimeAndACancelStoresNothing)
{
    QTemporaryDir folder;
    Open();
    Widget<QComboBox>("exportFormat")->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal a user's pick would send is sent by
    // hand.
    Widget<QComboBox>("exportFormat")->activated(2);
    Type("filename", QStringLiteral("Walk"));
    Widget<QComboBox>("exportSettings")->setCurrentIndex(2);
    TypeButton(EX_ExportDialog::kSceneAsDrawn)->click();
    RangeButton(EX_ExportDialog::kTypedRange)->click();
    // The start is typed first: 3 is still below the end of 4, so it is not lowered, and the end
    // can then go up to 5.
    Type("from", QStringLiteral("3"));
    Type("to", QStringLiteral("5"));
    // The box starts checked, so one click turns it off.
    Widget<QCheckBox>("launchPlayer")->click();
    ClickOK();
    AS_SceneExportIterator scenes;
    m_dialog->GetIterator(scenes);
    EXPECT_FALSE(scenes.InScenePlanning());
    // Frames 3 to 5 with both ends counted.
    EXPECT_EQ(scenes.GetTotalNbOfFrames(), 3);
    EXPECT_EQ(m_dialog->GetExporter(), &m_swf);
    EXPECT_EQ(m_dialog->GetExporterSettings(), EX_ExporterBase::kUserSettings);
    EXPECT_FALSE(m_dialog->GetLaunchPlayer());

    // A cancelled dialog changes nothing stored.
    Open();
    // Type, format, name and player box are all changed from what was accepted, so if the cancel
    // stored one of them, a check after the next Open would fail.
    TypeButton(EX_ExportDialog::kProject)->click();
    Widget<QComboBox>("exportFormat")->setCurrentIndex(0);
    Widget<QComboBox>("exportFormat")->activated(0);
    Type("filename", QStringLiteral("Other"));
    Widget<QCheckBox>("launchPlayer")->click();
    ClickCancel();

    Open();
    EXPECT_EQ(Widget<QComboBox>("exportFormat")->currentText(), QStringLiteral("Flash Movie"));
    // The format comes back and sets the extension, but the name typed earlier, "Walk", does not.
    EXPECT_EQ(Widget<QLineEdit>("filename")->text(), QStringLiteral("output.swf"));
    // Custom settings, index 2, were accepted, yet the box opens on index 1, the stored settings.
    EXPECT_EQ(Widget<QComboBox>("exportSettings")->currentIndex(), 1);
    EXPECT_EQ(Widget<QButtonGroup>("exportType")->checkedId(), EX_ExportDialog::kSceneAsDrawn);
    EXPECT_EQ(CheckedRange(), EX_ExportDialog::kTypedRange);
    EXPECT_EQ(Widget<QLineEdit>("from")->text(), QStringLiteral("3"));
    EXPECT_EQ(Widget<QLineEdit>("to")->text(), QStringLiteral("5"));
    EXPECT_FALSE(Widget<QCheckBox>("launchPlayer")->isChecked());
}

// The name the user gave stays through changes of format, which change only its extension; the dialog opens again on
// "output".
TEST_F(ExportDialogTest, TheTypedNameKeepsThroughFormatChanges)
{
    Open();
    auto* formats = Widget<QComboBox>("exportFormat");
    Type("filename", QStringLiteral("Walk"));
    formats->setFocus();
    // Each Down moves one format on, from Movie to Pictures and then to Flash Movie.
    QTest::keyClick(formats, Qt::Key_Down);
    EXPECT_EQ(Widget<QLineEdit>("filename")->text(), QStringLiteral("Walk.png"));
    QTest::keyClick(formats, Qt::Key_Down);
    EXPECT_EQ(Widget<QLineEdit>("filename")->text(), QStringLiteral("Walk.swf"));
    // A name still being typed is taken as it stands.
    auto* name = Widget<QLineEdit>("filename");
    name->setFocus();
    name->selectAll();
    // The focus stays in the field this time, so the edit is not finished when the format changes.
    // "Run.old" becomes "Run.mov": the typed extension is replaced, not added to.
    QTest::keyClicks(name, QStringLiteral("Run.old"));
    formats->setCurrentIndex(0);
    emit formats->activated(0);
    EXPECT_EQ(name->text(), QStringLiteral("Run.mov"));
    ClickOK();
    PL_FileSpec file;
    m_dialog->GetFileSpec(file);
    EXPECT_EQ(file.GetName().ToQString(), QStringLiteral("Run.mov"));

    Open();
    EXPECT_EQ(Widget<QLineEdit>("filename")->text(), QStringLiteral("output.mov"));
}

// "Custom settings..." opens the chosen format's settings over the dialog as soon as it is picked, for the frames
// chosen so far; cancelling them goes back to the settings chosen before.
TEST_F(ExportDialogTest, CustomSettingsOpenAtOnceAndACancelGoesBack)
{
    Open();
    auto* formats = Widget<QComboBox>("exportFormat");
    formats->setCurrentIndex(2);
    emit formats->activated(2);
    TypeButton(EX_ExportDialog::kSceneThroughCamera)->click();
    RangeButton(EX_ExportDialog::kTypedRange)->click();
    // Frames 2 to 4 are the three frames the exporter is expected to be asked about.
    Type("from", QStringLiteral("2"));
    Type("to", QStringLiteral("4"));
    auto* settings = Widget<QComboBox>("exportSettings");
    settings->setFocus();
    // Goes from index 0, the default settings, to index 1, the stored ones; the next Down reaches
    // index 2, the custom settings.
    QTest::keyClick(settings, Qt::Key_Down);
    EXPECT_TRUE(m_swf.m_customized.empty()) << "the stored settings need no dialog";
    QTest::keyClick(settings, Qt::Key_Down);
    // The braces make a list of one element with the value 0, the id of the Flash format, so this
    // also checks that it was asked exactly once.
    ASSERT_EQ(m_swf.m_customized, std::vector<unsigned long>{0});
    EXPECT_TRUE(m_movies.m_customized.empty());
    EXPECT_EQ(m_swf.m_customizedFrames, 3);
    EXPECT_EQ(m_swf.m_customizedOver, m_dialog->Dialog());
    EXPECT_EQ(settings->currentIndex(), 2);

    m_swf.m_acceptCustom = false;
    // Up leaves the custom settings for index 1 and Down picks them again, which asks the exporter
    // a second time. As it now refuses, the box returns to 1, the choice made just before, and not
    // to the default at 0.
    QTest::keyClick(settings, Qt::Key_Up);
    QTest::keyClick(settings, Qt::Key_Down);
    EXPECT_EQ(m_swf.m_customized.size(), 2u);
    EXPECT_EQ(settings->currentIndex(), 1);
    ClickOK();
    EXPECT_EQ(m_dialog->GetExporterSettings(), EX_ExporterBase::kStoredSettings);
}

TEST_F(ExportDialogTest, StoredValuesOutsideTheSceneOrTheFormatsFallBack)
{
    // No exporter offers a format of this name, so the box opens on the first one.
    PR_Preferences::GetInstance()->StoreUserPref(UT_String("Export"), UT_String("Format"), UT_String("Retired"));
    Store("start", 0);
    Store("end", -5);
    Store("type", 7);
    Open();
    EXPECT_EQ(Widget<QComboBox>("exportFormat")->currentIndex(), 0);
    // The fields show the whole scene, 1 to 6, and not the playback range of 2 to 4 used when
    // nothing is stored.
    EXPECT_EQ(Widget<QLineEdit>("from")->text(), QStringLiteral("1"));
    EXPECT_EQ(Widget<QLineEdit>("to")->text(), QString::number(kSceneFrames));
    EXPECT_EQ(Widget<QButtonGroup>("exportType")->checkedId(), EX_ExportDialog::kProject);
}

// A long folder is cut in its middle to fit the label; the name stays whole in its field.
TEST_F(ExportDialogTest, ALongFolderIsShortenedInTheMiddle)
{
    // Three names of 40 letters make a path too long for the label, and the different letters show
    // which part of it was kept.
    PL_FileSpec const deep =
        m_home.MakeFolder(std::string(40, 'a') + "/" + std::string(40, 'b') + "/" + std::string(40, 'c'));
    PR_Preferences::GetInstance()->StoreUserPathPref(UT_String("Export"), UT_String("UserPath"), deep);
    Open();
    QString const shown = Widget<QLabel>("userPath")->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("..."))) << shown.toStdString();
    // The end of the last folder's name has to survive, which a cut at the end of the text would
    // remove.
    EXPECT_TRUE(shown.endsWith(QString(10, QLatin1Char('c')))) << shown.toStdString();
    // The width is measured in the label's own font, since the text has to fit in pixels and not
    // in a number of characters.
    EXPECT_LE(QFontMetrics(Widget<QLabel>("userPath")->font()).horizontalAdvance(shown),
              Widget<QLabel>("userPath")->width() - 5);
}
