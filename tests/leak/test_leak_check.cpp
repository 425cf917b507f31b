// The leak check at exit still catches a leak of ours on the Escape path, and passes the same path without one.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ProbeRun {
    int status = -1;    // as waitpid gives it
    std::string report; // standard output and error together
};

// Runs the probe in a child process with the sanitizer settings this run was given.
static ProbeRun runProbe(const char *argument)
{
    ProbeRun run;
    std::string command = std::string(LEAK_PROBE) + " " + argument + " 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.report.append(buffer, n);
    run.status = pclose(pipe);
    return run;
}

TEST(LeakCheck, ALeakOfOursFailsTheRunAndIsNamed)
{
    ProbeRun run = runProbe("leak");
    EXPECT_FALSE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.report;
    EXPECT_NE(run.report.find("LeakSanitizer: detected memory leaks"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("4321 byte(s)"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("loseBlock"), std::string::npos) << run.report;
}

TEST(LeakCheck, TheSamePathWithoutTheLeakEndsWithStatusZero)
{
    ProbeRun run = runProbe("none");
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.report;
    EXPECT_EQ(run.report.find("LeakSanitizer"), std::string::npos) << run.report;
}
