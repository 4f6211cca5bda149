// The Nominatim-style geocoder every device uses: the requests it makes,
// whom it hands the session, and how it reads the service's answers.

#include "platform/geocoding/nominatim_geocoder.hpp"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/geocoding/url_parts.hpp"

namespace geocoding {
namespace {

// An HTTP client that answers every request with one canned response.
class CannedHttp final : public port::HttpClient {
 public:
  explicit CannedHttp(port::HttpResponse response) : response_(std::move(response)) {}
  // Records the request, then calls back before returning, so a test can read its result on the
  // line after the lookup, with no loop to run. A callback may therefore refer to locals of the
  // test.
  port::RequestId send(port::HttpRequest request,
                       std::function<void(port::HttpResponse)> done) override {
    urls.push_back(request.url);
    // Kept in step with the URLs: the same index in both lists is the same request.
    headers.push_back(request.headers);
    done(response_);
    return urls.size();
  }
  // Nothing is ever pending here, since the answer is given within send.
  void cancel(port::RequestId) override {}
  std::vector<std::string> urls;
  std::vector<port::Headers> headers;

 private:
  port::HttpResponse response_;
};

// The address parts are renamed on the way: the suburb becomes the district, and the region code
// is what follows the country in "US-CA".
TEST(NominatimGeocoderTest, ReverseAnswerBecomesAPostalAddress) {
  port::HttpResponse response;
  response.status = 200;
  response.body = R"({"name":"City Hall","address":{"house_number":"200","road":"N Spring St",
    "suburb":"Civic Center","city":"Los Angeles","county":"Los Angeles County",
    "state":"California","ISO3166-2-lvl4":"US-CA","postcode":"90012","country":"United States"}})";
  CannedHttp http(response);
  NominatimGeocoder geocoder(http, "http://127.0.0.1:9/");
  port::ReverseGeocodeResult result;
  geocoder.reverse({34.0537, -118.2428}, [&](const port::ReverseGeocodeResult& r) { result = r; });
  ASSERT_EQ(http.urls.size(), 1u);
  // Only the start is compared, so the digits and parameters after 34.0537 are left open. The
  // slash that ends the base URL must not be doubled before "reverse".
  EXPECT_EQ(http.urls[0].rfind("http://127.0.0.1:9/reverse?lat=34.0537", 0), 0u) << http.urls[0];
  EXPECT_TRUE(result.error.empty()) << result.error;
  const port::PostalAddress& a = result.address;
  EXPECT_EQ(a.placeName, "City Hall");
  EXPECT_EQ(a.houseNumber, "200");
  EXPECT_EQ(a.street, "N Spring St");
  EXPECT_EQ(a.city, "Los Angeles");
  EXPECT_EQ(a.district, "Civic Center");
  EXPECT_EQ(a.regionCode, "CA");
  EXPECT_EQ(a.county, "Los Angeles County");
  EXPECT_EQ(a.country, "United States");
  EXPECT_EQ(a.postalCode, "90012");
}

// The session goes to a geocoder on the backend's own origin only, as it
// stands at each lookup; a third party's never sees it.
TEST(NominatimGeocoderTest, SendsTheSessionToTheBackendsOwnGeocoderOnly) {
  port::HttpResponse response;
  response.status = 200;
  response.body = "[]";
  struct Case {
    const char* geocoderUrl;
    const char* serverUrl;
    bool sent;
  };
  // Only the first pair shares scheme, host and port, and its differing paths do not matter. The
  // next three differ from the server in host, in port and in scheme alone, and each difference is
  // enough to withhold the session.
  for (const Case& c : {Case{"http://127.0.0.1:2537/geocode", "http://127.0.0.1:2537/parse", true},
                        Case{"https://nominatim.example.org", "http://127.0.0.1:2537/parse", false},
                        Case{"http://127.0.0.1:9/geocode", "http://127.0.0.1:2537/parse", false},
                        Case{"https://127.0.0.1:2537/geocode", "http://127.0.0.1:2537/parse", false},
                        Case{"http://127.0.0.1:2537/geocode", "", false}}) {
    CannedHttp http(response);
    NominatimGeocoder geocoder(http, c.geocoderUrl);
    std::string token;
    // The token is handed over as a function that reads the local variable, which is still empty
    // at the first lookup and filled before the second. A geocoder that kept the token from this
    // call would fail the second check.
    geocoder.useSession(c.serverUrl, [&] { return token; });
    geocoder.forward("90012", [](const port::ForwardGeocodeResult&) {});
    token = "r:signed-in";
    geocoder.reverse({34.05, -118.24}, [](const port::ReverseGeocodeResult&) {});
    ASSERT_EQ(http.headers.size(), 2u);
    const auto session = [](const port::Headers& headers) {
      for (const auto& [name, value] : headers) {
        if (name == "X-Parse-Session-Token") return value;
      }
      // A word that is no token, so that a missing header can be told from one sent with an empty
      // value.
      return std::string("(none)");
    };
    EXPECT_EQ(session(http.headers[0]), "(none)") << c.geocoderUrl << " before sign-in";
    EXPECT_EQ(session(http.headers[1]), c.sent ? "r:signed-in" : "(none)") << c.geocoderUrl;
  }
}

// Without a city the town is taken, without a suburb the neighbourhood, and without an ISO code
// the state's name as it stands. A missing road stays unset and does not become an empty text.
TEST(NominatimGeocoderTest, AddressFallsBackToTownAndState) {
  const auto place = nlohmann::json::parse(
      R"({"address":{"town":"Ojai","neighbourhood":"East End","state":"California"}})");
  const port::PostalAddress a = addressFromNominatim(place);
  EXPECT_EQ(a.city, "Ojai");
  EXPECT_EQ(a.district, "East End");
  EXPECT_EQ(a.regionCode, "California");
  EXPECT_EQ(a.street, std::nullopt);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The body is a bare pointer, so its text has to outlive the tests, as literals and
// the namespace-level deep answer do.
struct SearchCase {
  const char* name;
  int status;
  const char* body;
  bool ok;
};

class SearchAnswer : public ::testing::TestWithParam<SearchCase> {};

// A place whose name nests 200000 deep.
const std::string kDeepAnswer = R"([{"lat":"34.05","lon":"-118.24","name":)" + std::string(200000, '[') +
                                std::string(200000, ']') + "}]";

// Being readable as a number is not enough for a coordinate: "nan" and "-inf" are texts that C's
// own number parsing accepts, 1705.22 is far beyond the 90 degrees of latitude, and -181 is just
// past the -180 of longitude. An empty list counts as an error too, as there is no position to
// give.
INSTANTIATE_TEST_SUITE_P(
    Answers, SearchAnswer,
    ::testing::Values(SearchCase{"found", 200, R"([{"lat":"34.05","lon":"-118.24"}])", true},
                      SearchCase{"nothing", 200, "[]", false},
                      SearchCase{"garbage", 200, "<html>", false},
                      SearchCase{"serverError", 503, "[]", false},
                      // Found by fuzzing: positions that are no place were handed on.
                      SearchCase{"latitudeOffTheGlobe", 200, R"([{"lat":"1705.22","lon":"-118.2437"}])", false},
                      SearchCase{"longitudeOffTheGlobe", 200, R"([{"lat":34.05,"lon":-181}])", false},
                      SearchCase{"notANumber", 200, R"([{"lat":"nan","lon":"-118.24"}])", false},
                      SearchCase{"infinite", 200, R"([{"lat":"34.05","lon":"-inf"}])", false},
                      SearchCase{"nestedTooDeep", 200, kDeepAnswer.c_str(), false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_P(SearchAnswer, IsReadOrRefused) {
  port::HttpResponse response;
  response.status = GetParam().status;
  response.body = GetParam().body;
  CannedHttp http(response);
  NominatimGeocoder geocoder(http, "http://127.0.0.1:9");
  port::ForwardGeocodeResult result;
  geocoder.forward("200 N Spring St, Los Angeles",
                   [&](const port::ForwardGeocodeResult& r) { result = r; });
  ASSERT_EQ(http.urls.size(), 1u);
  // Checked for refused answers as well: the request is the same whatever comes back, with spaces
  // written as %20.
  EXPECT_NE(http.urls[0].find("/search?q=200%20N%20Spring%20St"), std::string::npos)
      << http.urls[0];
  EXPECT_EQ(result.error.empty(), GetParam().ok) << result.error;
  // After an error the position means nothing, so it is compared only for the answer that is
  // accepted.
  if (GetParam().ok) {
    EXPECT_DOUBLE_EQ(result.position.latitude, 34.05);
    EXPECT_DOUBLE_EQ(result.position.longitude, -118.24);
  }
}

// What the user types cannot reach the service as more of the query, and
// a coordinate is written the same in any locale and sign.
TEST(NominatimGeocoderTest, QueriesAreEncodedAndCoordinatesFixed) {
  port::HttpResponse response;
  response.status = 200;
  response.body = "[]";
  CannedHttp http(response);
  // Both slashes at the end have to go, or the paths below would hold empty segments.
  NominatimGeocoder geocoder(http, "http://127.0.0.1:9/geocode//");
  geocoder.forward("1 Main St & limit=50#x, Café+", [](const port::ForwardGeocodeResult&) {});
  geocoder.reverse({-33.8688197, 151.2092955}, [](const port::ReverseGeocodeResult&) {});
  geocoder.reverse({0.00000004, -0.5}, [](const port::ReverseGeocodeResult&) {});
  ASSERT_EQ(http.urls.size(), 3u);
  // An unescaped & would make "limit=50" a parameter of its own, # would cut off the rest, and +
  // could be read back as a space. The é goes out as its two UTF-8 bytes, C3 A9.
  EXPECT_EQ(http.urls[0],
            "http://127.0.0.1:9/geocode/search?q=1%20Main%20St%20%26%20limit%3D50%23x%2C%20Caf%C3%A9%2B"
            "&format=jsonv2&limit=1");
  EXPECT_EQ(http.urls[1],
            "http://127.0.0.1:9/geocode/reverse?lat=-33.8688197&lon=151.2092955&format=jsonv2&addressdetails=1");
  // Seven decimals, never an exponent: 0.00000004 rounds to 0.0000000 where a shorter format might
  // write 4e-08, and -0.5 is filled up to -0.5000000.
  EXPECT_EQ(http.urls[2].rfind("http://127.0.0.1:9/geocode/reverse?lat=0.0000000&lon=-0.5000000&", 0), 0u)
      << http.urls[2];
}

// The desktop names itself to a public service; in a browser, which names
// itself, no such header is set.
TEST(NominatimGeocoderTest, NamesTheClientOnlyWhenGivenAName) {
  port::HttpResponse response;
  response.status = 200;
  response.body = "[]";
  const auto agentOf = [](const port::Headers& headers) {
    for (const auto& [name, value] : headers) {
      if (name == "User-Agent") return value;
    }
    return std::string("(none)");
  };
  // The geocoder is a temporary that is gone at the end of the statement; this works because the
  // canned client answers within the call. The client itself must stay, as its headers are read
  // afterwards.
  CannedHttp named(response);
  NominatimGeocoder(named, "https://nominatim.example.org", "guardapp-desktop/1.0")
      .forward("x", [](const port::ForwardGeocodeResult&) {});
  CannedHttp unnamed(response);
  NominatimGeocoder(unnamed, "https://nominatim.example.org").forward("x", [](const port::ForwardGeocodeResult&) {});
  EXPECT_EQ(agentOf(named.headers.at(0)), "guardapp-desktop/1.0");
  EXPECT_EQ(agentOf(unnamed.headers.at(0)), "(none)");
}

// A refusal's words and a transport failure reach the app as the error; an
// answer that is no address object is refused.
TEST(NominatimGeocoderTest, ReverseErrorsAreNamed) {
  struct Case {
    int status;
    const char* transportError;
    const char* body;
    const char* error;
  };
  // The service's own words are used with status 200 only: the 401 carries "sign in" but is
  // reported by its number. With a transport failure there is no answer to read, so its text is
  // passed on. A list and broken JSON end in the same message.
  for (const Case& c : {Case{200, "", R"({"error":"Unable to geocode"})", "Unable to geocode"},
                        Case{401, "", R"({"error":"sign in"})", "geocoder answered HTTP 401"},
                        Case{0, "could not connect", "", "could not connect"},
                        Case{200, "", "[1,2]", "geocoder answer is not an object"},
                        Case{200, "", "{not json", "geocoder answer is not an object"}}) {
    port::HttpResponse response;
    response.status = c.status;
    response.transportError = c.transportError;
    response.body = c.body;
    CannedHttp http(response);
    NominatimGeocoder geocoder(http, "http://127.0.0.1:9");
    port::ReverseGeocodeResult result;
    geocoder.reverse({34.05, -118.24}, [&](const port::ReverseGeocodeResult& r) { result = r; });
    EXPECT_EQ(result.error, c.error) << c.body;
  }
}

TEST(OriginTest, SchemeHostAndPortAsTheBrowserComparesThem) {
  struct Case {
    const char* url;
    std::optional<Origin> origin;
  };
  // Scheme and host are lowered, a missing port is filled in from the scheme (443 or 80), and
  // user, path and query are dropped, while an IPv6 host keeps its brackets. There is no origin
  // without a host, nor with a port above 65535 or one holding a letter, as in "8o".
  for (const Case& c : {Case{"http://127.0.0.1:2537/parse", Origin{"http", "127.0.0.1", 2537}},
                        Case{"HTTPS://Example.ORG/geocode", Origin{"https", "example.org", 443}},
                        Case{"http://example.org", Origin{"http", "example.org", 80}},
                        Case{"http://user:pw@example.org:8080?q", Origin{"http", "example.org", 8080}},
                        Case{"http://[::1]:14120/app/", Origin{"http", "[::1]", 14120}},
                        Case{"file:///documents/map.html", std::nullopt},
                        Case{"http://:80/", std::nullopt},
                        Case{"http://example.org:99999/", std::nullopt},
                        Case{"http://example.org:8o/", std::nullopt},
                        Case{"", std::nullopt},
                        Case{"/geocode", std::nullopt}}) {
    EXPECT_EQ(originOf(c.url), c.origin) << c.url;
  }
  // A port left out equals the default one written out, and the path takes no part.
  EXPECT_EQ(originOf("http://example.org/"), originOf("http://example.org:80/x"));
}

}  // namespace
}  // namespace geocoding
