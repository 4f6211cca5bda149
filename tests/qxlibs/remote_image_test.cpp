/*
 * Checks how an image address is rewritten and how a downloaded picture ends up as an image's
 * fill. The first suite is a plain table of addresses in and out. The fixture tests script an
 * answer on the simulated HTTP service, start the load and let the harness settle, then look at
 * the request sent, the file on disk and the fill. The fill may change only after a successful
 * answer, so the order of script, load, check and settle matters.
 */
#include "qxlibs/remote_image.hpp"

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/qxlibs/kit_fixture.hpp"

namespace {

using qx_testing::KitTest;

struct UrlCase {
  const char* given;
  const char* fetched;
};

class RemoteImageUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(RemoteImageUrlTest, AlwaysFetchesOverHttps) {
  EXPECT_EQ(qx::remoteImageUrl(GetParam().given), GetParam().fetched);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, RemoteImageUrlTest,
    ::testing::Values(UrlCase{"//host/a.jpg", "https://host/a.jpg"},
                      UrlCase{"http://x", "https://x"}, UrlCase{"https://x", "https://x"},
                      UrlCase{"host/a", "https:host/a"},
                      UrlCase{"http://h/p?u=http://i", "https://h/p?u=https://i"},
                      UrlCase{"", "https:"},
                      // A local backend on this machine speaks no TLS.
                      UrlCase{"http://127.0.0.1:1337/parse/files/a/p.jpg", "http://127.0.0.1:1337/parse/files/a/p.jpg"},
                      UrlCase{"http://localhost/p.jpg", "http://localhost/p.jpg"},
                      UrlCase{"http://127.0.0.1.evil.test/p.jpg", "https://127.0.0.1.evil.test/p.jpg"},
                      UrlCase{"http://localhost.evil.test/p.jpg", "https://localhost.evil.test/p.jpg"}));

// Reads the bytes unchanged; a file that cannot be opened gives an empty string.
std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Members are initialised in the order declared, so avatar must stay above defaultFill, which
// reads the starting fill from it.
struct LoadRemoteImageTest : KitTest {
  engine::ImagePtr avatar = h.display().newImageRect("gfx/avatar_default.png", 50, 50);
  std::filesystem::path defaultFill = avatar->fill().file;
};

TEST_F(LoadRemoteImageTest, DownloadReplacesTheFileAndThenTheFill) {
  const std::filesystem::path file = h.device().directories().temporary / "pic1.jpg";
  // The temporary stream closes at the end of this statement, so the old content is on disk before
  // the download starts.
  std::ofstream(file) << "old picture";
  h.http().respond("GET", "/files/a.jpg", 200, "new picture");

  kit.LoadRemoteImage(avatar, "pic1.jpg", "//files.example.test/files/a.jpg");
  EXPECT_EQ(avatar->fill().file, defaultFill);  // the answer comes later
  h.settle();

  ASSERT_EQ(h.http().requests().size(), 1U);
  const port::HttpRequest& sent = h.http().requests()[0].request;
  EXPECT_EQ(sent.method, "GET");
  EXPECT_EQ(sent.url, "https://files.example.test/files/a.jpg");
  EXPECT_EQ(sent.downloadTo, file);
  EXPECT_EQ(contents(file), "new picture");
  EXPECT_EQ(avatar->fill().file, file);
  // The new fill takes over the 50 x 50 rectangle and does not resize it.
  EXPECT_EQ(avatar->size(), (port::Size{50, 50}));
}

TEST_F(LoadRemoteImageTest, GoesToTheDirectoryGiven) {
  h.http().respond("GET", "/me.jpg", 200, "me");
  kit.LoadRemoteImage(avatar, "profilepic.jpg", "http://h/me.jpg", qx::Dir::Documents);
  h.settle();
  EXPECT_EQ(avatar->fill().file, h.device().directories().documents / "profilepic.jpg");
  // No directory is passed here, and the file is still found in Documents.
  EXPECT_TRUE(kit.exists("profilepic.jpg"));
}

TEST_F(LoadRemoteImageTest, FailedDownloadKeepsTheFill) {
  // Two ways to fail: no answer at all, and an answer with status 404. The request count below
  // proves that both were really tried.
  h.http().failWith("GET", "/gone.jpg", "no connection");
  h.http().respond("GET", "/missing.jpg", 404, "not found");
  kit.LoadRemoteImage(avatar, "a.jpg", "https://h/gone.jpg");
  kit.LoadRemoteImage(avatar, "b.jpg", "https://h/missing.jpg");
  h.settle();
  EXPECT_EQ(h.http().requests().size(), 2U);
  EXPECT_EQ(avatar->fill().file, defaultFill);
}

TEST_F(LoadRemoteImageTest, TargetGoneBeforeTheAnswerIsLeftAlone) {
  h.http().respond("GET", "/a.jpg", 200, "picture");
  kit.LoadRemoteImage(avatar, "a.jpg", "https://h/a.jpg");
  const std::weak_ptr<engine::Image> watch = avatar;
  // This drops the fixture's reference; the weak pointer then shows whether anything else still
  // owns the image.
  avatar.reset();
  EXPECT_TRUE(watch.expired());  // the download does not hold it
  h.settle();
  // The download still completes and leaves its file, although there is no image left to fill.
  EXPECT_TRUE(kit.exists("a.jpg", qx::Dir::Temporary));
}

}  // namespace
