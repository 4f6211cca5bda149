/*
 * Checks the pure conversions between the app's values and what goes to the backend or into the
 * log: dates, typed JSON values, URL pieces, upload names and masked log text. Each test feeds
 * fixed inputs to free functions and compares the exact output, so no loop, network or shared
 * state is involved and the tests can run in any order. Several inputs sit on a limit, such as a
 * length, a rounding step or a cut inside a character, and changing one of those usually loses the
 * case it stands for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "backend/backend_service.hpp"
#include "backend/encoding.hpp"
#include "backend/log_masking.hpp"
#include "backend/upload_name.hpp"
#include "backend/url_pieces.hpp"

namespace {

using nlohmann::json;

TEST(BackendDate, FormatsSecondsAsIsoUtcWithMilliseconds) {
  const struct {
    double seconds;
    const char* iso;
  } cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {1799179200, "2027-01-05T20:00:00.000Z"},
      {1234567890.123, "2009-02-13T23:31:30.123Z"},
      {951782400, "2000-02-29T00:00:00.000Z"},
      {951868799.9994, "2000-02-29T23:59:59.999Z"},  // to the nearest millisecond
      {951868799.9996, "2000-03-01T00:00:00.000Z"},
      {-1, "1969-12-31T23:59:59.000Z"},
      {-0.5, "1969-12-31T23:59:59.500Z"},
      {253402300799, "9999-12-31T23:59:59.000Z"},
      {1e300, "9999-12-31T23:59:59.999Z"},
      {-1e300, "0000-01-01T00:00:00.000Z"},
      {std::numeric_limits<double>::quiet_NaN(), "1970-01-01T00:00:00.000Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(backend::toBackendDate(c.seconds), c.iso) << c.seconds;
  }
  EXPECT_EQ(backend::BackendService::toBackendDate(1799179200), "2027-01-05T20:00:00.000Z");
}

TEST(BackendEncoding, BuildsParseValues) {
  EXPECT_EQ(backend::pointer("_User", "u1"), (json{{"__type", "Pointer"}, {"className", "_User"}, {"objectId", "u1"}}));
  EXPECT_EQ(backend::geoPoint(34.05, -118.25),
            (json{{"__type", "GeoPoint"}, {"latitude", 34.05}, {"longitude", -118.25}}));
  EXPECT_EQ(backend::date(1799179200), (json{{"__type", "Date"}, {"iso", "2027-01-05T20:00:00.000Z"}}));
  const json stored = backend::file("a.jpg", "http://h/a.jpg");
  EXPECT_EQ(stored, (json{{"__type", "File"}, {"name", "a.jpg"}, {"url", "http://h/a.jpg"}}));

  EXPECT_TRUE(backend::isFile(stored));
  // isFile has to check the kind of value before reading __type: null, a string, an array and a
  // numeric __type must give false, not throw.
  for (const json& other : {json(), json("File"), json::array({"File"}), json{{"__type", 1}},
                            json{{"__type", "Pointer"}}, json{{"name", "a.jpg"}}}) {
    EXPECT_FALSE(backend::isFile(other)) << other;
  }
}

TEST(BackendUrlPieces, AcceptsOnlyLettersDigitsAndUnderscores) {
  for (const char* good : {"ClientEvent", "_User", "getEvents", "a1B2c3", "x"}) {
    EXPECT_TRUE(backend::isSafePathPiece(good)) << good;
  }
  // The explicit length keeps the zero byte in a\0b; built from a plain literal, the string would
  // end at a and pass. 129 characters is one over the longest accepted piece, which the last check
  // covers with 128.
  for (const std::string& bad : std::vector<std::string>{"", "a/b", "..", "a b", "a?b", "a%2F", "a.b", "a-b", "caf\xc3\xa9",
                                std::string("a\0b", 3), std::string(129, 'a')}) {
    EXPECT_FALSE(backend::isSafePathPiece(bad)) << bad;
  }
  EXPECT_TRUE(backend::isSafePathPiece(std::string(128, 'a')));
}

TEST(BackendUrlPieces, PercentEncodesQueryValues) {
  EXPECT_EQ(backend::percentEncode("aZ09-._~"), "aZ09-._~");
  // Encoding goes byte by byte, so the two UTF-8 bytes of the accented letter become %C3%A9.
  EXPECT_EQ(backend::percentEncode("{\"a\":\"b c&d=e+f/\xc3\xa9\"}"),
            "%7B%22a%22%3A%22b%20c%26d%3De%2Bf%2F%C3%A9%22%7D");
  EXPECT_EQ(backend::queryString({}), "");
  EXPECT_EQ(backend::queryString({{"where", "{}"}, {"order", "-a"}}), "?where=%7B%7D&order=-a");
}

// Each byte outside the safe set becomes one underscore, so a two-byte letter gives two. A leading
// dot or dash is replaced as well, while later dots stay. The type follows the last extension
// whatever its case: .JPEG is image/jpeg, and archive.tar.xz falls back to the general type.
TEST(BackendUploadName, KeepsSafeCharactersAndPicksTheType) {
  const struct {
    const char* local;
    const char* remote;
    const char* type;
  } cases[] = {
      {"photo.jpg", "photo.jpg", "image/jpeg"},
      {"My Photo (1).JPEG", "My_Photo__1_.JPEG", "image/jpeg"},
      {"card.png", "card.png", "image/png"},
      {".hidden.pdf", "_hidden.pdf", "application/pdf"},
      {"-x.gif", "_x.gif", "image/gif"},
      {"caf\xc3\xa9.txt", "caf__.txt", "text/plain"},
      {"noextension", "noextension", "application/octet-stream"},
      {"archive.tar.xz", "archive.tar.xz", "application/octet-stream"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(backend::uploadName(c.local), c.remote) << c.local;
    EXPECT_EQ(backend::contentTypeFor(backend::uploadName(c.local)), c.type) << c.local;
  }
  EXPECT_EQ(backend::uploadName(""), "file");

  EXPECT_TRUE(backend::isLocalFileName("photo.jpg"));
  // Unlike uploadName, which repairs a name, isLocalFileName only accepts or rejects it, so path
  // separators and dot names fail here.
  for (const std::string& bad : std::vector<std::string>{"", ".", "..", "../photo.jpg", "a/b.jpg", "a\\b.jpg", std::string("a\0b", 3)}) {
    EXPECT_FALSE(backend::isLocalFileName(bad)) << bad;
  }
}

TEST(BackendLogMasking, HidesSecretsAtAnyDepth) {
  const json record = {{"username", "ann"},
                       {"password", "hunter2"},
                       {"SessionToken", "r:abc"},
                       {"nested", {{"cardnum", "4242"}, {"list", {{{"cardcvc", "987"}}, "keep"}}}},
                       {"cardzip", "90210"},
                       {"installation", {{"deviceToken", "f00d"}, {"token", "tok_visa"}}}};
  // Keys match whatever their case, and masking goes down through records and lists. cardzip stays
  // readable, so a key is not hidden merely for starting with card.
  const json masked = backend::maskSecrets(record);
  EXPECT_EQ(masked["installation"], (json{{"deviceToken", "***"}, {"token", "***"}}));
  EXPECT_EQ(masked["username"], "ann");
  EXPECT_EQ(masked["password"], "***");
  EXPECT_EQ(masked["SessionToken"], "***");
  EXPECT_EQ(masked["nested"]["cardnum"], "***");
  EXPECT_EQ(masked["nested"]["list"][0]["cardcvc"], "***");
  EXPECT_EQ(masked["nested"]["list"][1], "keep");
  EXPECT_EQ(masked["cardzip"], "90210");

  const std::string headers = backend::describeHeaders(
      {{"X-Parse-Application-Id", "app"}, {"x-parse-session-token", "r:abc"}, {"X-Parse-REST-API-Key", "k"}});
  EXPECT_EQ(headers, "X-Parse-Application-Id: app, x-parse-session-token: ***, X-Parse-REST-API-Key: ***");

  // The opening {"text":" takes 9 bytes and the x's 50, so the two-byte letter covers bytes 60 and
  // 61. A cut at 60 would split it, so the text must stop at 59.
  const std::string cut = backend::describeJson(json{{"text", std::string(50, 'x') + "\xc3\xa9"}}, 60);
  EXPECT_EQ(cut.rfind("{\"text\":\"" + std::string(50, 'x') + "... (", 0), 0u) << cut;
}

TEST(BackendLogMasking, DescribesJsonAsItsMaskedDumpCutAtTheLimit) {
  // The password here is a record, and its inner key deep is no secret name, so the whole value
  // under password has to be replaced.
  const json answer = {{"result",
                        {{{"objectId", "e1"}, {"sessionToken", "r:abc"}, {"n", 1.5}, {"tags", {"a", "\"b\""}}},
                         {{"password", {{"deep", "hunter2"}}}, {"ok", true}, {"none", nullptr}}}}};
  // The dump is plain ASCII, so the loop below may expect a cut at exactly each limit, with no
  // stepping back to the start of a character.
  const std::string whole = backend::maskSecrets(answer).dump();
  EXPECT_EQ(backend::describeJson(answer), whole);
  EXPECT_EQ(whole.find("r:abc"), std::string::npos);
  EXPECT_EQ(whole.find("hunter2"), std::string::npos);

  // Cut anywhere, the line is the masked dump's beginning; the ending names
  // the whole size when the caller knows it.
  for (std::size_t limit = 1; limit < whole.size(); ++limit) {
    const std::string cut = backend::describeJson(answer, limit, 4321);
    ASSERT_EQ(cut, whole.substr(0, limit) + "... (4321 bytes)") << limit;
  }
  EXPECT_EQ(backend::describeJson(answer, 10), whole.substr(0, 10) + "... (cut)");

  // A big answer is cut after the limit (a secret beyond it never shows).
  json big = json::array();
  for (int i = 0; i < 2000; ++i) big.push_back({{"objectId", "id" + std::to_string(i)}, {"cardnum", "4242"}});
  const std::string line = backend::describeJson(big, 1000, 99999);
  // The ending does not count towards the limit: 1000 bytes of text plus 17 for the ending make
  // 1017.
  EXPECT_EQ(line.size(), 1000 + std::string("... (99999 bytes)").size());
  EXPECT_EQ(line.find("4242"), std::string::npos);
}

}  // namespace
