#pragma once

#include <string>
#include <vector>

namespace integration {

// Runs a program (args[0], a path) without a shell, with this process's
// environment plus `environment` (NAME=VALUE entries, replacing those
// names), and waits for it. Its exit status; -1 when it could not run or
// did not exit by itself.
int runProgram(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});

}  // namespace integration
