#include "platform/web/unready_services.hpp"

namespace web {
namespace {

constexpr const char* kNotYet = "not on this device yet";

}  // namespace

void UnreadyGeocoder::forward(const std::string& /*query*/,
                              std::function<void(const port::ForwardGeocodeResult&)> done) {
  loop_.post([done = std::move(done)] {
    if (done) done({.error = std::string("address look-up: ") + kNotYet});
  });
}

void UnreadyGeocoder::reverse(port::GeoPosition /*position*/,
                              std::function<void(const port::ReverseGeocodeResult&)> done) {
  loop_.post([done = std::move(done)] {
    if (done) done({.error = std::string("address look-up: ") + kNotYet});
  });
}

}  // namespace web
