/*
 * Assembles the mail's parameters from a job and a guard record, filling in defaults so that every
 * key except info is present.
 */
#include "core/job_accept_mail.hpp"

#include "core/event_dates.hpp"
#include "core/job_list.hpp"
#include "core/record_fields.hpp"

namespace core {
namespace {

Record fieldOr(const Record& job, const char* name, Record fallback) {
  const auto found = job.find(name);
  // A stored null counts as absent, so an eventLength of null is sent as 0 hours.
  return found != job.end() && !found->is_null() ? *found : fallback;
}

}  // namespace

Record acceptMailParams(const Record& job, const Record& guard, const port::Calendar& calendar) {
  Record params = {
      {"eventdate", longDateLine(startOnDevice(calendar, startOf(job)))},
      {"address", textOf(job, "streetDetail") + " " + textOf(job, "street") + "<br>" + textOf(job, "city") + ", " +
                      textOf(job, "region") + " " + textOf(job, "postalCode")},
      {"hours", fieldOr(job, "eventLength", 0)},
      {"attire", fieldOr(job, "attire", 0)},
      {"guardtype", fieldOr(job, "guardType", 1)},
      {"email", textOf(guard, "email")},
  };
  // Notes that are null or not a string leave the info key out altogether.
  if (const auto notes = job.find("clientNotes"); notes != job.end() && notes->is_string()) params["info"] = *notes;
  return params;
}

}  // namespace core
