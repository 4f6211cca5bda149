#include "core/job_list.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/constants.hpp"
#include "core/place_clock.hpp"
#include "core/record_fields.hpp"

namespace core {
namespace {

std::int64_t wholeSeconds(const Record& value) {
  if (!value.is_number()) return 0;
  return static_cast<std::int64_t>(std::floor(value.get<double>()));
}

bool listsId(const Record& ids, const std::string& id) {
  if (!ids.is_array() || id.empty()) return false;
  return std::any_of(ids.begin(), ids.end(), [&id](const Record& entry) { return entry.is_string() && entry == id; });
}

Record fieldOr(const Record& job, const char* name, Record fallback) {
  const auto found = job.find(name);
  return found != job.end() && !found->is_null() ? *found : fallback;
}

}  // namespace

bool storeJobList(Session& session, const Record& answer, const port::Calendar& calendar) {
  if (!answer.is_array() || answer.size() < kJobListClosingEntries) return false;
  const std::size_t n = answer.size();
  const Record& clock = answer[n - 3];
  if (!clock.is_object() || !clock.contains("servertime") || !clock["servertime"].is_number()) return false;
  if (!answer[n - 2].is_array()) return false;

  session.myEventData = answer;
  const std::int64_t serverTime = wholeSeconds(clock["servertime"]);
  session.jobid = answer[n - 2];
  session.jobstatus = answer[n - 1].is_array() ? answer[n - 1] : Record::array();
  for (std::size_t i = 0; i + kJobListClosingEntries < n; ++i) {
    Record& job = session.myEventData[i];
    if (!job.is_object()) continue;
    const std::int64_t start = startOf(job);
    job["diff"] = start - serverTime;
    job["available"] = listsId(session.jobstatus, textOf(job, "objectId")) ? std::string(JOB_ACCEPTED)
                                                                           : std::string(kJobAvailable);
    job["checkdate"] = shortLocalDate(calendar, start);
  }
  return true;
}

int jobCount(const Session& session) {
  const Record& list = session.myEventData;
  if (!list.is_array() || list.size() < kJobListClosingEntries || !session.jobid.is_array()) return 0;
  return static_cast<int>(std::min(session.jobid.size(), list.size() - kJobListClosingEntries));
}

const Record* jobAt(const Session& session, int index) {
  if (index < 1 || index > jobCount(session)) return nullptr;
  const Record& job = session.myEventData[static_cast<std::size_t>(index - 1)];
  return job.is_object() ? &job : nullptr;
}

Record* jobAt(Session& session, int index) {
  return const_cast<Record*>(jobAt(static_cast<const Session&>(session), index));
}

std::string availableOf(const Session& session, int index) {
  const Record* job = jobAt(session, index);
  return job != nullptr ? textOf(*job, "available") : std::string{};
}

std::int64_t startOf(const Record& job) {
  return job.is_object() && job.contains("eventSeconds") ? wholeSeconds(job["eventSeconds"]) : 0;
}

std::string shortLocalDate(const port::Calendar& calendar, std::int64_t epochSeconds) {
  const port::DateFields date = calendar.localFields(epochSeconds);
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.month, date.day, date.year % 100);
  return text;
}

bool acceptedJobOnSameDay(const Session& session, int index) {
  const Record* job = jobAt(session, index);
  if (job == nullptr) return false;
  const std::string day = textOf(*job, "checkdate");
  for (int other = 1; other <= jobCount(session); ++other) {
    const Record* candidate = jobAt(session, other);
    if (candidate == nullptr) continue;
    if (textOf(*candidate, "available") == JOB_ACCEPTED && textOf(*candidate, "checkdate") == day) return true;
  }
  return false;
}

bool openJob(Session& session, int index, const port::Calendar& calendar) {
  const Record* found = jobAt(session, index);
  if (found == nullptr) return false;
  const Record& job = *found;
  session.updateMode = 1;
  session.updateEvent = index;

  Record& event = session.setup_Event;
  if (!event.is_object()) event = Record::object();
  Record& address = event["address"];
  if (!address.is_object()) address = Record::object();
  for (const char* field :
       {"streetDetail", "street", "city", "cityDetail", "region", "regionDetail", "country", "postalCode"}) {
    address[field] = fieldOr(job, field, "");
  }
  const Record location = fieldOr(job, "location", Record::object());
  address["latitude"] = location.is_object() ? fieldOr(location, "latitude", 0) : Record(0);
  address["longitude"] = location.is_object() ? fieldOr(location, "longitude", 0) : Record(0);

  event["numhours"] = fieldOr(job, "eventLength", 0);
  event["numagents"] = fieldOr(job, "numGuards", 0);
  event["guardType"] = fieldOr(job, "guardType", 1);
  event["cost"] = fieldOr(job, "baseCost", 0);
  event["attire"] = fieldOr(job, "attire", 0);
  event["cpr"] = fieldOr(job, "CPR", "");
  event["lang"] = fieldOr(job, "language", Record::array());
  event["jobType"] = fieldOr(job, "jobType", 0);

  // Its start as the wall clock at its place, which its zone goes with.
  event["timeZoneName"] = fieldOr(job, "timeZoneName", nullptr);
  event["timeZone"] = fieldOr(job, "timeZone", nullptr);
  event["time"] = timeRecord(PlaceClock(calendar, job).start(startOf(job)));
  // Notes only from a job that has them: an earlier job's never stay.
  const auto notes = job.find("clientNotes");
  if (notes != job.end() && notes->is_string()) {
    event["comments"] = *notes;
  } else {
    event["comments"] = nullptr;
  }
  return true;
}

}  // namespace core
