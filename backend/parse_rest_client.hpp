#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/backend_config.hpp"
#include "backend/backend_service.hpp"
#include "platform/port/directories.hpp"
#include "platform/port/event_loop.hpp"
#include "platform/port/http.hpp"

namespace backend {

// The backend service over the Parse REST API. The HTTP client and the loop
// must outlive it; destroying it cancels what is still under way. No
// operation is retried.
class ParseRestClient final : public BackendService {
 public:
  ParseRestClient(port::HttpClient& http, port::EventLoop& loop, port::Directories directories,
                  BackendConfig config);
  ParseRestClient(const ParseRestClient&) = delete;
  ParseRestClient& operator=(const ParseRestClient&) = delete;
  ~ParseRestClient() override;

  void signIn(const std::string& username, const std::string& password, Handler done) override;
  void fetchCurrentUser(Handler done) override;
  void signUp(const nlohmann::json& fields, Handler done) override;
  void saveUser(const std::string& objectId, const nlohmann::json& fields, Handler done) override;
  void queryObjects(const std::string& className, const Query& query, Handler done) override;
  void saveObject(const std::string& className, const std::string& objectId, const nlohmann::json& fields,
                  Handler done) override;
  void storeFile(const std::string& fileName, Handler done, ProgressHandler progress = {}) override;
  void callFunction(const std::string& name, const nlohmann::json& params, Handler done) override;
  void callFunctionTaking(const std::string& name, const nlohmann::json& params, TakingHandler done) override;
  void fetchConfig(Handler done) override;
  void registerInstallation(const nlohmann::json& fields, Handler done) override;
  void saveInstallation(const std::string& objectId, const nlohmann::json& fields, Handler done) override;
  void requestPasswordReset(const std::string& email, Handler done) override;
  void logOut(Handler done) override;

  void setSessionToken(std::string token) override;
  std::string sessionToken() const override;
  port::Headers fileAccessHeaders(const std::string& url) const override;

 private:
  // What to do with a successful answer before the caller sees it.
  enum class Finish { Plain, AdoptSession, DropSession, Records };

  // One request to send.
  struct Exchange {
    std::string method{};
    std::string path{};  // below the server URL, pieces already checked
    std::vector<std::pair<std::string, std::string>> query{};
    std::optional<nlohmann::json> body{};  // sent as JSON
    std::string rawBody{};                 // sent as it is when there is no JSON body
    std::string contentType = "application/json";
    bool withSession = true;
    // Sent instead of the session held (log-out: the one just forgotten).
    std::optional<std::string> ownSession{};
    int timeoutMs = 0;
    std::function<void(const port::HttpProgress&)> onProgress{};
    Finish finish = Finish::Plain;
  };

  struct State;

  void send(Exchange exchange, Handler done);
  // As send, the result handed over to `done` to keep what it wants of it.
  void sendTaking(Exchange exchange, TakingHandler done);
  // The request for one page of records: `limit` of them after `skip`.
  static Exchange queryExchange(const std::string& className, const Query& query, int limit, int skip);
  // Reads every record from `skip` on, page by page, adding to `gathered`.
  void queryPages(const std::string& className, const Query& query, int skip,
                  std::shared_ptr<nlohmann::json> gathered, Handler done);
  // Ends an operation that was not sent, on the loop.
  void reject(const std::string& operation, std::string why, Handler done);
  void settleLocally(Result result, Handler done);
  bool checkPiece(const std::string& operation, const char* what, const std::string& piece, Handler& done);
  bool checkRecord(const std::string& operation, const nlohmann::json& fields, Handler& done);

  port::HttpClient& http_;
  port::EventLoop& loop_;
  port::Directories directories_;
  std::shared_ptr<State> state_;
};

}  // namespace backend
