// Captured standard output: what a piece of the program printed, through GoogleTest's capture.
#include "capture.h"

#include <gtest/gtest.h>

#include <cstdio>

std::string captureStdout(const std::function<void()> &action)
{
    fflush(stdout);
    testing::internal::CaptureStdout();
    action();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
