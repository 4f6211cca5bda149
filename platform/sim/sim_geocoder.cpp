/*
 * Each look-up logs its query, picks its answer from the canned lists at once and hands the
 * callback to later(), which runs it as a task on the loop. The answer is therefore settled when
 * the question is asked, and one set during the delay changes only later look-ups.
 */
#include "platform/sim/sim_geocoder.hpp"

#include <cmath>

namespace sim {
namespace {

bool near(port::GeoPosition a, port::GeoPosition b) {
  return std::fabs(a.latitude - b.latitude) <= 1e-6 && std::fabs(a.longitude - b.longitude) <= 1e-6;
}

}  // namespace

SimGeocoder::SimGeocoder(port::EventLoop& loop) : loop_(loop), alive_(std::make_shared<bool>(true)) {}

// The task holds only a weak pointer to alive_, which expires with this object, so an answer still
// waiting then is dropped without its callback.
void SimGeocoder::later(std::function<void()> answer) {
  loop_.postAt(loop_.uptimeMs() + delay_,
               [alive = std::weak_ptr<bool>(alive_), answer = std::move(answer)] {
                 if (!alive.expired()) answer();
               });
}

void SimGeocoder::forward(const std::string& query,
                          std::function<void(const port::ForwardGeocodeResult&)> done) {
  forwardQueries_.push_back(query);
  port::ForwardGeocodeResult result{"not found", {}, true};
  // Searching from the back lets a newer entry override an older one that stays in the list.
  for (auto it = forwardAnswers_.rbegin(); it != forwardAnswers_.rend(); ++it) {
    if (it->query == query) {
      result = it->result;
      break;
    }
  }
  later([done = std::move(done), result] {
    if (done) done(result);
  });
}

void SimGeocoder::reverse(port::GeoPosition position,
                          std::function<void(const port::ReverseGeocodeResult&)> done) {
  reverseQueries_.push_back(position);
  port::ReverseGeocodeResult result{"not found", {}};
  for (auto it = reverseAnswers_.rbegin(); it != reverseAnswers_.rend(); ++it) {
    if (near(it->position, position)) {
      result = it->result;
      break;
    }
  }
  later([done = std::move(done), result] {
    if (done) done(result);
  });
}

void SimGeocoder::setForward(const std::string& query, port::GeoPosition position) {
  forwardAnswers_.push_back({query, {{}, position}});
}

void SimGeocoder::setForwardError(const std::string& query, const std::string& error) {
  forwardAnswers_.push_back({query, {error, {}}});
}

void SimGeocoder::setReverse(port::GeoPosition position, port::PostalAddress address) {
  reverseAnswers_.push_back({position, {{}, std::move(address)}});
}

void SimGeocoder::setReverseError(port::GeoPosition position, const std::string& error) {
  reverseAnswers_.push_back({position, {error, {}}});
}

}  // namespace sim
