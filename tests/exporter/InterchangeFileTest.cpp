// The interchange file appears complete or not at all.
#include "exporter/InterchangeFile.h"
#include "TestSupport.h"
#include "exporter/ExportError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::TempDir;
using travaso::InterchangeFile;

// Lines go to a temporary file first, so the final name must be absent after three writes and
// present only after Commit. The byte comparison then covers the details: spaces around a value
// survive, and an empty line becomes a bare CR LF.
TEST(InterchangeFile, LinesEndWithCrLfAndAppearOnlyAtCommit) {
    TempDir dir;
    const std::string path = dir.File("out.txt");
    {
        InterchangeFile file(path);
        file.WriteLine(" 3 ");
        file.WriteLine("");
        // The single byte E9 is not valid UTF-8 on its own; the expected bytes below show that
        // WriteLine passes it through unconverted.
        file.WriteLine("perch\xE9");
        EXPECT_FALSE(testsupport::Exists(path));
        // The temporary file has to share the target's folder, because a rename works only within
        // one file system.
        EXPECT_EQ(std::filesystem::path(file.TemporaryPath()).parent_path(), std::filesystem::path(dir.Path()));
        file.Commit();
    }
    EXPECT_EQ(testsupport::ReadBytes(path), std::string(" 3 \r\n\r\nperch\xE9\r\n"));
    EXPECT_EQ(testsupport::EntryCount(dir.Path()), 1u);
}

// Held lines come after the line given on release; the second hold starts
// empty, also after a first one large enough to have been written out.
TEST(InterchangeFile, HeldLinesFollowTheLineGivenOnRelease) {
    TempDir dir;
    const std::string path = dir.File("out.txt");
    // 3 << 20 is 3,145,728 bytes, enough to push the held lines out of memory and onto disk.
    const std::string big(3 << 20, 'x');
    {
        InterchangeFile file(path);
        file.WriteLine("Uno");
        file.HoldLines();
        file.WriteLine(big);
        file.WriteLine("a");
        // The single entry is the temporary file of out.txt itself.
        EXPECT_EQ(testsupport::EntryCount(dir.Path()), 1u) << "the held lines' file has no name";
        file.ReleaseLines(" 2 ");
        file.WriteLine("Due");
        file.HoldLines();
        file.WriteLine("b");
        // The refused calls must leave the current hold untouched: the release after them still
        // writes " 1 " and then "b".
        EXPECT_THROW(file.HoldLines(), std::logic_error);
        EXPECT_THROW(file.Commit(), std::logic_error) << "held lines would be lost";
        file.ReleaseLines(" 1 ");
        // A hold with nothing in it is legal, and its release writes just the line given, here " 0
        // ".
        file.HoldLines();
        file.ReleaseLines(" 0 ");
        file.Commit();
    }
    EXPECT_EQ(testsupport::ReadBytes(path), "Uno\r\n 2 \r\n" + big + "\r\na\r\nDue\r\n 1 \r\nb\r\n 0 \r\n");
    EXPECT_EQ(testsupport::EntryCount(dir.Path()), 1u);
}

TEST(InterchangeFile, AbandonedFileLeavesNothingAndRemovesAnOldOne) {
    TempDir dir;
    const std::string path = dir.File("out.txt");
    // The stream is a temporary object, closed at the end of this statement, so the old content is
    // on disk before InterchangeFile opens the path.
    std::ofstream(path) << "old file";
    {
        InterchangeFile file(path);
        file.WriteLine(std::string(3 << 20, 'x')); // past the buffer: really written
        // The old file is already gone while the new one is being written, so a run that stops
        // halfway can't leave stale data under the final name.
        EXPECT_FALSE(testsupport::Exists(path));
    }
    EXPECT_FALSE(testsupport::Exists(path));
    EXPECT_EQ(testsupport::EntryCount(dir.Path()), 0u);
}

TEST(InterchangeFile, FolderThatCannotTakeTheFileIsAnError) {
    TempDir dir;
    std::ofstream(dir.File("plain")) << "a file, not a folder";
    // The first path fails because a folder is missing, the second because a plain file stands
    // where a folder should be; both must give the same error number.
    const std::pair<std::string, long> cases[] = {
        {dir.File("missing/out.txt"), travaso::kErrPathNotFound},
        {dir.File("plain/out.txt"), travaso::kErrPathNotFound},
    };
    for (const auto &[path, number] : cases) {
        try {
            InterchangeFile file(path);
            ADD_FAILURE() << "created " << path;
        } catch (const travaso::ExportError &e) {
            EXPECT_EQ(e.Number(), number) << path;
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    // Root ignores permission bits, so this part would fail when run as root. Mode 0500 lets the
    // folder be listed but not written; 0700 is restored afterwards so that the folder can be
    // emptied and removed.
    if (::geteuid() != 0) {
        ::chmod(dir.Path().c_str(), 0500);
        try {
            InterchangeFile file(dir.File("out.txt"));
            ADD_FAILURE() << "created a file in a read-only folder";
        } catch (const travaso::ExportError &e) {
            EXPECT_EQ(e.Number(), travaso::kErrFileAccess);
        }
        ::chmod(dir.Path().c_str(), 0700);
    }
    EXPECT_EQ(testsupport::EntryCount(dir.Path()), 1u);
}

TEST(InterchangeFile, FailedCommitIsAnErrorAndLeavesNoFile) {
    TempDir dir;
    const std::string path = dir.File("out.txt");
    {
        InterchangeFile file(path);
        file.WriteLine("abc");
        // Something else took the name meanwhile: the rename fails.
        std::filesystem::create_directory(path);
        // A file can't be renamed onto a directory, so Commit fails at its last step, after the
        // lines have been accepted.
        EXPECT_THROW(file.Commit(), travaso::ExportError);
    }
    // The directory that took the name must survive the cleanup; it is the one entry counted next.
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(testsupport::EntryCount(dir.Path()), 1u) << "the temporary file is gone";
}

} // namespace
