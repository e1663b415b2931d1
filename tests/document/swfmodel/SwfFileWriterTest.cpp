// Writing the SWF file: compression only where it pays, and a target that is either the new file complete or the
// old one untouched, whatever step fails.
#include "SwfTestSupport.h"

#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaRead.h"
#include "foundation/database/FaultyFileSystem.h"
#include "foundation/files/PL_FileSpec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <random>

using Bytes = SwfTest::Bytes;

namespace {

// A file that cannot be opened gives the same empty result as an empty one. The tests compare with
// bytes that are not empty, so a missing file still fails them.
Bytes ReadBytes(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray const bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

PL_FileSpec SpecOf(QString const& path)
{
    return PL_FileSpec(path.toUtf8().constData());
}

// A writer holding the bytes of a movie of the version.
void FillMovie(flaDump& writer, Bytes const& body, std::uint8_t version)
{
    // 11000 twips are 550 pixels, the width the writers in these tests are made with.
    Bytes const movie = SwfTest::Movie(body, 1, 11000, 8000, version);
    writer.ChunkDump(movie.data(), movie.size());
}

Bytes Noise(std::size_t count)
{
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    std::mt19937 random(3);
    Bytes bytes(count);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

} // namespace

TEST(SwfFileWriter, ACompressedFileKeepsTheLengthAndRaisesTheVersion)
{
    QTemporaryDir folder;
    flaDump writer(550);
    FillMovie(writer, Bytes(5000, 0x40), 4);
    Bytes const image = writer.GetBuffer();
    // Goes in as the wish to compress and comes back as what was done.
    bool compressed = true;
    ASSERT_TRUE(writer.WriteFileOnDisk(SpecOf(folder.filePath("movie.swf")), compressed));
    EXPECT_TRUE(compressed);
    Bytes const file = ReadBytes(folder.filePath("movie.swf"));
    ASSERT_GT(file.size(), 8u);
    EXPECT_LT(file.size(), image.size());
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 3), (Bytes{'C', 'W', 'S'}));
    // Zlib-packed files exist from version 6 on, so the 4 has to be raised.
    EXPECT_EQ(file[3], 6);
    // The length field stays outside the packed part and still gives the unpacked size, not that
    // of the file on disk.
    EXPECT_EQ(Bytes(file.begin() + 4, file.begin() + 8), Bytes(image.begin() + 4, image.begin() + 8));

    auto const read = flaRead::FromFileImage(file.data(), file.size());
    // Reading unpacks the body and restores the plain signature, so the version byte is the one
    // difference left.
    Bytes expected = image;
    expected[3] = 6;
    EXPECT_EQ(Bytes(read->GetData(), read->GetData() + read->GetTotalLength()), expected);
}

TEST(SwfFileWriter, WhatCompressionDoesNotShrinkIsWrittenAsItStands)
{
    struct Row
    {
        char const* name;
        Bytes image;
        bool ask;
    };
    // Version 7 already permits compression, so the version cannot be what keeps these images
    // plain.
    flaDump noise(550);
    FillMovie(noise, Noise(4000), 7);
    flaDump compressible(550);
    FillMovie(compressible, Bytes(4000, 0), 7);
    for (Row const& row :
         {Row{"random bytes", noise.GetBuffer(), true}, Row{"eight bytes", Bytes{'F', 'W', 'S', 4, 8, 0, 0, 0}, true},
          Row{"not asked", compressible.GetBuffer(), false}}) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        flaDump writer(550);
        writer.ChunkDump(row.image.data(), row.image.size());
        bool compressed = row.ask;
        ASSERT_TRUE(writer.WriteFileOnDisk(SpecOf(folder.filePath("movie.swf")), compressed));
        EXPECT_FALSE(compressed);
        EXPECT_EQ(ReadBytes(folder.filePath("movie.swf")), row.image);
    }
}

TEST(SwfFileWriter, AFailedStepKeepsTheOldFileAndLeavesNoTemporary)
{
    struct Row
    {
        char const* name;
        FaultyFileSystem::Kind kind;
        int error;
    };
    for (Row const& row :
         {Row{"create", FaultyFileSystem::kCreate, EACCES}, Row{"full disk", FaultyFileSystem::kWrite, ENOSPC},
          Row{"sync", FaultyFileSystem::kSync, EIO}, Row{"close", FaultyFileSystem::kClose, EIO},
          Row{"rename", FaultyFileSystem::kRename, EXDEV}}) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        QString const target = folder.filePath("movie.swf");
        Bytes const old{'o', 'l', 'd'};
        // Written before the guard puts the faulty file system in place, so the injected failure
        // hits the writer and not this preparation.
        ASSERT_TRUE(SwfTest::WriteFile(target, old));

        FaultyFileSystem fileSystem;
        // The first call of this kind fails with the row's error.
        fileSystem.FailCall(row.kind, 1, row.error);
        // Declared after fileSystem and so destroyed before it, which means the replacement ends
        // while its object still exists.
        FileSystemGuard guard(&fileSystem);
        flaDump writer(550);
        // Noise does not shrink, so the write step has the full 200000 bytes to put down.
        FillMovie(writer, Noise(200000), 6);
        bool compressed = true;
        EXPECT_FALSE(writer.WriteFileOnDisk(SpecOf(target), compressed));
        EXPECT_FALSE(writer.GetWriteError().empty());
        EXPECT_EQ(ReadBytes(target), old);
        // Hidden entries are listed too, so a leftover temporary with a leading dot would also be
        // noticed.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"movie.swf"});
    }
}

TEST(SwfFileWriter, ATemporaryNameNeverEmptiesAFileOfTheUser)
{
    QTemporaryDir folder;
    QString const target = folder.filePath("movie.swf");
    // Occupies a name that a temporary beside the target could take. The writer has to find
    // another one instead of opening and truncating this file.
    ASSERT_TRUE(SwfTest::WriteFile(target + ".1.part", Bytes{'k', 'e', 'e', 'p'}));
    flaDump writer(550);
    FillMovie(writer, Bytes(10, 1), 6);
    bool compressed = false;
    ASSERT_TRUE(writer.WriteFileOnDisk(SpecOf(target), compressed));
    EXPECT_EQ(ReadBytes(target + ".1.part"), (Bytes{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(ReadBytes(target), writer.GetBuffer());
}

TEST(SwfFileWriter, AFolderThatDoesNotExistIsAFailure)
{
    QTemporaryDir folder;
    flaDump writer(550);
    FillMovie(writer, Bytes(10, 1), 6);
    bool compressed = false;
    // The missing folder is not created; the write fails and leaves a message to show.
    EXPECT_FALSE(writer.WriteFileOnDisk(SpecOf(folder.filePath("missing/movie.swf")), compressed));
    EXPECT_FALSE(writer.GetWriteError().empty());
}
