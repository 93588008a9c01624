#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

enum class Reply { Show, Help, Version };

struct Case {
    const char* name;
    std::vector<const char*> arguments;  // after the program's name
    Reply expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case Cases[] = {
    {"no arguments", {}, Reply::Show},
    {"unknown options", {"-h", "-v", "--helpme", "--version=2", "-help"}, Reply::Show},
    {"a file name", {"/etc/passwd"}, Reply::Show},
    {"an empty argument", {""}, Reply::Show},
    {"help", {"--help"}, Reply::Help},
    {"version", {"--version"}, Reply::Version},
    {"help after unknown ones", {"-x", "junk", "--help"}, Reply::Help},
    {"help first of both", {"--help", "--version"}, Reply::Help},
    {"version first of both", {"--version", "--help"}, Reply::Version},
    {"both after the end of options", {"--", "--help", "--version"}, Reply::Show},
};

class CommandLine : public ::testing::TestWithParam<Case> {};

Reply replyKind(const std::optional<std::string>& reply) {
    if (!reply) {
        return Reply::Show;
    }
    return reply->starts_with("Usage:") ? Reply::Help : Reply::Version;
}

TEST_P(CommandLine, AnswersOnlyHelpAndVersion) {
    const Case& c = GetParam();
    std::vector<const char*> argv{"onlyagame"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const auto reply = app::commandLineReply(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(replyKind(reply), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLine, ::testing::ValuesIn(Cases));

std::string answerTo(const char* option) {
    const char* argv[] = {"onlyagame", option};
    return app::commandLineReply(2, argv).value_or("");
}

// The project's version, the one place it is kept, and nothing else on the line.
TEST(CommandLineAnswers, VersionNamesTheProgramAndTheProjectsVersionOnItsFirstLine) {
    const std::string answer = answerTo("--version");
    EXPECT_EQ(answer.substr(0, answer.find('\n') + 1), "onlyagame " PROJECT_VERSION "\n") << answer;
}

// One line says what the running kernel lets the program lock, so that a
// person can see how much of the promise the kernel holds it to.
TEST(CommandLineAnswers, VersionSaysWhatTheKernelLetsItLockOnOneLine) {
    const std::string answer = answerTo("--version");
    const auto line = answer.find("\nKernel lock: ");
    ASSERT_NE(line, std::string::npos) << answer;
    EXPECT_EQ(answer.find('\n', line + 1), answer.size() - 1) << answer;
}

// A person who asks before running it learns that it is harmless, how long it
// takes and how it ends.
TEST(CommandLineAnswers, HelpSaysWhatTheShowDoesNotDoAndHowItEnds) {
    const std::string answer = answerTo("--help");
    for (const char* promise : {"deletes, writes and sends nothing", "half a minute", "key"}) {
        EXPECT_NE(answer.find(promise), std::string::npos) << promise;
    }
}

TEST(CommandLineAnswers, EveryAnswerEndsItsLastLine) {
    for (const char* option : {"--help", "--version"}) {
        const std::string answer = answerTo(option);
        ASSERT_FALSE(answer.empty()) << option;
        EXPECT_EQ(answer.back(), '\n') << option;
    }
}

}  // namespace
