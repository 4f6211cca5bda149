#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/port/event_loop.hpp"
#include "platform/port/geocoder.hpp"

namespace sim {

// Address lookups answered from canned results, after a delay on the loop.
// The latest result given for a query or a position wins; a position matches
// within 1e-6 degrees. Anything else fails with "not found" (a forward
// search as a place the service does not know); a given error stands for a
// look-up that could not be made.
class SimGeocoder final : public port::Geocoder {
 public:
  explicit SimGeocoder(port::EventLoop& loop);

  void forward(const std::string& query,
               std::function<void(const port::ForwardGeocodeResult&)> done) override;
  void reverse(port::GeoPosition position,
               std::function<void(const port::ReverseGeocodeResult&)> done) override;

  void setForward(const std::string& query, port::GeoPosition position);
  void setForwardError(const std::string& query, const std::string& error);
  void setReverse(port::GeoPosition position, port::PostalAddress address);
  void setReverseError(port::GeoPosition position, const std::string& error);
  // 100 ms unless changed.
  void setDelay(port::Millis ms) { delay_ = ms; }

  // What the app asked, in order.
  const std::vector<std::string>& forwardQueries() const { return forwardQueries_; }
  const std::vector<port::GeoPosition>& reverseQueries() const { return reverseQueries_; }

 private:
  struct ForwardAnswer {
    std::string query;
    port::ForwardGeocodeResult result;
  };
  struct ReverseAnswer {
    port::GeoPosition position;
    port::ReverseGeocodeResult result;
  };
  void later(std::function<void()> answer);

  port::EventLoop& loop_;
  std::shared_ptr<bool> alive_;
  port::Millis delay_ = 100;
  std::vector<ForwardAnswer> forwardAnswers_;
  std::vector<ReverseAnswer> reverseAnswers_;
  std::vector<std::string> forwardQueries_;
  std::vector<port::GeoPosition> reverseQueries_;
};

}  // namespace sim
