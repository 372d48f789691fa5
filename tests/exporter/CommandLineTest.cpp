// The output path from the command line, and the batch options.
#include "exporter/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using travaso::OutputPathFromArguments;

TEST(CommandLine, OutputPathRule) {
    struct Case {
        std::vector<std::string> args;
        std::string path;
    };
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
        std::string shown;
        for (const auto &a : c.args) shown += "[" + a + "]";
        EXPECT_EQ(OutputPathFromArguments(c.args), c.path) << shown;
    }
}

TEST(CommandLine, BatchOptions) {
    std::string error;
    const std::vector<std::string> full = {"--batch", "--cartella", "/srv/velmo", "--reparto", "si", "/tmp/out.txt"};
    ASSERT_TRUE(travaso::IsBatchCommandLine(full));
    auto o = travaso::ParseBatchOptions(full, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->outputPath, "/tmp/out.txt");
    EXPECT_EQ(o->folder.value_or(""), "/srv/velmo");
    EXPECT_EQ(o->reparto, std::optional<bool>(true));

    o = travaso::ParseBatchOptions({"--batch", "out.txt", "--reparto", "no"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_FALSE(o->folder);
    EXPECT_EQ(o->reparto, std::optional<bool>(false));

    o = travaso::ParseBatchOptions({"--batch", "--reparto", "sì", "out.txt"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->reparto, std::optional<bool>(true));

    o = travaso::ParseBatchOptions({"--batch", "out.txt"}, error);
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->reparto);

    const std::vector<std::vector<std::string>> wrong = {
        {"--batch"}, {"--batch", "--reparto", "forse", "out.txt"}, {"--batch", "out.txt", "--cartella"},
        {"--batch", "a.txt", "b.txt"}, {"--batch", "--verbose", "out.txt"},
    };
    for (const auto &args : wrong) {
        error.clear();
        EXPECT_FALSE(travaso::ParseBatchOptions(args, error)) << args.back();
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(travaso::IsBatchCommandLine({"\"/tmp/x\""}));
}

} // namespace
