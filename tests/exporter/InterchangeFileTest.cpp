// The interchange file appears complete or not at all.
#include "TestSupport.h"
#include "exporter/ExportError.h"
#include "exporter/InterchangeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::TempDir;
using travaso::InterchangeFile;

TEST(InterchangeFile, LinesEndWithCrLfAndAppearOnlyAtCommit) {
    TempDir dir;
    const std::string path = dir.File("out.txt");
    {
        InterchangeFile file(path);
        file.WriteLine(" 3 ");
        file.WriteLine("");
        file.WriteLine("perch\xE9");
        EXPECT_FALSE(testsupport::Exists(path));
        EXPECT_EQ(std::filesystem::path(file.TemporaryPath()).parent_path(), std::filesystem::path(dir.Path()));
        file.Commit();
    }
    EXPECT_EQ(testsupport::ReadBytes(path), std::string(" 3 \r\n\r\nperch\xE9\r\n"));
    EXPECT_EQ(testsupport::EntryCount(dir.Path()), 1u);
}

TEST(InterchangeFile, AbandonedFileLeavesNothingAndRemovesAnOldOne) {
    TempDir dir;
    const std::string path = dir.File("out.txt");
    std::ofstream(path) << "old file";
    {
        InterchangeFile file(path);
        file.WriteLine(std::string(3 << 20, 'x')); // past the buffer: really written
        EXPECT_FALSE(testsupport::Exists(path));
    }
    EXPECT_FALSE(testsupport::Exists(path));
    EXPECT_EQ(testsupport::EntryCount(dir.Path()), 0u);
}

TEST(InterchangeFile, UnwritableFolderIsAnError) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    TempDir dir;
    ::chmod(dir.Path().c_str(), 0500);
    try {
        InterchangeFile file(dir.File("out.txt"));
        FAIL() << "created a file in a read-only folder";
    } catch (const travaso::ExportError &e) {
        EXPECT_EQ(e.Number(), travaso::kErrFileAccess);
        EXPECT_NE(std::string(e.what()).find("out.txt"), std::string::npos);
    }
    EXPECT_THROW(InterchangeFile(dir.File("missing/out.txt")), travaso::ExportError);
}

TEST(InterchangeFile, FailedCommitIsAnErrorAndLeavesNoFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root renames in any folder";
    TempDir dir;
    const std::string path = dir.File("out.txt");
    {
        InterchangeFile file(path);
        file.WriteLine("abc");
        ::chmod(dir.Path().c_str(), 0500);
        EXPECT_THROW(file.Commit(), travaso::ExportError);
        ::chmod(dir.Path().c_str(), 0700);
    }
    EXPECT_FALSE(testsupport::Exists(path));
    EXPECT_EQ(testsupport::EntryCount(dir.Path()), 0u);
}

} // namespace
