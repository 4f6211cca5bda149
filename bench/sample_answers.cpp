/*
 * Builds the text of a made-up "getJobs" answer for benchmarks. Each record is worked out from the
 * job's number alone, with no clock or random source, so the same count gives the same text on
 * each run. One loop fills the records and both id lists, which are then joined into a single
 * array and dumped.
 */
#include "bench/sample_answers.hpp"

#include <nlohmann/json.hpp>

namespace bench {

namespace {

std::string idOf(int n) {
  std::string id = "Ev" + std::to_string(100000000 + n);
  return id.substr(0, 10);
}

nlohmann::json job(int n) {
  // Starts are an hour apart in Unix seconds: job 2 gets 1798148400 + 7200 = 1798155600.
  const double start = 1798148400 + 3600.0 * n;
  // The remainders vary the records: job 10 gets eventLength 3 + 10 % 6 = 7, 11 guards and
  // "Cancelled", as job 0 and each tenth after it do.
  return {{"objectId", idOf(n)},
          {"__type", "Object"},
          {"className", "ClientEvent"},
          {"createdAt", "2026-12-23T21:39:58.625Z"},
          {"updatedAt", "2026-12-23T21:39:58.625Z"},
          {"client", {{"__type", "Pointer"}, {"className", "_User"}, {"objectId", "mQSinGlirI"}}},
          {"eventSeconds", start},
          {"eventDate", {{"__type", "Date"}, {"iso", "2026-12-24T21:40:00.000Z"}}},
          {"timeZone", -28800},
          {"timeZoneName", "America/Los_Angeles"},
          {"eventLength", 3 + n % 6},
          {"numGuards", 1 + n % 20},
          {"guardType", 1 + n % 3},
          {"jobType", 1 + n % 4},
          {"attire", 1 + n % 4},
          {"gender", "either"},
          {"language", {"English", "Spanish"}},
          {"CPR", n % 2 ? "Yes" : "No"},
          {"baseCost", 55},
          {"clientNotes", "Enter by the loading dock on the east side; ask for the duty manager."},
          {"status", n % 10 ? "Pending" : "Cancelled"},
          {"location", {{"__type", "GeoPoint"}, {"latitude", 34.0522 + n * 1e-4}, {"longitude", -118.2437}}},
          {"streetDetail", std::to_string(100 + n)},
          {"street", "N Spring St"},
          {"city", "Los Angeles"},
          {"cityDetail", "Downtown"},
          {"region", "CA"},
          {"regionDetail", "California"},
          {"country", "US"},
          {"postalCode", "90012"},
          {"ACL", {{"mQSinGlirI", {{"read", true}, {"write", true}}}}}};
}

}  // namespace

std::string jobsAnswer(int jobs) {
  nlohmann::json list = nlohmann::json::array();
  nlohmann::json ids = nlohmann::json::array();
  nlohmann::json accepted = nlohmann::json::array();
  for (int n = 0; n < jobs; ++n) {
    list.push_back(job(n));
    ids.push_back(idOf(n));
    // Jobs 0, 7, 14 and so on are accepted, so 15 jobs give three.
    if (n % 7 == 0) accepted.push_back(idOf(n));
  }
  // These three entries close the array even when there are no jobs.
  list.push_back({{"servertime", 1798061998.752}});
  list.push_back(std::move(ids));
  list.push_back(std::move(accepted));
  return nlohmann::json{{"result", std::move(list)}}.dump();
}

}  // namespace bench
