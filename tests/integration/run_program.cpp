/*
 * Starts the child directly with posix_spawn, giving it a merged environment, then blocks until it
 * ends and turns its wait status into one int.
 */
#include "tests/integration/run_program.hpp"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace integration {

int runProgram(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
  if (args.empty()) return -1;
  std::vector<std::string> argStore = args;
  std::vector<char*> argv;
  for (auto& arg : argStore) argv.push_back(arg.data());
  argv.push_back(nullptr);

  std::vector<std::string> envStore;
  const auto replaced = [&](const std::string& entry) {
    for (const std::string& given : environment) {
      // The name keeps its '=', so a given "PATH=/x" replaces PATH but leaves PATHEXT alone.
      const auto name = given.substr(0, given.find('=') + 1);
      if (entry.rfind(name, 0) == 0) return true;
    }
    return false;
  };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!replaced(*entry)) envStore.emplace_back(*entry);
  }
  envStore.insert(envStore.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  // Pointers are taken only once envStore is complete, since growing it could leave them dangling.
  for (auto& entry : envStore) envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_t child = 0;
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  // A child killed by a signal has no exit status.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace integration
