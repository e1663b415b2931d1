/*
 * Exercises the settings store through its static functions, which address a value by scope,
 * header, section and entry. Most tests write a value and read it back with a fallback that
 * differs from it, so a lost or misread value shows up as the fallback. Others open the settings
 * file itself to see what reached the disk and when. Each test makes its own ScratchHome first,
 * because the settings files lie below it and tests would otherwise see each other's entries.
 */
#include "foundation/settings/UserSettings.h"
#include "foundation/support/ScratchHome.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Shared by the writes and by both read helpers below, so that they address the same keys.
UT_String const kHeader("Software\\Quendala\\QuendalaStudio");
constexpr UserSettings::hKey kUser = UserSettings::s_currentUser;
constexpr UserSettings::hKey kMachine = UserSettings::s_localMachine;

UT_String UserSettingsS(char const* text)
{
    return UT_String(text);
}

// The type of the fallback selects the overload and with it the kind that is looked for: an int
// here, a text in ReadText. A stored value of another kind gives the fallback.
int ReadInt(char const* section, char const* entry, int fallback, UserSettings::hKey scope = kUser)
{
    return UserSettings::PL_ReadUserSetting(scope, kHeader, UserSettingsS(section), UserSettingsS(entry), fallback);
}

// Reads the user scope only. Pass a fallback that differs from the expected text, or a missing
// entry will look like a hit.
UT_String ReadText(char const* section, char const* entry, char const* fallback)
{
    return UserSettings::PL_ReadUserSetting(kUser, kHeader, UserSettingsS(section), UserSettingsS(entry),
                                            UserSettingsS(fallback));
}

} // namespace

TEST(UserSettingsTest, IntegerRoundTripAndDefaultForMissing)
{
    ScratchHome home;
    EXPECT_TRUE(UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("View"), UserSettingsS("Zoom"), 5));
    EXPECT_EQ(ReadInt("View", "Zoom", 0), 5);
    EXPECT_EQ(ReadInt("View", "Missing", 7), 7);
    EXPECT_EQ(ReadInt("NoSection", "Zoom", 7), 7);
    // The smallest int. It is written as a subtraction because 2147483648 does not fit an int, so
    // the plain negative literal would have a wider type and not match the int overload exactly.
    UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("View"), UserSettingsS("Zoom"), -2147483647 - 1);
    EXPECT_EQ(ReadInt("View", "Zoom", 0), -2147483647 - 1);
}

TEST(UserSettingsTest, AWriteIsOnDiskWhenTheCallReturns)
{
    ScratchHome home;
    UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("View"), UserSettingsS("Zoom"), 5);
    // Opened directly, because a read through UserSettings could be answered from memory. The
    // stored form carries its kind before the value, as in int:5, which is what keeps an integer
    // apart from a text with the same digits.
    QFile file(UserSettings::GetSettingsFile(kUser));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    EXPECT_TRUE(file.readAll().contains("Zoom=int:5"));
    EXPECT_TRUE(file.fileName().startsWith(home.Root().GetFilePath().ToQString()));
}

TEST(UserSettingsTest, KindsAreKeptApart)
{
    ScratchHome home;
    // The number 12 and the text "12" look alike, yet neither is converted to the other. Asking
    // for a path where an integer is stored gives the default as well.
    UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("UserSettingsS"), UserSettingsS("number"), 12);
    UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("UserSettingsS"), UserSettingsS("digits"),
                                      UserSettingsS("12"));
    EXPECT_EQ(ReadText("UserSettingsS", "number", "default"), UserSettingsS("default")) << "an integer is not a text";
    EXPECT_EQ(ReadInt("UserSettingsS", "digits", -1), -1) << "a text is not an integer";
    EXPECT_EQ(ReadText("UserSettingsS", "digits", ""), UserSettingsS("12"));
    EXPECT_EQ(UserSettings::PL_ReadUserPathSetting(kUser, kHeader, UserSettingsS("UserSettingsS"),
                                                   UserSettingsS("number"), PL_FileSpec("/default")),
              PL_FileSpec("/default"));
}

TEST(UserSettingsTest, TextsSurviveAsWritten)
{
    ScratchHome home;
    // Each text tempts the file format to change it: commas can split into a list, @ByteArray( is
    // a notation of QSettings, int:3 looks like the store's own integer form, and line breaks,
    // quotes, semicolons and outer spaces have a meaning in settings files or get trimmed.
    char const* const texts[] = {"",          "plain",       "a, b, c",        "@ByteArray(x)",
                                 "int:3",     "line\nbreak", "quote \" and ;", "\xE2\x82\xAC uro",
                                 "  padded  "};
    for (char const* text : texts) {
        // The same entry is overwritten in each round. The fallback "default" matters for the
        // empty text, which must come back as empty and not count as missing.
        UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("Texts"), UserSettingsS("t"),
                                          UserSettingsS(text));
        EXPECT_EQ(ReadText("Texts", "t", "default"), UserSettingsS(text)) << text;
    }
}

TEST(UserSettingsTest, SectionAndEntryNamesAreKeptWhole)
{
    ScratchHome home;
    // Joined with a slash, the names of the first two writes would give a/b/c\d and a/b/c, so
    // separators inside names must be escaped to keep section and entry distinct. %2F looks like
    // such an escape but has to come back literally, and General is a group name with a special
    // role in the INI files of QSettings.
    UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("a/b"), UserSettingsS("c\\d"), 1);
    UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("a"), UserSettingsS("b/c"), 2);
    UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("General"), UserSettingsS("%2F"), 3);
    EXPECT_EQ(ReadInt("a/b", "c\\d", 0), 1);
    EXPECT_EQ(ReadInt("a", "b/c", 0), 2);
    EXPECT_EQ(ReadInt("General", "%2F", 0), 3);
    // Had the slash split a name, something could turn up under section a, entry b.
    EXPECT_EQ(ReadInt("a", "b", 0), 0);
}

TEST(UserSettingsTest, WritingAnEntryKeepsTheOtherEntries)
{
    ScratchHome home;
    // An integer and a text in one section: the second write must add to the section and not
    // replace it.
    UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("Export"), UserSettingsS("Width"), 640);
    UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("Export"), UserSettingsS("Name"),
                                      UserSettingsS("clip"));
    EXPECT_EQ(ReadInt("Export", "Width", 0), 640);
    EXPECT_EQ(ReadText("Export", "Name", ""), UserSettingsS("clip"));
}

TEST(UserSettingsTest, EmptyEntrySitsUnderTheSectionNameUntilAnEntryReplacesIt)
{
    ScratchHome home;
    // A section holds either a value of its own or entries, not both. Writing 9 with an empty
    // entry name removes Old.
    UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("Layout"), UserSettingsS("Old"), 1);
    UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("Layout"), UserSettingsS(""), 9);
    EXPECT_EQ(ReadInt("Layout", "", 0), 9);
    EXPECT_EQ(ReadInt("Layout", "Old", -1), -1) << "the section's own value replaced its entries";

    // The reverse step: writing New removes the section's own 9, and Old, which was lost before,
    // does not return.
    UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("Layout"), UserSettingsS("New"), 2);
    EXPECT_EQ(ReadInt("Layout", "", -1), -1);
    EXPECT_EQ(ReadInt("Layout", "New", 0), 2);
    EXPECT_EQ(ReadInt("Layout", "Old", -1), -1);
}

TEST(UserSettingsTest, BinaryValuesAreUpperCaseHexText)
{
    ScratchHome home;
    // The length is given because the first byte is zero. Without it the constructor would stop
    // there and make an empty string.
    std::string const bytes("\x00\xAB\xFF", 3);
    EXPECT_EQ(UserSettings::ToHex(bytes), UserSettingsS("00ABFF"));
    EXPECT_EQ(UserSettings::FromHex(UserSettingsS("00abff")), bytes);
    EXPECT_EQ(UserSettings::FromHex(UserSettingsS("00ABFF1")), bytes) << "a single last digit is ignored";

    UserSettings::PL_WriteUserBinarySetting(kUser, kHeader, UserSettingsS("Bin"), UserSettingsS("b"), bytes);
    // Binary data has no kind of its own in the store. It is kept as text, so an ordinary text
    // read shows the digits.
    EXPECT_EQ(ReadText("Bin", "b", ""), UserSettingsS("00ABFF"));
    EXPECT_EQ(UserSettings::PL_ReadUserBinarySetting(kUser, kHeader, UserSettingsS("Bin"), UserSettingsS("b"), "x"),
              bytes);
    EXPECT_EQ(UserSettings::PL_ReadUserBinarySetting(kUser, kHeader, UserSettingsS("Bin"), UserSettingsS("none"), "x"),
              "x");

    // The text ABC gives the single byte AB. The unpaired C is dropped and does not make the whole
    // value unreadable.
    UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("Bin"), UserSettingsS("odd"), UserSettingsS("ABC"));
    EXPECT_EQ(UserSettings::PL_ReadUserBinarySetting(kUser, kHeader, UserSettingsS("Bin"), UserSettingsS("odd"), ""),
              "\xAB");

    // A text that is not hexadecimal is no bytes: the default, not digits made of other characters.
    for (char const* text : {"plain words", "0G", "12 4",
                             "\xC3\x84"
                             "B",
                             "-1", "0x1F"}) {
        // The list covers a sign, an 0x prefix and an inner space, which common number parsers
        // accept or stop at. In the split literal, the B stands apart because it is a hex digit
        // and would otherwise become part of the \x84 escape.
        UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("Bin"), UserSettingsS("text"),
                                          UserSettingsS(text));
        EXPECT_EQ(UserSettings::PL_ReadUserBinarySetting(kUser, kHeader, UserSettingsS("Bin"), UserSettingsS("text"),
                                                         "default"),
                  "default")
            << text;
    }
}

TEST(UserSettingsTest, PathSettings)
{
    ScratchHome home;
    // The file is really created, since a path is only stored for something that exists.
    PL_FileSpec const file = home.MakeFile("docs/recent.qdp");
    PL_FileSpec const fallback("/fallback");
    UserSettings::PL_WriteUserPathSetting(kUser, kHeader, UserSettingsS("Recent"), UserSettingsS("1"), file);
    EXPECT_EQ(
        UserSettings::PL_ReadUserPathSetting(kUser, kHeader, UserSettingsS("Recent"), UserSettingsS("1"), fallback),
        file);

    // The call returns true although nothing is stored, so the result does not tell a caller
    // whether the path was kept.
    EXPECT_TRUE(UserSettings::PL_WriteUserPathSetting(kUser, kHeader, UserSettingsS("Recent"), UserSettingsS("2"),
                                                      home.At("missing")));
    EXPECT_EQ(
        UserSettings::PL_ReadUserPathSetting(kUser, kHeader, UserSettingsS("Recent"), UserSettingsS("2"), fallback),
        fallback)
        << "a missing file stores nothing";

    // The entry is still there but its file is gone, so the fallback is not used. Callers have to
    // check IsValid on the result even when they pass a good default.
    ASSERT_EQ(file.Delete(), 0);
    PL_FileSpec const gone =
        UserSettings::PL_ReadUserPathSetting(kUser, kHeader, UserSettingsS("Recent"), UserSettingsS("1"), fallback);
    EXPECT_FALSE(gone.IsValid()) << "a file deleted after writing reads as empty, not as the default";
}

TEST(UserSettingsTest, DeleteEntrySectionOrEverything)
{
    ScratchHome home;
    // B repeats the entry name x to show that deleting it in A stays within A. C has a value of
    // its own and no entries.
    UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("A"), UserSettingsS("x"), 1);
    UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("A"), UserSettingsS("y"), 2);
    UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("B"), UserSettingsS("x"), 3);
    UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("C"), UserSettingsS(""), 4);

    EXPECT_TRUE(UserSettings::PL_DeleteUserSetting(kUser, kHeader, UserSettingsS("A"), UserSettingsS("x")));
    EXPECT_EQ(ReadInt("A", "x", 0), 0);
    EXPECT_EQ(ReadInt("A", "y", 0), 2);
    // Deleting an entry that does not exist still counts as success, and C keeps its 4.
    EXPECT_TRUE(UserSettings::PL_DeleteUserSetting(kUser, kHeader, UserSettingsS("C"), UserSettingsS("x")));
    EXPECT_EQ(ReadInt("C", "", 0), 4) << "a section value of its own has no entries to delete";

    // An empty entry name deletes the whole section. A section that does not exist, as in the last
    // call of this group, is no failure either.
    EXPECT_TRUE(UserSettings::PL_DeleteUserSetting(kUser, kHeader, UserSettingsS("A"), UserSettingsS("")));
    EXPECT_EQ(ReadInt("A", "y", 0), 0);
    EXPECT_EQ(ReadInt("B", "x", 0), 3);
    EXPECT_TRUE(UserSettings::PL_DeleteUserSetting(kUser, kHeader, UserSettingsS("Absent"), UserSettingsS("")));

    // With section and entry both empty everything goes. The call names the machine scope, yet the
    // values checked next are those of the user, so the scope does not limit a full deletion.
    EXPECT_TRUE(UserSettings::PL_DeleteUserSetting(kMachine, kHeader, UserSettingsS(""), UserSettingsS("")));
    EXPECT_EQ(ReadInt("B", "x", 0), 0);
    EXPECT_EQ(ReadInt("C", "", 0), 0);
}

TEST(UserSettingsTest, MachineScopeIsAFileOfItsOwn)
{
    ScratchHome home;
    // Both scopes use the same section and entry with different values. If they shared a file, the
    // second write would turn the 3 into a 4.
    UserSettings::PL_WriteUserSetting(kMachine, kHeader, UserSettingsS("Site"), UserSettingsS("Licence"), 3);
    UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("Site"), UserSettingsS("Licence"), 4);
    EXPECT_EQ(ReadInt("Site", "Licence", 0, kMachine), 3);
    EXPECT_EQ(ReadInt("Site", "Licence", 0, kUser), 4);
    EXPECT_TRUE(UserSettings::GetSettingsFile(kMachine).startsWith(home.At("etc-xdg").GetFilePath().ToQString()));
}

TEST(UserSettingsTest, ABatchWritesOnceWhenItFinishesAndReadsItsOwnWrites)
{
    ScratchHome home;
    QString const file = UserSettings::GetSettingsFile(kUser);
    {
        // While this object is active, writes are collected in memory. It lives to the end of the
        // block, past the explicit Finish.
        UserSettings::Batch batch;
        UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("View"), UserSettingsS("Zoom"), 4);
        {
            UserSettings::Batch inner; // joins the outer batch
            UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("View"), UserSettingsS("Grid"), 1);
        }
        // The inner batch has been destroyed by now. Its end must not write, since the outer one
        // is still open.
        EXPECT_FALSE(QFile::exists(file)) << "nothing written before the batch finishes";
        // Reads see the collected value 4 although the file does not exist yet.
        EXPECT_EQ(ReadInt("View", "Zoom", 0), 4);
        EXPECT_TRUE(batch.Finish());
        EXPECT_TRUE(QFile::exists(file));
        // The finished batch is still in scope here but no longer holds writes back.
        UserSettings::PL_WriteUserSetting(kUser, kHeader, UserSettingsS("View"), UserSettingsS("Zoom"),
                                          5); // after Finish: at once
    }
    // Opened after the batch is destroyed: its destructor must not put the collected 4 back over
    // the 5. The Grid entry shows that the write made under the inner batch was kept.
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    QByteArray const text = stored.readAll();
    EXPECT_TRUE(text.contains("Zoom=int:5"));
    EXPECT_TRUE(text.contains("Grid=int:1"));
}
