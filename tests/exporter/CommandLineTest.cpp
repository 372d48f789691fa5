// The output path from the command line, and the options of both forms.
#include "exporter/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using travaso::OutputPathFromArguments;
using travaso::ReadCommandLine;

// Brackets mark where one argument ends and the next begins, so a failure message tells {"a b"},
// shown as [a b], from {"a", "b"}, shown as [a][b]. An empty list gives an empty string.
std::string Shown(const std::vector<std::string> &args) {
    std::string shown;
    for (const auto &a : args) shown += "[" + a + "]";
    return shown;
}

TEST(CommandLine, OutputPathRule) {
    struct Case {
        std::vector<std::string> args;
        std::string path;
    };
    // The words are joined with one blank, and a pair of quotes around the result is then dropped:
    // "\"/tmp/con" and "spazi/NV1.tmp\"" become /tmp/con spazi/NV1.tmp. A quote at one end of a
    // path stays part of it, and so does a leading blank. Where no path is left, as with blanks, a
    // lone quote or an empty quoted pair, the default name is used.
    const Case cases[] = {
        {{}, "ProvaExport.txt"},
        {{""}, "ProvaExport.txt"},
        {{"   "}, "ProvaExport.txt"},
        {{"\"/tmp/NVab12.tmp\""}, "/tmp/NVab12.tmp"},
        {{"/tmp/NVab12.tmp"}, "/tmp/NVab12.tmp"},
        {{"\"/tmp/con spazi/NV1.tmp\""}, "/tmp/con spazi/NV1.tmp"},
        {{"\"/tmp/con", "spazi/NV1.tmp\""}, "/tmp/con spazi/NV1.tmp"},
        {{"\"/tmp/half.txt"}, "\"/tmp/half.txt"},
        {{"/tmp/half.txt\""}, "/tmp/half.txt\""},
        {{" /tmp/lead.txt"}, " /tmp/lead.txt"},
        {{"\""}, "ProvaExport.txt"},
        {{"\"\""}, "ProvaExport.txt"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(OutputPathFromArguments(c.args), c.path) << Shown(c.args);
        // The window's form of the command line gives the same path.
        const auto read = ReadCommandLine(c.args);
        // ASSERT rather than EXPECT, because read.run is dereferenced just below; read.text
        // carries the reason when the command line was refused.
        ASSERT_TRUE(read.run) << Shown(c.args) << read.text;
        EXPECT_FALSE(read.run->batch);
        EXPECT_EQ(read.run->options.outputPath, c.path) << Shown(c.args);
    }
}

TEST(CommandLine, BatchOptions) {
    struct Case {
        std::vector<std::string> args;
        std::string output;
        // Empty means that the option was not given, which must stay distinct from a given value:
        // "--reparto no" yields false, while {"out.txt", "--batch"} yields no value at all.
        std::optional<std::string> folder;
        std::optional<bool> reparto;
    };
    // Options may stand before or after the path, and a value may follow a blank or "=". The
    // answer for --reparto is read with or without the accent, and "NO" counts as "no". After "--"
    // a word is no longer an option, so "-trattino.txt" can be a path. "$HOME" arrives as plain
    // text and must come out unexpanded.
    const Case cases[] = {
        {{"--batch", "--cartella", "/srv/velmo", "--reparto", "si", "/tmp/out.txt"},
         "/tmp/out.txt",
         "/srv/velmo",
         true},
        {{"--batch", "out.txt", "--reparto", "no"}, "out.txt", std::nullopt, false},
        {{"--batch", "--reparto", "sì", "out.txt"}, "out.txt", std::nullopt, true},
        {{"--batch", "--reparto", "NO", "out.txt"}, "out.txt", std::nullopt, false},
        {{"out.txt", "--batch"}, "out.txt", std::nullopt, std::nullopt},
        {{"--batch", "--cartella=/srv/Società & € $HOME", "Uscita è.txt"},
         "Uscita è.txt",
         "/srv/Società & € $HOME",
         std::nullopt},
        {{"--batch", "--", "-trattino.txt"}, "-trattino.txt", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        const auto read = ReadCommandLine(c.args);
        ASSERT_TRUE(read.run) << Shown(c.args) << read.text;
        EXPECT_TRUE(read.run->batch);
        EXPECT_EQ(read.run->options.outputPath, c.output) << Shown(c.args);
        EXPECT_EQ(read.run->options.folder, c.folder) << Shown(c.args);
        EXPECT_EQ(read.run->options.reparto, c.reparto) << Shown(c.args);
    }
}

// The progress lines' descriptor, for the program that starts the export,
// in both forms; the window's output path is made of the words alone.
TEST(CommandLine, ProgressDescriptorInBothForms) {
    const auto batch = ReadCommandLine({"--batch", "--avanzamento-fd", "3", "out.txt"});
    ASSERT_TRUE(batch.run) << batch.text;
    EXPECT_EQ(batch.run->progressFd, 3);
    EXPECT_EQ(batch.run->options.outputPath, "out.txt");
    // The option and its value have to be taken out before the remaining words are joined:
    // "Uscita" and "è.txt" give "Uscita è.txt", with no trace of the 7.
    const auto window = ReadCommandLine({"--avanzamento-fd", "7", "Uscita", "è.txt"});
    ASSERT_TRUE(window.run) << window.text;
    EXPECT_FALSE(window.run->batch);
    EXPECT_EQ(window.run->progressFd, 7);
    EXPECT_EQ(window.run->options.outputPath, "Uscita è.txt");
    const auto without = ReadCommandLine({"--batch", "out.txt"});
    ASSERT_TRUE(without.run);
    // Without the option the field is empty rather than 0, since 0 is itself a valid descriptor
    // number.
    EXPECT_FALSE(without.run->progressFd);
}

TEST(CommandLine, WrongCommandLinesEndWithTheUsage) {
    struct Case {
        std::vector<std::string> args;
        // The beginning of the expected message; the usage text that follows it is checked
        // separately.
        const char *says;
    };
    // The two bad descriptors fail differently: "-1" is refused with the option's own message,
    // "tre" with the general one. Likewise "forse" gets a message that quotes it, while an option
    // without its value or an unknown option gets the general text. In batch form a second path is
    // an error and is not joined to the first as in the window's form.
    const Case cases[] = {
        {{"--batch"}, "Manca il file di uscita"},
        {{"--batch", ""}, "Manca il file di uscita"},
        {{"--batch", "--reparto", "forse", "out.txt"}, "--reparto vuole si (o sì) oppure no, non \"forse\""},
        {{"--batch", "out.txt", "--cartella"}, "Riga di comando non valida"},
        {{"--batch", "a.txt", "b.txt"}, "Un solo file di uscita, non anche \"b.txt\""},
        {{"--batch", "--verbose", "out.txt"}, "Riga di comando non valida"},
        {{"--reparto", "si", "out.txt"}, "--cartella e --reparto valgono con --batch"},
        {{"--cartella", "/srv/velmo"}, "--cartella e --reparto valgono con --batch"},
        {{"--batch", "--avanzamento-fd", "-1", "out.txt"}, "--avanzamento-fd vuole un descrittore di file aperto"},
        {{"--batch", "--avanzamento-fd", "tre", "out.txt"}, "Riga di comando non valida"},
    };
    for (const auto &c : cases) {
        const auto read = ReadCommandLine(c.args);
        EXPECT_FALSE(read.run) << Shown(c.args);
        EXPECT_EQ(read.exitCode, travaso::kWrongCommandLine) << Shown(c.args);
        // With 0 as its second argument rfind tries position 0 alone, so this is a "starts with"
        // test: 0 on a match, npos otherwise.
        EXPECT_EQ(read.text.rfind(c.says, 0), 0u) << Shown(c.args) << "\n" << read.text;
        EXPECT_NE(read.text.find("--cartella"), std::string::npos) << "no usage text: " << read.text;
    }
}

TEST(CommandLine, HelpPrintsTheUsageOfEveryOption) {
    const auto read = ReadCommandLine({"--help"});
    EXPECT_FALSE(read.run);
    // Help leaves run empty just as a refused command line does; the exit code is what tells the
    // two apart.
    EXPECT_EQ(read.exitCode, 0);
    for (const char *option : {"Travaso", "--batch", "--cartella", "--reparto", "FILE_DI_USCITA"})
        EXPECT_NE(read.text.find(option), std::string::npos) << option << " missing in:\n" << read.text;
}

} // namespace
