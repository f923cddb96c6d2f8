#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/posix_process.h"

namespace {

using namespace tavo::platform;

TEST(PosixLauncher, RunsProgramsWithoutAShellAndReportsFailure)
{
    PosixLauncher launcher;
    struct Case {
        std::vector<std::string> argv;
        int status;
    };
    const Case cases[] = {
        { { "true" }, 0 },
        { { "false" }, 1 },
        { { "sh", "-c", "exit 7" }, 7 },
        // Arguments reach the program as they are: no shell splits or expands them.
        { { "test", "a b;*", "=", "a b;*" }, 0 },
        { { "tavo-no-such-program" }, -1 },
        { {}, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv.empty() ? "(empty)" : c.argv[0]);
        EXPECT_EQ(launcher.run(c.argv), c.status);
    }
    launcher.replace({ "tavo-no-such-program" }); // returns on failure
}

TEST(PosixProcess, BreakSignalsAreCollectedOnceAndNotPassedToChildren)
{
    PosixProcess process;
    EXPECT_FALSE(process.break_requested());
    // Blocked: each stays pending until asked for, then counts once.
    for (const int sig : { SIGINT, SIGTERM, SIGHUP, SIGQUIT }) {
        SCOPED_TRACE(strsignal(sig));
        std::raise(sig);
        EXPECT_TRUE(process.break_requested());
        EXPECT_FALSE(process.break_requested());
    }

    // A child gets the default signal handling back: it dies of its own
    // SIGTERM instead of carrying on.
    PosixLauncher launcher;
    EXPECT_EQ(launcher.run({ "sh", "-c", "kill -TERM $$; exit 0" }), -1);

    process.request_break();
    EXPECT_TRUE(process.break_requested());
    EXPECT_FALSE(process.program_file().empty());
}

// After its clean-up the program dies of the signal that asked, so that
// the shell sees it, and leaves no core file behind for SIGQUIT.
TEST(PosixProcessDeathTest, EndsByTheSignalThatAsked)
{
    for (const int sig : { SIGINT, SIGTERM, SIGHUP, SIGQUIT }) {
        SCOPED_TRACE(strsignal(sig));
        EXPECT_EXIT(
            {
                PosixProcess process;
                std::raise(sig);
                if (process.break_requested())
                    process.end_after_break();
                std::_Exit(0);
            },
            ::testing::KilledBySignal(sig), "");
    }
}

} // namespace
