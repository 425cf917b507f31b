// Captured standard output, for tests with or without a GL context.
#pragma once

#include <functional>
#include <string>

std::string captureStdout(const std::function<void()> &action); // what action printed with printf
