/*
 * Makes a uniquely named folder on construction and deletes its whole tree on destruction.
 */
#include "tests/support/temp_folder.hpp"

#include <cstdlib>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace testing_support {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
  // mkdtemp writes the final name into pattern itself, so the path is taken afterwards.
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports filesystem errors without throwing from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testing_support
