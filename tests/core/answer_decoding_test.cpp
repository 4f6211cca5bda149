// The backend's list and card answers decoded into checked records: what
// makes no sense is left out with a diagnostic line, an answer without its
// list fails, and every kept text is bounded and clean.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/card_answer.hpp"
#include "core/clean_text.hpp"
#include "core/event_list.hpp"
#include "core/guard_list.hpp"
#include "core/job_list.hpp"
#include "platform/calendar/zone_calendar.hpp"

namespace {

using nlohmann::json;

constexpr std::int64_t kNow = 1799179200;  // 2027-01-05 12:00 in Los Angeles

// A sound event by default; `changes` is laid over it with a shallow update, so a changed
// `location` replaces the whole nested object, `__type` included. The start lies 7200 seconds
// after kNow, which is the `diff` the tests expect once the answer is stored.
json event(const std::string& id, json changes = json::object()) {
  json record = {{"objectId", id},   {"eventSeconds", kNow + 7200}, {"eventLength", 4}, {"numGuards", 2},
                 {"guardType", 1},   {"jobType", 2},                {"attire", 3},      {"baseCost", 35},
                 {"timeZone", -28800}, {"street", "N Spring St"},   {"status", "Pending"},
                 {"location", {{"__type", "GeoPoint"}, {"latitude", 34.05}, {"longitude", -118.24}}}};
  record.update(changes);
  return record;
}

// Appends the closing entry with the server's time, which a sound event answer must end with. The
// default carries half a second on purpose: a stored `diff` must still come out as the whole 7200.
json withClock(json entries, json servertime = kNow + 0.5) {
  entries.push_back({{"servertime", servertime}});
  return entries;
}

struct Lines {
  std::vector<std::string> lines;
  // The returned function holds `this`, so the Lines object must stay in place and outlive each
  // call that was given the note.
  core::Note note() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
  bool has(const std::string& part) const {
    for (const std::string& line : lines) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

TEST(CleanText, DropsControlsAndBrokenBytesAndCutsAtACharacter) {
  struct Case {
    std::string in;
    std::size_t most;
    bool lines;
    std::string out;
  };
  // Only the control byte itself goes: after ESC is dropped, the printable "[31m" stays. The NUL
  // case passes its length, because the literal would otherwise end at the NUL, and the split
  // literals keep a following "b" or "c" from being read as part of the hex escape. "café" takes
  // five bytes, so with room for four the whole two-byte é is left out, not half of it.
  const Case cases[] = {
      {"N Spring St", 400, false, "N Spring St"},
      {std::string("a\0b", 3), 400, false, "ab"},
      {"a\x1b[31mb\x07\bc\r\n\td\x7f", 400, false, "a[31mbcd"},
      {"evil\xe2\x80\xaetxt.exe", 400, false, "eviltxt.exe"},     // right-to-left override
      {"a\xe2\x81\xa6" "b\xc2\x85" "c", 400, false, "abc"},       // isolate, C1 NEL
      {"one\ntwo\n\x07", 400, true, "one\ntwo\n"},
      {"caf\xc3\xa9", 4, false, "caf"},                              // é does not fit
      {"a\xff\xc3(b\xed\xa0\x80", 400, false, "a(b"},               // no UTF-8, a surrogate
      {"\xf0\x9f\x98\x80!", 400, false, "\xf0\x9f\x98\x80!"},
  };
  for (const Case& c : cases) {
    // The trace shows the expected text and not the input, since dump() throws on bytes that are
    // not UTF-8 and some inputs hold such bytes.
    SCOPED_TRACE(json(c.out).dump());
    EXPECT_EQ(core::cleanText(c.in, c.most, c.lines), c.out);
    // The check must agree with the cleaning: it reports a text exactly when cleaning changes it,
    // broken UTF-8 included. The case with a limit of 4 is the exception, as its text is only
    // shortened and has nothing unclean in it.
    EXPECT_EQ(core::hasControlCharacters(c.in, c.lines), c.in != c.out && c.most == 400);
  }
  EXPECT_FALSE(core::hasControlCharacters("two\r\n\tlines", true));
  EXPECT_TRUE(core::hasControlCharacters("two\r\nlines"));
}

TEST(EventAnswer, AnAnswerWithoutAListFailsAndKeepsTheOldList) {
  // A list alone is not enough: an empty array and one whose last entry lacks `servertime` fail
  // too. Of the two bad times, -9.2e18 still fits a signed 64-bit integer and 1e300 does not, so a
  // plain check for overflow would let the first through.
  const json answers[] = {
      json::object(),
      {{"result", "No events"}},
      {{"result", nullptr}},
      {{"result", {{"objectId", "e1"}}}},
      {{"result", json::array()}},
      {{"result", withClock(json::array({event("e1")}), -9.2e18)}},
      {{"result", withClock(json::array({event("e1")}), 1e300)}},
      {{"result", json::array({event("e1"), {{"time", kNow}}})}},
      "a text",
  };
  for (const json& answer : answers) {
    SCOPED_TRACE(answer.dump());
    core::Session s;
    // An earlier list is put in place so that a failed answer can be seen to leave it untouched;
    // the answer has to be judged before the session is written.
    s.myEventData = withClock(json::array({event("old")}));
    Lines diagnostics;
    EXPECT_FALSE(core::storeEventList(s, answer, diagnostics.note()));
    EXPECT_EQ(s.myEventData[0]["objectId"], "old");
    EXPECT_TRUE(diagnostics.has("getEvents: the answer")) << "a line says why";
  }
}

TEST(EventAnswer, EntriesThatMakeNoSenseAreLeftOutWithALineNamingTheField) {
  struct Case {
    json entry;
    const char* why;
  };
  // Each row breaks one thing, so the expected reason is unambiguous. 2147483648.0 is one more
  // than a signed 32-bit integer holds, and 2.5 guards is refused rather than rounded. The braces
  // of the language row build the array ["English", 3], where one bad element rejects the entire
  // event.
  const Case cases[] = {
      {17, "not a record"},
      {"e9", "not a record"},
      {json::array(), "not a record"},
      {event("x", {{"numGuards", -5}}), "numGuards out of range"},
      {event("x", {{"numGuards", 21}}), "numGuards out of range"},
      {event("x", {{"numGuards", 2.5}}), "numGuards out of range"},
      {event("x", {{"baseCost", -700}}), "baseCost out of range"},
      {event("x", {{"baseCost", 1e300}}), "baseCost out of range"},
      {event("x", {{"eventLength", 2147483648.0}}), "eventLength out of range"},
      {event("x", {{"eventLength", 9}}), "eventLength out of range"},
      {event("x", {{"eventSeconds", -9.2e18}}), "eventSeconds out of range"},
      {event("x", {{"eventSeconds", "soon"}}), "eventSeconds out of range"},
      {event("x", {{"timeZone", 1e12}}), "timeZone out of range"},
      {event("x", {{"guardType", 7}}), "guardType out of range"},
      {event("x", {{"street", 12}}), "street is no text"},
      {event("x", {{"location", {{"latitude", 95}, {"longitude", 0}}}}), "location is no position"},
      {event("x", {{"language", {"English", 3}}}), "language holds what is no text"},
      {event("x", {{"objectId", "../x"}}), "objectId is no id"},
      {json{{"eventSeconds", kNow}}, "objectId missing"},
      {json{{"objectId", "x"}}, "eventSeconds missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.dump());
    core::Session s;
    Lines diagnostics;
    // The bad entry stands second, behind a sound one: the answer as a whole must still succeed,
    // and the diagnostic must call it entry 2, counting from 1.
    ASSERT_TRUE(core::storeEventList(s, {{"result", withClock(json::array({event("a"), c.entry}))}},
                                     diagnostics.note()));
    ASSERT_EQ(s.myEventData.size(), 2u) << "the sound event and the closing entry";
    EXPECT_EQ(s.myEventData[0]["objectId"], "a");
    EXPECT_EQ(s.myEventData[0]["diff"], 7200);
    // Comparing all the lines, not searching them, also proves that the sound event and the
    // closing entry cause no line.
    EXPECT_EQ(diagnostics.lines, std::vector<std::string>{std::string("getEvents: entry 2 left out: ") + c.why});
  }
}

TEST(EventAnswer, TextsAreCutAndCleanedAndNotesKeepTheirLines) {
  core::Session s;
  // 1 << 20 is 1,048,576 characters, of which 400 are kept. An overlong or unclean text is
  // repaired here, whereas a field of the wrong type costs the event its place.
  const std::string street(1 << 20, 'x');
  ASSERT_TRUE(core::storeEventList(
      s, {{"result", withClock(json::array({event("a", {{"street", street},
                                                        {"city", std::string("Los\0 Angeles\x1b", 13)},
                                                        {"region", "C\xe2\x80\xae" "A"},
                                                        {"clientNotes", "Side door\nafter 6\x07"},
                                                        {"language", {"Eng\tlish"}}})}))}}));
  const json& kept = s.myEventData[0];
  EXPECT_EQ(kept["street"].get<std::string>().size(), 400u);
  EXPECT_EQ(kept["city"], "Los Angeles");
  EXPECT_EQ(kept["region"], "CA");
  EXPECT_EQ(kept["clientNotes"], "Side door\nafter 6");
  // The tab inside the word is removed without a space in its stead, in list elements as in plain
  // fields.
  EXPECT_EQ(kept["language"], json::array({"English"}));
}

TEST(EventAnswer, AHugeListIsReadOnlyAsFarAsTheBackendSends) {
  json many = json::array();
  // Bare numbers, so that not one of them is a record and any entry kept besides the closing one
  // would be a phantom.
  for (int i = 0; i < 200'000; ++i) many.push_back(i);
  core::Session s;
  Lines diagnostics;
  // The closing entry stands at position 200,001, far past the 1000 entries that are read, and
  // must be found all the same.
  ASSERT_TRUE(core::storeEventList(s, {{"result", withClock(many)}}, diagnostics.note()));
  EXPECT_EQ(s.myEventData.size(), 1u) << "no phantom cards";
  // Of the 1000 entries read, all unsound, five get a line of their own and the other 995 share
  // one. With the line for the 199,000 unread entries that makes at most seven, however long the
  // answer is.
  EXPECT_TRUE(diagnostics.has("getEvents: 995 more entries left out"));
  EXPECT_TRUE(diagnostics.has("getEvents: 199000 entries past the first 1000 left out"));
  EXPECT_LE(diagnostics.lines.size(), 7u);

  json full = json::array();
  for (int i = 0; i < 1005; ++i) full.push_back(event("e" + std::to_string(i)));
  ASSERT_TRUE(core::storeEventList(s, {{"result", withClock(full)}}));
  // Sound events meet the same limit: 1000 of the 1005 are kept, plus the closing entry.
  EXPECT_EQ(s.myEventData.size(), 1001u);
}

TEST(JobAnswer, AServerTimeOutOfRangeFailsAndUnsoundJobsAreLeftOut) {
  const zones::ZoneCalendar calendar("America/Los_Angeles");
  // The job answer is a bare array with the server's time between the jobs and two further arrays.
  // A time that is out of range or no number fails it, even though the job itself is sound.
  for (const json& time : {json(1e300), json(-9.2e18), json("now")}) {
    core::Session s;
    EXPECT_FALSE(core::storeJobList(s, json::array({event("a"), {{"servertime", time}}, {"a"}, json::array()}),
                                    calendar));
  }
  core::Session s;
  Lines diagnostics;
  // Two unsound entries come first, so that the numbering of the kept jobs differs from their
  // places in the answer: "b" is entry 3 but becomes job 1, and "c" becomes job 2.
  const json answer = json::array({42, event("a", {{"baseCost", -700}}), event("b"), event("c"),
                                   {{"servertime", kNow}}, {"1", "2", "3", "4"}, {"c", 7, std::string(40, 'z')}});
  ASSERT_TRUE(core::storeJobList(s, answer, calendar, diagnostics.note()));
  EXPECT_EQ(core::jobCount(s), 2);
  EXPECT_EQ(core::jobAt(s, 1)->at("objectId"), "b");
  // Job 2 is "c", which the answer's last array names. Looking it up by its old place in the
  // answer would give a wrong state.
  EXPECT_EQ(core::availableOf(s, 2), "Accepted");
  EXPECT_EQ(s.jobid.size(), 2u) << "the count follows the jobs kept";
  // The number 7 and the text of 40 characters are dropped from the array one by one, without
  // failing the answer and without a line.
  EXPECT_EQ(s.jobstatus, json::array({"c"})) << "only ids";
  EXPECT_EQ(diagnostics.lines, (std::vector<std::string>{"getJobs: entry 1 left out: not a record",
                                                         "getJobs: entry 2 left out: baseCost out of range"}));
}

TEST(GuardAnswer, GuardsWithoutAnIdOrWithABadPhotoAreLeftOutAndNoListFails) {
  for (const json& answer : {json::object(), json{{"result", "none"}}, json{{"result", {{"objectId", "g1"}}}}}) {
    EXPECT_FALSE(core::guardListOf(answer)) << answer.dump();
  }
  const json photo = {{"__type", "File"}, {"name", "g1.jpg"}, {"url", "http://files.example.test/g1.jpg"}};
  // Entries 2, 3 and 4 are unsound: no record, no id, and a photo whose url holds a control
  // character. The last one has no photo at all, which is allowed.
  json list = json::array({{{"objectId", "g1"}, {"userPhoto", photo}}, 5, {{"firstName", "No id"}},
                           {{"objectId", "g4"}, {"userPhoto", {{"url", "http://x/\x1b"}}}}, {{"objectId", "g5"}}});
  // Brings the list to 35 entries, 15 more than are read.
  for (int i = 0; i < 30; ++i) list.push_back({{"objectId", "m" + std::to_string(i)}});
  Lines diagnostics;
  const auto guards = core::guardListOf({{"result", list}}, diagnostics.note());
  ASSERT_TRUE(guards);
  // The limit counts entries read, not guards kept: the three left out are not made up for from
  // the entries past the twentieth.
  EXPECT_EQ(guards->size(), 17u) << "of the first 20 entries, three are of no use";
  EXPECT_EQ((*guards)[0]["userPhoto"], photo);
  EXPECT_EQ((*guards)[1]["objectId"], "g5");
  EXPECT_TRUE(diagnostics.has("getGuards: entry 4 left out: userPhoto is no file"));
  EXPECT_TRUE(diagnostics.has("getGuards: 15 entries past the first 20 left out"));
}

TEST(CardAnswer, OnlyASoundCardIsTaken) {
  const json sound = {{"default_source", "card_1AbC"},
                      {"sources", {{"data", json::array({{{"last4", "4242"}, {"exp_month", 8}, {"exp_year", 2029}}})}}}};
  const auto card = core::storedCardOf({{"result", sound}});
  ASSERT_TRUE(card);
  EXPECT_EQ(card->source, "card_1AbC");
  EXPECT_EQ(card->last4, "4242");
  EXPECT_EQ(card->month, 8);
  EXPECT_EQ(card->year, 2029);

  struct Case {
    const char* pointer;
    json value;
    const char* why;
  };
  // Each row replaces the value at one JSON pointer, where the 0 is an index into the `data`
  // array. An empty source and one with a control character give the same line, and an emptied
  // list is reported as no card before any card field is looked at.
  const Case cases[] = {
      {"/default_source", "", "default_source missing or out of range"},
      {"/default_source", "card\x1b", "default_source missing or out of range"},
      {"/sources/data", json::array(), "the answer holds no card"},
      {"/sources/data/0/last4", "42a2", "card last4 is no four digits"},
      {"/sources/data/0/last4", "42424", "card last4 is no four digits"},
      {"/sources/data/0/exp_month", 13, "card exp_month out of range"},
      {"/sources/data/0/exp_year", 1e300, "card exp_year out of range"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that the damage of one row does not carry over into the next.
    json answer = sound;
    answer[json::json_pointer(c.pointer)] = c.value;
    Lines diagnostics;
    EXPECT_FALSE(core::storedCardOf({{"result", answer}}, diagnostics.note())) << c.pointer;
    EXPECT_EQ(diagnostics.lines, std::vector<std::string>{std::string("updatecreditcard: ") + c.why});
  }
  EXPECT_FALSE(core::storedCardOf({{"result", "card"}}));
}

}  // namespace
