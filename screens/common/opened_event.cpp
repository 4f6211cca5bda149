/*
 * Prepares the session's booking form, setup_Event, either for a new booking or from an event
 * already in myEventData. resetBookingForm sets updateMode to 0 and puts start values in;
 * copyOpenedEvent sets it to 1 and overwrites the form with the chosen entry. Both write only to
 * the session.
 */
#include "screens/common/opened_event.hpp"

#include "core/place_clock.hpp"
#include "core/record_fields.hpp"

namespace screens {
namespace {

const char* const kAddressFields[] = {"streetDetail", "street",       "city",    "cityDetail",
                                      "region",       "regionDetail", "country", "postalCode"};

// A field that is absent and one that is null count alike: both give the fallback, which is null
// unless the caller names one.
core::Record fieldOr(const core::Record& entry, const char* field, core::Record fallback = {}) {
  const auto found = entry.find(field);
  return found != entry.end() && !found->is_null() ? *found : std::move(fallback);
}

}  // namespace

void resetBookingForm(core::Session& s) {
  s.updateMode = 0;
  core::Record& setup = s.setup_Event;
  setup["setupaddress"] = 0;
  setup["setuptime"] = 0;
  setup["timeZoneName"] = nullptr;  // the zone of the address, once it is known
  setup["timeZone"] = nullptr;
  setup["comments"] = "";
  setup["guardType"] = 1;
  // A new booking starts from the configured rate, or 0 without one; an opened event brings its
  // own baseCost instead.
  setup["cost"] = fieldOr(s.app_config, "guardPrice", 0);
  setup["numagents"] = 1;
  setup["numhours"] = 0;
}

bool copyOpenedEvent(core::App& app, std::size_t index) {
  core::Session& s = app.session();
  if (!s.myEventData.is_array() || index == 0 || index >= s.myEventData.size()) return false;
  // The index counts from 1, so 2 reads element 1, while updateEvent keeps the 2. The checks come
  // before the first write, so a refusal leaves the form as it was.
  const core::Record& entry = s.myEventData[index - 1];
  if (!entry.is_object()) return false;
  s.updateMode = 1;
  s.updateEvent = static_cast<int>(index);

  core::Record& setup = s.setup_Event;
  setup["objectId"] = fieldOr(entry, "objectId");
  core::Record& address = setup["address"];
  if (!address.is_object()) address = core::Record::object();
  // A part the entry lacks is written as null, so that nothing of an address held before shows
  // through.
  for (const char* field : kAddressFields) address[field] = fieldOr(entry, field);
  const core::Record location = fieldOr(entry, "location", core::Record::object());
  address["latitude"] = fieldOr(location, "latitude");
  address["longitude"] = fieldOr(location, "longitude");

  setup["numhours"] = fieldOr(entry, "eventLength");
  setup["numagents"] = fieldOr(entry, "numGuards");
  setup["guardType"] = fieldOr(entry, "guardType");
  setup["cost"] = fieldOr(entry, "baseCost");
  setup["attire"] = fieldOr(entry, "attire");
  setup["cpr"] = fieldOr(entry, "CPR");
  setup["lang"] = fieldOr(entry, "language");
  setup["jobType"] = fieldOr(entry, "jobType");
  const auto gender = entry.find("gender");
  // Without a gender text the form gets "either" rather than null.
  setup["gender"] = gender != entry.end() && gender->is_string() ? *gender : core::Record("either");

  // Its start as the wall clock at its place, which its zone goes with.
  setup["timeZoneName"] = fieldOr(entry, "timeZoneName");
  setup["timeZone"] = fieldOr(entry, "timeZone");
  const core::PlaceClock place(app.device().calendar(), entry);
  setup["time"] = core::timeRecord(place.start(core::wholeOf(entry, "eventSeconds")));
  const auto notes = entry.find("clientNotes");
  // Without a notes text the form's comments stay as they are, which is empty after
  // resetBookingForm.
  if (notes != entry.end() && notes->is_string()) setup["comments"] = *notes;
  return true;
}

}  // namespace screens
