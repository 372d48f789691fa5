// The exporter ends with the program that started it and leaves no file.
#include "exporter/Platform.h"
#include "TestSupport.h"
#include "exporter/InterchangeFile.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(Platform, EndsWithItsParentMidFileAndLeavesNoFile) {
    testsupport::TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t parent = ::fork();
    ASSERT_GE(parent, 0);
    if (parent == 0) {
        // The importer's place: starts the exporter, waits until it is
        // writing, then ends without waiting for it.
        if (::fork() == 0) {
            try {
                travaso::EndWithParent();
                travaso::InterchangeFile file(dir.File("out.txt"));
                file.WriteLine("a line");
                if (::write(ready[1], "w", 1) != 1) ::_exit(1);
                ::alarm(30); // ends it anyway when the test fails
                for (;;) ::pause();
            } catch (...) {
                ::_exit(1);
            }
        }
        char c;
        ::_exit(::read(ready[0], &c, 1) == 1 ? 0 : 1);
    }
    ::close(ready[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(parent, &status, 0), parent);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the exporter never started writing";
    // The exporter holds the pipe's writing end until it ends.
    pollfd gone{ready[0], POLLIN, 0};
    char c;
    bool ended = false;
    for (int i = 0; i < 20 && !ended; ++i) ended = ::poll(&gone, 1, 1000) == 1 && ::read(ready[0], &c, 1) == 0;
    ::close(ready[0]);
    EXPECT_TRUE(ended) << "the exporter outlived its parent";
    EXPECT_EQ(testsupport::EntryCount(dir.Path()), 0u) << "a file was left";
}

} // namespace
