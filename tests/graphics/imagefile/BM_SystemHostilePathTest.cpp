// A picture file by path that is no picture file: each loads as null at once, without blocking and without being read
// into memory without end.
#include "foundation/files/PL_FileSpec.h"
#include "foundation/support/HostilePaths.h"
#include "graphics/bitmap/BM_Bitmap.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgba32.h"
#include "graphics/imagefile/BM_System.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class PictureFileByPath : public testing::TestWithParam<HostileCase>
{
};

} // namespace

TEST_P(PictureFileByPath, LoadsAsNullAtOnce)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::string const path = QFile::encodeName(folder.filePath("picture.png")).toStdString();
    ASSERT_TRUE(MakeHostileItem(GetParam().kind, path));
    RunPromptly("loading a picture", [&] { EXPECT_EQ(BM_System::Load(PL_FileSpec(path.c_str()), 0), nullptr); });
}

INSTANTIATE_TEST_SUITE_P(Kinds, PictureFileByPath, testing::ValuesIn(kHostileCases), HostileCaseName);

// A file larger than any picture the image library decodes (256 MiB) is refused before it is read, even when it
// begins with a good picture. The file is made sparse: it costs no disk.
TEST(PictureFileSize, FileBeyondTheLimitIsNotRead)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::string const path = QFile::encodeName(folder.filePath("padded.bmp")).toStdString();
    BM_PixelMap<BM_PixelRgba32> picture(4, 4);
    ASSERT_TRUE(BM_System::Save(PL_FileSpec(path.c_str()), picture, "bmp", 0));
    ASSERT_NE(BM_System::Load(PL_FileSpec(path.c_str()), 0), nullptr) << "the picture itself loads";
    ASSERT_EQ(truncate(path.c_str(), (off_t(256) << 20) + 1), 0);
    RunPromptly("loading a huge file", [&] { EXPECT_EQ(BM_System::Load(PL_FileSpec(path.c_str()), 0), nullptr); });
}
