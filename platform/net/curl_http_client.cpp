/*
 * Runs HTTP transfers on one worker thread and brings their results back through the event loop.
 * send stores the callbacks under an id and queues a spec; the worker makes a Transfer of it,
 * drives it with a curl multi handle and posts the response, which complete matches to the id. The
 * mutex guards just the two queues and the stop flag, while the callbacks stay with the app thread
 * and need no lock.
 */
#include "platform/net/curl_http_client.hpp"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include "platform/net/transfer.hpp"

namespace net {

namespace {

void initialiseCurlOnce() {
  static std::once_flag once;
  // Global setup has to come before other curl calls, and call_once keeps it single when several
  // clients are created.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// What the app gave for each request under way, by id.
struct CurlHttpClient::Callbacks {
  struct Entry {
    std::function<void(port::HttpResponse)> done;
    std::function<void(const port::HttpProgress&)> onProgress;
    bool cancelled = false;
  };
  std::unordered_map<port::RequestId, Entry> entries;

  // Ends a request: its completion runs, unless it already ended; a
  // cancelled one ends as cancelled whatever the network said.
  void complete(port::RequestId id, port::HttpResponse response) {
    const auto found = entries.find(id);
    if (found == entries.end()) return;
    auto done = std::move(found->second.done);
    if (found->second.cancelled) {
      response = port::HttpResponse{};
      response.transportError = "cancelled";
    }
    // The entry goes before done runs, so the callback can call send, which may rehash the map, or
    // cancel this same id without harm.
    entries.erase(found);
    if (done) done(std::move(response));
  }

  void progress(port::RequestId id, const port::HttpProgress& moved) {
    const auto found = entries.find(id);
    if (found != entries.end() && found->second.onProgress) found->second.onProgress(moved);
  }
};

// The curl thread: one multi handle, fed through a queue.
class CurlHttpClient::Worker {
 public:
  Worker(port::EventLoop& loop, std::weak_ptr<Callbacks> callbacks)
      : loop_(loop), callbacks_(std::move(callbacks)), multi_(curl_multi_init()) {
    // Started in the body, not the initialiser list, because run uses members such as the mutex
    // and active_ that must be constructed first.
    thread_ = std::thread([this] { run(); });
  }

  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake();
    // The join comes before the cleanup because run still uses multi_ and detaches its remaining
    // transfers on the way out.
    thread_.join();
    if (multi_ != nullptr) curl_multi_cleanup(multi_);
  }

  void start(TransferSpec spec) {
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(spec));
    }
    wake();
  }

  void abort(port::RequestId id) {
    {
      std::lock_guard lock(mutex_);
      aborted_.push_back(id);
    }
    wake();
  }

 private:
  void wake() {
    // Makes curl_multi_poll return early. A wakeup sent while the thread is not polling counts for
    // the next poll, so a request queued just before it is not left waiting.
    if (multi_ != nullptr) curl_multi_wakeup(multi_);
  }

  // Hands a completion to the app thread.
  void deliver(port::RequestId id, port::HttpResponse response) {
    // The task carries a weak pointer and locks it only when it runs, so a task that outlives the
    // client does nothing.
    loop_.post([callbacks = callbacks_, id, response = std::move(response)]() mutable {
      if (const auto alive = callbacks.lock()) alive->complete(id, std::move(response));
    });
  }

  void begin(TransferSpec spec) {
    // Copied now because spec is moved into the transfer below.
    const port::RequestId id = spec.id;
    Transfer::ProgressSink sink;
    if (spec.wantsProgress) {
      // Called on the curl thread during curl_multi_perform, so it posts a copy of the numbers and
      // leaves the app's callback to the loop.
      sink = [this, id](const port::HttpProgress& moved) {
        loop_.post([callbacks = callbacks_, id, moved] {
          if (const auto alive = callbacks.lock()) alive->progress(id, moved);
        });
      };
    }
    auto transfer = std::make_unique<Transfer>(std::move(spec), std::move(sink));
    std::string failure = transfer->setupError();
    if (failure.empty() && multi_ == nullptr) failure = "network error: no transfer queue";
    if (failure.empty() && curl_multi_add_handle(multi_, transfer->handle()) != CURLM_OK) {
      failure = "network error: transfer not started";
    }
    // A request that cannot start still ends with a response, by the same route as a finished one;
    // the transfer is destroyed on return.
    if (!failure.empty()) {
      port::HttpResponse response;
      response.transportError = std::move(failure);
      deliver(id, std::move(response));
      return;
    }
    // Keyed by easy handle, which is how curl names a finished transfer. std::move only casts
    // here, so handle() is still read from a valid pointer.
    active_.emplace(transfer->handle(), std::move(transfer));
  }

  // Delivers nothing, since cancel posts the completion itself. An id that has already finished is
  // not found and is ignored.
  void drop(port::RequestId id) {
    for (auto it = active_.begin(); it != active_.end(); ++it) {
      if (it->second->id() == id) {
        curl_multi_remove_handle(multi_, it->first);
        active_.erase(it);
        return;
      }
    }
  }

  void collectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      const auto found = active_.find(message->easy_handle);
      if (found == active_.end()) continue;
      // Read before curl_multi_remove_handle, which invalidates the message.
      const CURLcode code = message->data.result;
      std::unique_ptr<Transfer> transfer = std::move(found->second);
      active_.erase(found);
      curl_multi_remove_handle(multi_, transfer->handle());
      deliver(transfer->id(), transfer->finish(code));
    }
  }

  void run() {
    while (true) {
      std::deque<TransferSpec> incoming;
      std::vector<port::RequestId> aborted;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) break;
        // Swapping empties the queues under a brief lock, so send and cancel need not wait while
        // transfers are set up or dropped.
        incoming.swap(incoming_);
        aborted.swap(aborted_);
      }
      // Starts come before aborts: a request sent and cancelled between two rounds is in both
      // queues, and in the other order drop would miss it and the transfer would run on.
      for (auto& spec : incoming) begin(std::move(spec));
      for (const port::RequestId id : aborted) drop(id);
      if (multi_ == nullptr) {
        std::unique_lock lock(mutex_);
        idle_.wait_for(lock, std::chrono::milliseconds(100));
        continue;
      }
      int running = 0;
      curl_multi_perform(multi_, &running);
      collectFinished();
      // Sleeps until there is socket activity, a curl timeout, a wakeup or one second has passed.
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    for (auto& [easy, transfer] : active_) curl_multi_remove_handle(multi_, easy);
    active_.clear();
  }

  port::EventLoop& loop_;
  const std::weak_ptr<Callbacks> callbacks_;
  CURLM* const multi_;
  std::mutex mutex_;
  std::condition_variable idle_;
  std::deque<TransferSpec> incoming_;
  std::vector<port::RequestId> aborted_;
  bool stopping_ = false;
  std::map<CURL*, std::unique_ptr<Transfer>> active_;  // curl thread only
  std::thread thread_;
};

CurlHttpClient::CurlHttpClient(port::EventLoop& loop) : loop_(loop), callbacks_(std::make_shared<Callbacks>()) {
  // Must precede the Worker, whose constructor calls curl_multi_init.
  initialiseCurlOnce();
  worker_ = std::make_unique<Worker>(loop_, callbacks_);
}

CurlHttpClient::~CurlHttpClient() {
  worker_.reset();     // no more posts
  callbacks_.reset();  // posted tasks find nobody
}

port::RequestId CurlHttpClient::send(port::HttpRequest request, std::function<void(port::HttpResponse)> done) {
  const port::RequestId id = nextId_++;
  // wantsProgress is taken here, before onProgress is moved into the entry below.
  TransferSpec spec{.id = id,
                    .method = std::move(request.method),
                    .url = std::move(request.url),
                    .headers = std::move(request.headers),
                    .body = std::move(request.body),
                    .downloadTo = std::move(request.downloadTo),
                    .timeoutMs = request.timeoutMs,
                    .wantsProgress = static_cast<bool>(request.onProgress)};
  // Stored before the worker starts, because complete ignores an id without an entry.
  callbacks_->entries.emplace(id, Callbacks::Entry{std::move(done), std::move(request.onProgress)});
  worker_->start(std::move(spec));
  return id;
}

void CurlHttpClient::cancel(port::RequestId id) {
  const auto found = callbacks_->entries.find(id);
  if (found == callbacks_->entries.end() || found->second.cancelled) return;
  // The flag also covers a response already posted by the worker: whichever task runs first ends
  // the request as cancelled, and the later one finds no entry.
  found->second.cancelled = true;
  found->second.onProgress = nullptr;
  worker_->abort(id);
  loop_.post([callbacks = std::weak_ptr(callbacks_), id] {
    if (const auto alive = callbacks.lock()) alive->complete(id, port::HttpResponse{});
  });
}

}  // namespace net
