/*
 * Keeps a guard's "getJobs" answer in the session and reads it back job by job. storeJobList puts
 * the checked jobs and three closing entries into myEventData and copies of two of those entries
 * into jobid and jobstatus. jobCount works out the number of jobs from these, and jobAt checks
 * each index against it. The functions that take an index go through jobAt, so a bad one ends in
 * null, false or an empty text. openJob copies the chosen job into setup_Event. Storing has to
 * come first, as it adds the fields available and checkdate.
 */
#include "core/job_list.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <unordered_set>

#include "core/constants.hpp"
#include "core/event_record.hpp"
#include "core/place_clock.hpp"
#include "core/record_fields.hpp"
#include "core/record_release.hpp"

namespace core {
namespace {

constexpr std::size_t kMostIdBytes = 32;

// Null counts as missing and gives the fallback, so openJob writes a known default instead of
// leaving an earlier job's value in place.
Record fieldOr(const Record& job, const char* name, Record fallback) {
  const auto found = job.find(name);
  return found != job.end() && !found->is_null() ? *found : fallback;
}

}  // namespace

bool storeJobList(Session& session, const Record& answer, const port::Calendar& calendar, const Note& note) {
  Record own = answer;
  return storeJobList(session, std::move(own), calendar, note);
}

bool storeJobList(Session& session, Record&& answer, const port::Calendar& calendar, const Note& note) {
  if (!answer.is_array() || answer.size() < kJobListClosingEntries) {
    noteLine(note, "getJobs: the answer holds no job list");
    return false;
  }
  const std::size_t n = answer.size();
  // The closing entries are found from the end: with 5 jobs n is 8, the server time stands at 5,
  // the entries per job at 6 and the accepted ids at 7.
  const std::optional<std::int64_t> serverTime = serverTimeOf(answer[n - 3]);
  if (!serverTime || !answer[n - 2].is_array()) {
    noteLine(note, "getJobs: the answer's server time or job count is missing or out of range");
    return false;
  }

  Record jobs =
      takeCheckedEntries(answer, 0, n - kJobListClosingEntries, eventRules(), kMostListEntries, "getJobs", note);
  Record& ids = answer[n - 2];
  Record count = Record::array();
  // Cuts the entries to the number of jobs kept: 5 entries and 4 kept jobs leave 4.
  for (std::size_t i = 0; i < ids.size() && i < jobs.size(); ++i) count.push_back(std::move(ids[i]));
  Record accepted = Record::array();
  // An entry that is no list means no accepted jobs; the answer as a whole is still taken.
  if (answer[n - 1].is_array()) {
    for (Record& id : answer[n - 1]) {
      if (accepted.size() == kMostListEntries) break;
      // What is not a text, or is longer than kMostIdBytes, is left out without failing the
      // answer. The get_ref calls on accepted below rely on this, as get_ref throws on anything
      // but a text.
      if (id.is_string() && id.get_ref<const std::string&>().size() <= kMostIdBytes) accepted.push_back(std::move(id));
    }
  }
  releaseRecord(session.jobid);
  // Copied, not moved: count and accepted are needed again for the closing entries below.
  session.jobid = count;
  releaseRecord(session.jobstatus);
  session.jobstatus = accepted;
  // The set holds views into the texts of accepted, so accepted must stay unchanged until the loop
  // over the jobs is done; it is moved away only after that.
  std::unordered_set<std::string_view> acceptedIds;
  for (const Record& id : accepted) acceptedIds.insert(id.get_ref<const std::string&>());
  for (Record& job : jobs) {
    const std::int64_t start = startOf(job);
    job["diff"] = start - *serverTime;
    const bool isAccepted = acceptedIds.contains(job["objectId"].get_ref<const std::string&>());
    job["available"] = isAccepted ? std::string(JOB_ACCEPTED) : std::string(kJobAvailable);
    job["checkdate"] = shortLocalDate(calendar, start);
  }
  // The closing entries go back on in the answer's order, which gives myEventData the three
  // entries at its end that jobCount subtracts.
  jobs.push_back({{"servertime", std::move(answer[n - 3]["servertime"])}});
  jobs.push_back(std::move(count));
  jobs.push_back(std::move(accepted));
  releaseRecord(session.myEventData);
  session.myEventData = std::move(jobs);
  return true;
}

int jobCount(const Session& session) {
  const Record& list = session.myEventData;
  if (!list.is_array() || list.size() < kJobListClosingEntries || !session.jobid.is_array()) return 0;
  // The smaller number wins: 7 entries in myEventData are 4 jobs, but with a jobid of 3 entries
  // the count is 3. The size check above keeps the subtraction from wrapping below zero.
  return static_cast<int>(std::min(session.jobid.size(), list.size() - kJobListClosingEntries));
}

// Index 1 is element 0. The pointer leads into myEventData and must not be kept past the next
// change of that list, such as another storeJobList.
const Record* jobAt(const Session& session, int index) {
  if (index < 1 || index > jobCount(session)) return nullptr;
  const Record& job = session.myEventData[static_cast<std::size_t>(index - 1)];
  return job.is_object() ? &job : nullptr;
}

Record* jobAt(Session& session, int index) {
  // Casting const away is allowed here because the caller's session is not const, so neither is
  // the job found in it.
  return const_cast<Record*>(jobAt(static_cast<const Session&>(session), index));
}

std::string availableOf(const Session& session, int index) {
  const Record* job = jobAt(session, index);
  return job != nullptr ? textOf(*job, "available") : std::string{};
}

std::int64_t startOf(const Record& job) {
  return wholeOf(job, "eventSeconds");
}

std::string shortLocalDate(const port::Calendar& calendar, std::int64_t epochSeconds) {
  const port::DateFields date = calendar.localFields(epochSeconds);
  char text[32];
  // Two digits each for month, day and year, so equal dates give equal texts: January 5, 2027 is
  // "01/05/27".
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.month, date.day, date.year % 100);
  return text;
}

// Compares the checkdate texts written by storeJobList, so the dates are those the device's
// calendar gave when the list was stored.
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
  // The index is checked before anything is written, so a false leaves updateMode, updateEvent and
  // setup_Event as they were.
  if (found == nullptr) return false;
  const Record& job = *found;
  session.updateMode = 1;
  session.updateEvent = index;

  Record& event = session.setup_Event;
  // An object already there is kept and written over field by field; fields of setup_Event not
  // named below keep their values.
  if (!event.is_object()) event = Record::object();
  Record& address = event["address"];
  if (!address.is_object()) address = Record::object();
  for (const char* field :
       {"streetDetail", "street", "city", "cityDetail", "region", "regionDetail", "country", "postalCode"}) {
    address[field] = fieldOr(job, field, "");
  }
  const Record location = fieldOr(job, "location", Record::object());
  // A location that is not an object gives 0, as does a missing coordinate, so both fields are set
  // in each case.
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
  // Set to null when the job has no zone, so that an earlier job's zone does not stay beside the
  // new start.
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
