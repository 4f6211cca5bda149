// The order kept between the app's runs, read back, and the records that
// are no such order.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/pending_order_file.hpp"
#include "tests/core/pending_order_fixture.hpp"

namespace {

using core::OrderStep;
using core::PendingOrder;
using nlohmann::json;

using testing_support::anOrder;
// The fixture's key has 24 characters, and the bad keys below are variations on it.
const char* const kKey = testing_support::kOrderKey;

TEST(PendingOrder, ReadsBackWhatItKeptAndRefusesWhatIsNotAnOrder) {
  PendingOrder order = anOrder();
  order.step = OrderStep::OrderCreated;
  order.eventId = "e1";
  // Going through text and back makes the test read what a stored file would hold, not the
  // in-memory record.
  const json kept = json::parse(core::toRecord(order).dump());
  const auto back = core::pendingOrderOf(kept);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->key, kKey);
  EXPECT_EQ(back->clientId, "c1");
  EXPECT_EQ(back->step, OrderStep::OrderCreated);
  EXPECT_EQ(back->eventId, "e1");
  EXPECT_EQ(back->paramsOf(OrderStep::CreateEvent), order.createEvent);
  EXPECT_EQ(back->paramsOf(OrderStep::OrderCreated), order.paramsOf(OrderStep::OrderCreated));

  // Gives a copy of the good record with one field replaced, or removed when the value is null, so
  // each row built with it has a single reason to be refused.
  const auto with = [&](const char* field, json value) {
    json changed = kept;
    if (value.is_null()) {
      changed.erase(field);
    } else {
      changed[field] = value;
    }
    return changed;
  };
  // The key with other characters is also 24 long, so its length cannot be what refuses it. The
  // last row's key is well formed, but createEvent still carries the old orderKey.
  const std::vector<std::pair<const char*, json>> refused = {
      {"not an object", json::array({kept})},
      {"a short key", with("key", "abc")},
      {"a key of other characters", with("key", "AbCdEfGhIjKlMnOp;DROP--x")},
      {"no Client", with("clientId", "")},
      {"a step past the last", with("step", 3)},
      {"a negative step", with("step", -1)},
      {"a step as text", with("step", "2")},
      {"a later step without its event", with("eventId", "")},
      {"no createEvent record", with("createEvent", nullptr)},
      {"parameters that are not a record", with("orderCreated", "x")},
      {"a record of another attempt", with("key", "ZZZZEfGhIjKlMnOpQrStUvWx")},
  };
  for (const auto& [label, record] : refused) EXPECT_FALSE(core::pendingOrderOf(record)) << label;
}

}  // namespace
