// Travaso on an installation as an Italian office names it: Velmo's folder
// and the user's home named with accented letters, blanks, "&" and "€", the
// folder also with a literal "$HOME" and "$(" in its name, under the plain C
// locale. The settings are found and taken literally, the archive is read,
// and nothing but the program's own lines is printed.
#include "GeneratedArchive.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef TRAVASO_PROGRAM

namespace {

// Runs Travaso with exactly these environment variables; the exit code,
// -1 when it did not end normally. Its error stream goes to `errPath`.
int RunTravaso(const std::vector<std::string> &args, const std::vector<std::string> &env, const std::string &errPath) {
    std::vector<std::string> all = {TRAVASO_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv, envp;
    for (auto &a : all) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    for (auto &e : env) envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(Folders, SettingsUnderAnAccentedHomeNameAFolderTakenLiterally) {
    testsupport::TempDir dir;
    const std::filesystem::path home = dir.File("Casa di Società & C. €");
    const std::filesystem::path velmo = dir.File("Velmo $HOME $(ufficio) & Contabilità €");
    std::filesystem::create_directories(home / ".config");
    std::filesystem::create_directories(velmo);
    testsupport::GenerateArchive(velmo.string(), testsupport::SmallArchiveOptions());
    std::ofstream(home / ".config" / "Velmo.conf") << "[Installazione]\nCartella=" << velmo.string() << "\n";

    const std::string out = dir.File("Esportazione è & €.txt");
    const std::string err = dir.File("err.txt");
    const std::vector<std::string> env = {"HOME=" + home.string(), "LANG=C", "LC_ALL=C",
                                          "PATH=/usr/bin:/bin"};
    EXPECT_EQ(RunTravaso({"--batch", "--reparto", "sì", out}, env, err), 0) << testsupport::ReadBytes(err);
    EXPECT_TRUE(testsupport::Exists(out));
    // No warning of the toolkit, no line of the archive library.
    EXPECT_EQ(testsupport::ReadBytes(err), "");
}

} // namespace

#endif
