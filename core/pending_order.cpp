/*
 * Builds the parameters of an order's three calls from the session's setup_Event. newOrder() reads
 * the session and the given time once; after that the order stands on its own, so edits to the
 * form or a later hour do not change what a retry sends. The event's id is the one part unknown at
 * that point, since the first call creates the event, and paramsOf() adds it to copies of the
 * stored records.
 */
#include "core/pending_order.hpp"

#include "backend/encoding.hpp"
#include "core/place_clock.hpp"
#include "core/record_fields.hpp"

namespace core {
namespace {

// The defaults stand in for missing fields only: a field that is present is passed on as it is,
// even when it holds null.
Record createEventRecord(const Session& s, const port::Calendar& calendar, double now, const std::string& key) {
  const Record& setup = s.setup_Event;
  const Record address = setup.value("address", Record::object());
  const Record time = setup.value("time", Record::object());
  // The chosen start is wall-clock time at the event's place, so the place's calendar turns it
  // into an instant. eventSeconds and eventDate both come from this one value and so cannot
  // disagree.
  const std::int64_t start = PlaceClock(calendar, setup).instantOf(now, startFieldsOf(time));
  Record record = {{"client", backend::pointer("_User", textOf(s.myData, "objectId"))},
                   {"eventSeconds", start},
                   {"eventDate", backend::date(static_cast<double>(start))},
                   {"eventLength", setup.value("numhours", Record(0))},
                   {"numGuards", setup.value("numagents", Record(0))},
                   {"guardType", setup.value("guardType", Record(1))},
                   {"location", backend::geoPoint(realOf(address, "latitude"), realOf(address, "longitude"))},
                   {"baseCost", setup.value("cost", Record(0))},
                   {"language", setup.value("lang", Record::array())},
                   {"CPR", setup.value("cpr", Record("No"))},
                   {"attire", setup.value("attire", Record(3))},
                   {"status", "Pending"},
                   {"jobType", setup.value("jobType", Record(2))},
                   {"gender", setup.value("gender", Record("either"))},
                   {"clientNotes", textOf(setup, "comments")},
                   {"orderKey", key}};
  for (const char* field :
       {"city", "cityDetail", "country", "postalCode", "region", "regionDetail", "street", "streetDetail"}) {
    record[field] = textOf(address, field);
  }
  return record;
}

Record closestGuardsParams(const Session& s) {
  const Record& setup = s.setup_Event;
  const Record address = setup.value("address", Record::object());
  // eventCPR is "Yes" or an empty string here, whereas the other two records pass the stored value
  // on, with "No" when it is missing.
  return {{"eventLocation", backend::geoPoint(realOf(address, "latitude"), realOf(address, "longitude"))},
          {"eventCPR", textOf(setup, "cpr") == "Yes" ? "Yes" : ""},
          {"eventJobType", setup.value("guardType", Record(1))},
          {"eventLang", setup.value("lang", Record::array())},
          {"eventGender", setup.value("gender", Record("either"))}};
}

Record orderCreatedParams(const Session& s, const port::Calendar& calendar, double now) {
  const Record& setup = s.setup_Event;
  const Record address = setup.value("address", Record::object());
  // The cost counts per guard and hour: 55 with 2 guards for 4 hours gives 440.
  const double total = realOf(setup, "cost") * realOf(setup, "numagents") * realOf(setup, "numhours");
  // The date line gets no hours, as they travel in a field of their own. "armed" is YES for
  // guardType 3 alone; a missing type counts as 1 and gives NO.
  return {{"eventdate", setupDateLine(calendar, setup, now)},
          {"address", textOf(address, "streetDetail") + " " + textOf(address, "street") + "<br>" +
                          textOf(address, "city") + ", " + textOf(address, "region") + " " +
                          textOf(address, "postalCode")},
          {"numguards", setup.value("numagents", Record(0))},
          {"rate", setup.value("cost", Record(0))},
          {"hours", setup.value("numhours", Record(0))},
          {"cpr", setup.value("cpr", Record("No"))},
          {"armed", intOf(setup, "guardType", 1) == 3 ? "YES" : "NO"},
          {"language", setup.value("lang", Record::array())},
          {"attire", setup.value("attire", Record(3))},
          {"info", textOf(setup, "comments")},
          {"totalcost", total},
          {"guardtype", setup.value("guardType", Record(1))},
          {"email", textOf(s.myData, "email")}};
}

}  // namespace

Record PendingOrder::paramsOf(OrderStep of) const {
  switch (of) {
    case OrderStep::CreateEvent:
      return createEvent;
    case OrderStep::ClosestGuards: {
      Record params = closestGuards;
      // The same id travels in two forms: as a pointer to the ClientEvent here, and as bare text
      // in "confirm" for the last call. Both steps need eventId to be set already.
      params["eventid"] = backend::pointer("ClientEvent", eventId);
      return params;
    }
    case OrderStep::OrderCreated: {
      Record params = orderCreated;
      params["confirm"] = eventId;
      return params;
    }
  }
  return Record::object();
}

PendingOrder newOrder(const Session& session, const port::Calendar& calendar, double now, std::string key) {
  PendingOrder order;
  // The key is copied into the record here and moved into the order only at the end. Moved
  // earlier, it would leave orderKey without the key, and pendingOrderOf() would refuse the saved
  // order.
  order.createEvent = createEventRecord(session, calendar, now, key);
  order.closestGuards = closestGuardsParams(session);
  order.orderCreated = orderCreatedParams(session, calendar, now);
  order.clientId = textOf(session.myData, "objectId");
  order.key = std::move(key);
  return order;
}

}  // namespace core
