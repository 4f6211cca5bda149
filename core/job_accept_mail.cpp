/*
 * Builds the parameters of the mail sent for an accepted job out of the job record, the guard's
 * record and a calendar. It changes neither record and sends nothing itself.
 */
#include "core/job_accept_mail.hpp"

#include "core/event_dates.hpp"
#include "core/place_clock.hpp"
#include "core/job_list.hpp"
#include "core/record_fields.hpp"

namespace core {
namespace {

// A field that is null counts as missing, so a job whose eventLength is null gives hours of 0.
Record fieldOr(const Record& job, const char* name, Record fallback) {
  const auto found = job.find(name);
  return found != job.end() && !found->is_null() ? *found : fallback;
}

// The start at the job's place, its zone named where the device's clock
// reads another time.
std::string placeDate(const port::Calendar& calendar, const Record& job) {
  const PlaceClock place(calendar, job);
  const std::int64_t start = startOf(job);
  // No hours are passed, since the mail carries them as a parameter of their own; an empty zone
  // leaves the date line without one.
  return longDateLine(place.start(start), std::nullopt, place.zoneShown(start));
}

}  // namespace

Record acceptMailParams(const Record& job, const Record& guard, const port::Calendar& calendar) {
  Record params = {
      {"eventdate", placeDate(calendar, job)},
      {"address", textOf(job, "streetDetail") + " " + textOf(job, "street") + "<br>" + textOf(job, "city") + ", " +
                      textOf(job, "region") + " " + textOf(job, "postalCode")},
      {"hours", fieldOr(job, "eventLength", 0)},
      {"attire", fieldOr(job, "attire", 0)},
      {"guardtype", fieldOr(job, "guardType", 1)},
      {"email", textOf(guard, "email")},
  };
  // The key is set only for notes that are a text; with null or missing notes the parameters have
  // no "info" at all.
  if (const auto notes = job.find("clientNotes"); notes != job.end() && notes->is_string()) params["info"] = *notes;
  return params;
}

}  // namespace core
