#include "foundation/files/PL_FileName.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/support/ScratchHome.h"

#include <QFile>
#include <QUrl>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A file whose name is the bytes given, made with the system call itself.
void MakeFileNamedByBytes(std::string const& path, std::string const& contents)
{
    int const descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(descriptor, 0) << path;
    ASSERT_EQ(write(descriptor, contents.data(), contents.size()), static_cast<ssize_t>(contents.size()));
    close(descriptor);
}

std::string ReadFileNamedByBytes(PL_FileSpec const& file)
{
    int descriptor = -1;
    if (file.OpenRegularFile(descriptor) != 0)
        return "<cannot open>";
    std::string contents(64, '\0');
    ssize_t const length = read(descriptor, contents.data(), contents.size());
    close(descriptor);
    contents.resize(length > 0 ? std::size_t(length) : 0);
    return contents;
}

} // namespace

TEST(PL_FileNameTest, EveryByteStringComesBackAsItWas)
{
    std::vector<std::string> const names = {
        "Film.qdp",
        "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xac",         // UTF-8: e acute, euro, a four-byte character
        "F\xe9lm",                                           // Latin-1
        "\x80\xbf lone continuations",                       // bytes that start nothing
        "cut \xe2\x82",                                      // a sequence cut short
        "overlong \xc0\xaf \xe0\x80\xaf",                    // overlong forms of "/"
        "surrogate \xed\xa0\x80 \xed\xb2\x80",               // UTF-8 of surrogates is not UTF-8
        "beyond \xf4\x90\x80\x80 \xf8\x88\x80\x80\x80 \xff", // past U+10FFFF, five-byte lead, 0xFF
    };
    for (std::string const& name : names)
        EXPECT_EQ(PL_FileName::ToBytes(PL_FileName::FromBytes(name)), name) << name;
}

TEST(PL_FileNameTest, UTF8ReadsAsItsTextAndOtherBytesAsKeptBytesShownReplaced)
{
    EXPECT_EQ(PL_FileName::FromBytes("Caf\xc3\xa9"), UT_String(u"Caf\u00e9"));
    EXPECT_FALSE(PL_FileName::HoldsKeptBytes(PL_FileName::FromBytes("Caf\xc3\xa9 \xf0\x9f\x8e\xac")));
    UT_String const latin = PL_FileName::FromBytes("F\xe9lm");
    EXPECT_EQ(latin, UT_String(u"F\xdce9lm"));
    EXPECT_TRUE(PL_FileName::HoldsKeptBytes(latin));
    EXPECT_EQ(PL_FileName::Readable(latin), UT_String(u"F\ufffdlm"));
    // Text comes back from its bytes, kept bytes included.
    for (UT_String const& text : {UT_String(u"plain"), UT_String(u"\u00e9\U0001F3AC"), UT_String(u"b\xdc80\xdcff")})
        EXPECT_EQ(PL_FileName::FromBytes(PL_FileName::ToBytes(text)), text);
}

TEST(PL_FileNameTest, AFileNamedWithBytesThatAreNotUTF8IsListedAndOpensUnderItsOwnName)
{
    ScratchHome home;
    PL_FileSpec const folder = home.MakeFolder("Films.qdpd");
    std::string const raw = folder.GetUTF8Path() + "/F\xe9lm.qdp";
    MakeFileNamedByBytes(raw, "the project");

    std::vector<PL_FileSpec> listed(folder.begin(), folder.end());
    ASSERT_EQ(listed.size(), 1u);
    PL_FileSpec const& file = listed.front();
    EXPECT_EQ(file.GetUTF8Path(), raw);
    EXPECT_TRUE(file.IsFile());
    EXPECT_TRUE(file.HasExtension(UT_String("qdp")));
    EXPECT_EQ(ReadFileNamedByBytes(file), "the project");
    EXPECT_EQ(file.GetDisplayName(), UT_String(u"F\ufffdlm.qdp"));

    // The same file reached from the system's bytes, from a file reference and from a URL.
    EXPECT_EQ(PL_FileSpec(raw.c_str()), file);
    PL_FileSpec::SavableID reference;
    ASSERT_EQ(file.GetSavableID(reference, &folder), 0);
    PL_FileSpec fromReference;
    ASSERT_EQ(fromReference.IFileSpec(reference, &folder), 0);
    EXPECT_EQ(fromReference, file);
    PL_FileSpec fromUrl;
    ASSERT_EQ(fromUrl.IFileSpec(file.GetUrl()), 0);
    EXPECT_EQ(fromUrl, file);

    // Renamed and deleted by its own name.
    ASSERT_EQ(file.Rename(UT_String("Film.qdp")), 0);
    PL_FileSpec moved = folder;
    ASSERT_EQ(moved.Add(UT_String("Film.qdp")), 0);
    EXPECT_EQ(ReadFileNamedByBytes(moved), "the project");
    MakeFileNamedByBytes(raw, "again");
    EXPECT_EQ(file.Delete(), 0);
    EXPECT_FALSE(file.IsFile());
}

TEST(PL_FileNameTest, APathAsQtShowsItLeadsBackToTheFileItStandsFor)
{
    ScratchHome home;
    PL_FileSpec const root = home.Root();
    std::string const folderBytes = root.GetUTF8Path() + "/Caf\xe9";
    ASSERT_EQ(mkdir(folderBytes.c_str(), 0700), 0);
    std::string const fileBytes = folderBytes + "/F\xe9lm \xe2\x82.qdp";
    MakeFileNamedByBytes(fileBytes, "the project");

    // What a file dialog answers: the path decoded by Qt.
    UT_String const shown(QFile::decodeName(QByteArray::fromStdString(fileBytes)));
    EXPECT_FALSE(PL_FileSpec(shown).IsFile());
    PL_FileSpec const located(PL_FileName::Locate(shown));
    EXPECT_EQ(located.GetUTF8Path(), fileBytes);
    EXPECT_EQ(ReadFileNamedByBytes(located), "the project");

    // A path that names its file as it stands, one that names nothing, and one that two files could stand for.
    UT_String const plain = root.GetFilePath() + UT_String(u"/Plain\ufffd");
    home.MakeFile("Plain\xef\xbf\xbd");
    EXPECT_EQ(PL_FileName::Locate(plain), plain);
    UT_String const missing = root.GetFilePath() + UT_String(u"/Caf\ufffd/Missing\ufffd.qdp");
    EXPECT_EQ(PL_FileName::Locate(missing), missing);
    MakeFileNamedByBytes(folderBytes + "/Twice\xe9", "");
    MakeFileNamedByBytes(folderBytes + "/Twice\xe8", "");
    UT_String const twice = root.GetFilePath() + UT_String(u"/Caf\ufffd/Twice\ufffd");
    EXPECT_EQ(PL_FileName::Locate(twice), twice);
}
