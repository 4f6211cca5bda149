/*
 * Checks saving, loading, finding and deleting files by name within a set of directories. The
 * StorageTest cases call the free functions on a temporary folder, while the KitTest cases go
 * through the kit and show that it works in the device's own documents directory. Results are told
 * by value: a failed save is false and an unreadable table is a null JSON value. Deleting reports
 * through the printed lines, which the last test reads in order.
 */
#include "qxlibs/storage.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/qxlibs/kit_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using qx_testing::KitTest;

// Builds documents and temporary directories in a fresh folder for each test. The resources
// directory is only a path here and is never created.
struct StorageTest : ::testing::Test {
  testing_support::TempFolder root;
  // Built from root, so root has to be declared first.
  port::Directories dirs{root / "documents", root / "tmp", root / "resources"};

  StorageTest() {
    std::filesystem::create_directories(dirs.documents);
    std::filesystem::create_directories(dirs.temporary);
  }
  // Writes raw text past saveTable, so that a test can plant content saveTable would not produce.
  void write(const std::string& file, const std::string& text) const {
    std::ofstream(dirs.documents / file, std::ios::binary) << text;
  }
};

TEST_F(StorageTest, SavedTableReadsBackAndASecondSaveReplacesIt) {
  const nlohmann::json table = {{"username", "a@b.c"}, {"autologin", true}, {"n", {1, 2, 3}}};
  ASSERT_TRUE(qx::saveTable(dirs, table, "t.dat"));
  EXPECT_EQ(qx::loadTable(dirs, "t.dat"), table);

  // The second table shares no key with the first; equality below shows that the file is replaced
  // and not merged.
  ASSERT_TRUE(qx::saveTable(dirs, {{"x", 1}}, "t.dat"));
  EXPECT_EQ(qx::loadTable(dirs, "t.dat"), (nlohmann::json{{"x", 1}}));
}

TEST_F(StorageTest, WhatCannotBeReadIsNull) {
  write("broken.dat", "{\"username\": ");
  write("empty.dat", "");
  // Nested deep enough to overflow the stack wherever the table is copied.
  write("deep.dat", "{\"username\":\"ann\",\"x\":" + std::string(200000, '[') + std::string(200000, ']') + "}");
  // The empty name stands for a path that is the directory itself. The deep file is balanced JSON
  // with 200,000 nested arrays, yet it too has to come back as null.
  for (const char* file : {"missing.dat", "broken.dat", "empty.dat", "deep.dat", ""}) {
    EXPECT_TRUE(qx::loadTable(dirs, file).is_null()) << file;
  }
}

TEST_F(StorageTest, SaveFailsWhereNoFileCanBeWritten) {
  // Neither "no" nor "such" exists, and saveTable is expected to fail and not to create them.
  const port::Directories nowhere{root / "no" / "such", {}, {}};
  EXPECT_FALSE(qx::saveTable(nowhere, {{"x", 1}}, "t.dat"));
  EXPECT_FALSE(qx::saveTable(port::Directories{}, {{"x", 1}}, "t.dat"));
  // With an empty name there is only the directory to write to, so the save fails.
  EXPECT_FALSE(qx::saveTable(dirs, {{"x", 1}}, ""));
  // Text that is not UTF-8 is stored, not thrown on.
  EXPECT_TRUE(qx::saveTable(dirs, {{"x", std::string("\xff")}}, "t.dat"));
}

TEST_F(StorageTest, ExistsLooksInTheDirectoryGiven) {
  write("here.dat", "1");
  std::ofstream(dirs.temporary / "there.jpg") << "x";
  EXPECT_TRUE(qx::exists(dirs, "here.dat"));
  EXPECT_FALSE(qx::exists(dirs, "here.dat", qx::Dir::Temporary));
  EXPECT_TRUE(qx::exists(dirs, "there.jpg", qx::Dir::Temporary));
  EXPECT_FALSE(qx::exists(dirs, "missing.dat"));
  EXPECT_FALSE(qx::exists(dirs, ""));
  EXPECT_FALSE(qx::exists(port::Directories{}, "here.dat"));
  // pathOf only joins the names; neither the resources directory nor this file exists.
  EXPECT_EQ(qx::pathOf(dirs, "here.dat", qx::Dir::Resources), dirs.resources / "here.dat");
}

TEST_F(KitTest, KitStorageWorksInTheDevicesDocuments) {
  ASSERT_TRUE(kit.saveTable({{"a", 1}}, "settings.dat"));
  EXPECT_EQ(kit.pathOf("settings.dat"), h.device().directories().documents / "settings.dat");
  EXPECT_TRUE(kit.exists("settings.dat"));
  EXPECT_EQ(kit.loadTable("settings.dat"), (nlohmann::json{{"a", 1}}));
  // Reading the same file through the free function shows that both ways share one place and one
  // format.
  EXPECT_EQ(qx::loadTable(h.device().directories(), "settings.dat"), (nlohmann::json{{"a", 1}}));
}

TEST_F(KitTest, DeleteFileSaysWhatItDid) {
  ASSERT_TRUE(kit.saveTable({{"a", 1}}, "profilepic.jpg"));
  kit.deleteFile("profilepic.jpg");
  EXPECT_FALSE(kit.exists("profilepic.jpg"));
  ASSERT_EQ(printed.size(), 1U);
  EXPECT_EQ(printed[0], "File removed: profilepic.jpg");

  // Deleting a missing file is no error for the caller: it adds a second printed line that carries
  // the reason.
  kit.deleteFile("profilepic.jpg");
  ASSERT_EQ(printed.size(), 2U);
  EXPECT_EQ(printed[1], "File does not exist: profilepic.jpg (no such file)");
}

}  // namespace
