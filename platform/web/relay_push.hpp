#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/port/event_loop.hpp"
#include "platform/port/http.hpp"
#include "platform/port/push.hpp"
#include "platform/relay/badge.hpp"
#include "platform/relay/relay_cursor.hpp"

namespace relay {
class RelayClient;
}

namespace web {

// Push notifications in a browser page. Registering gives this installation
// a device token of its own, made once and kept in the documents folder,
// and reports it as Registered; while the page is shown it long-polls the
// backend's push relay for that token and hands each notification to the
// sink on the app thread. The last one handled is kept beside the token, so
// polling goes on from there after the page was hidden (it rests
// meanwhile: the browser may freeze it), reloaded or cut off.
//
// For while the page is closed it also subscribes the browser to Web Push
// (browser_push.js); a notification the person tapped comes back through
// `tapped`, with its relay seq, and reaches the app once: whichever of the
// tap and the relay comes second is dropped.
class RelayPush final : public port::PushService {
 public:
  using Sink = std::function<void(const port::PushEvent&)>;
  // What it asks of the page (browser_push.js); any may be empty.
  struct Page {
    std::function<void(const std::string& deviceToken)> subscribe;  // to Web Push, for this token
    std::function<void(int)> showBadge;
    std::function<void(std::uint64_t seq)> handled;  // its shown notification may go
  };

  // `http` and `loop` must outlive it; an empty relay URL only registers.
  RelayPush(port::EventLoop& loop, port::HttpClient& http, const std::filesystem::path& documents,
            std::string relayUrl, Sink sink, Page page = {});
  RelayPush(const RelayPush&) = delete;
  RelayPush& operator=(const RelayPush&) = delete;
  ~RelayPush() override;

  void registerForNotifications() override;
  // The app's badge number, also on the app's icon where the browser has
  // the Badging API. A notification from the relay raises it by one before
  // the app gets it, as a phone's system does.
  void setBadge(int number) override { badge_.set(number); }
  int badge() const override { return badge_.number(); }

  // The page hidden: the poll rests. Shown again: it goes on from the last
  // notification handled.
  void pause();
  void resume();

  // A notification the person tapped: its data and alert, and its relay seq
  // (0 when it has none). The one that opened the page is handed over as the
  // launch argument instead: `launchedWith` only marks its seq as handled.
  void tapped(const nlohmann::json& payload, const std::string& alertText, std::uint64_t seq);
  void launchedWith(std::uint64_t seq);

  bool polling() const;
  // The seq of the last notification the relay handed over.
  std::uint64_t cursor() const;

 private:
  void startPolling();
  void fromRelay(const port::PushEvent& event, std::uint64_t seq);
  void deliver(const port::PushEvent& event);

  port::EventLoop& loop_;
  port::HttpClient& http_;
  std::filesystem::path tokenFile_;
  relay::RelayCursor cursor_;
  std::string relayUrl_;
  std::string token_;  // empty until registered
  Sink sink_;
  Page page_;
  relay::Badge badge_;
  bool paused_ = false;
  std::set<std::uint64_t> tappedFirst_;  // seqs handed over by a tap before the relay had them
  std::unique_ptr<relay::RelayClient> relay_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace web
