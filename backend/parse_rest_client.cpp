/*
 * Turns each backend operation into an HTTP request to a Parse server and the answer into a Result
 * for the caller's handler. An operation checks its arguments, fills an Exchange and passes it to
 * sendTaking, directly or through send; there the request is built, logged and sent, and the
 * Exchange's Finish step is applied before the handler runs. Calls refused before sending end
 * through reject and settleLocally, which post the outcome to the loop. Settings, the session
 * token and the requests under way sit in a shared State that callbacks hold weakly, which is how
 * they notice that the client is gone.
 */
#include "backend/parse_rest_client.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <system_error>
#include <utility>

#include "backend/log_masking.hpp"
#include "backend/response_mapping.hpp"
#include "backend/upload_name.hpp"
#include "backend/url_pieces.hpp"

namespace backend {

namespace {

std::string toText(const nlohmann::json& value) {
  // With the default handler dump throws on text that is not valid UTF-8; here the bad bytes are
  // replaced instead.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Paths are appended with a slash of their own, so a base ending in "/parse//" is cut to "/parse".
// A base of slashes alone becomes empty, which sendTaking refuses as no address.
std::string trimmedBase(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

// Where records of a class live; the built-in classes have routes of their own.
std::string classPath(const std::string& className) {
  static const std::map<std::string, std::string, std::less<>> kBuiltIn{
      {"_User", "/users"}, {"_Role", "/roles"}, {"_Installation", "/installations"}, {"_Session", "/sessions"}};
  const auto found = kBuiltIn.find(className);
  // "_User" gives "/users", "questions" gives "/classes/questions". The name is joined unescaped,
  // so callers run checkPiece on it first.
  return found != kBuiltIn.end() ? found->second : "/classes/" + className;
}

std::optional<std::string> readWhole(const std::filesystem::path& file) {
  // Opened at the end so that tellg gives the size at once. An empty file yields an empty string;
  // only a failure to open, measure or read it in full yields nullopt.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
  return bytes;
}

// How much of a request's or an answer's JSON the log shows.
constexpr std::size_t kLoggedCharacters = 1000;

// The order of the pages of a query for every record: the caller's, then
// objectId, so that records sorting alike keep one place between requests.
std::string pagingOrder(const std::string& order) {
  if (order.empty()) return "createdAt,objectId";
  std::size_t start = 0;
  while (start <= order.size()) {
    // find gives npos for the last key, and min turns that into the end of the text; start then
    // passes the size and the loop ends. So "name" becomes "name,objectId", while "name,-objectId"
    // is returned unchanged at its second key.
    const std::size_t end = std::min(order.find(',', start), order.size());
    const std::string key = order.substr(start, end - start);
    if (key == "objectId" || key == "-objectId") return order;
    start = end + 1;
  }
  return order + ",objectId";
}

// A query parameter for the log: JSON masked, anything else as it is.
std::string describeParameter(const std::string& value) {
  // The last argument turns exceptions off: text that is no JSON, such as an order of "createdAt",
  // comes back as a discarded value.
  const nlohmann::json parsed = nlohmann::json::parse(value, nullptr, false);
  return parsed.is_discarded() ? value : describeJson(parsed);
}

}  // namespace

// Held by shared_ptr so that callbacks can keep a weak_ptr to it and need not touch the client
// itself.
struct ParseRestClient::State {
  explicit State(BackendConfig settings)
      : config(std::move(settings)), baseUrl(trimmedBase(config.serverUrl)) {
    // Every request has a time limit.
    if (config.timeoutMs <= 0) config.timeoutMs = BackendConfig{}.timeoutMs;
    if (config.fileTimeoutMs <= 0) config.fileTimeoutMs = BackendConfig{}.fileTimeoutMs;
  }

  // The log lines are built only while somebody listens.
  bool logging() const { return static_cast<bool>(config.logger); }

  void log(const std::string& line) const {
    if (logging()) config.logger("backend " + line);
  }

  // Must stay declared before baseUrl, whose initialiser reads config.serverUrl after the settings
  // have been moved in here.
  BackendConfig config;
  std::string baseUrl;
  // Empty means no session; sendTaking then leaves the session header out.
  std::string sessionToken;
  // Requests under way, by our own serial number (the id is known once sent).
  std::map<std::uint64_t, std::optional<port::RequestId>> pending;
  // Only counts up, so a completion cannot erase the entry of another request.
  std::uint64_t nextSerial = 1;
};

ParseRestClient::ParseRestClient(port::HttpClient& http, port::EventLoop& loop, port::Directories directories,
                                 BackendConfig config)
    : http_(http),
      loop_(loop),
      directories_(std::move(directories)),
      state_(std::make_shared<State>(std::move(config))) {}

ParseRestClient::~ParseRestClient() {
  // The map is taken out and the client's hold on State given up before anything is cancelled, so
  // that a completion run by cancel cannot alter the map being walked. Entries without an id have
  // none to cancel by.
  const auto pending = std::move(state_->pending);
  state_.reset();  // completions that still come find nobody
  for (const auto& [serial, id] : pending) {
    if (id) http_.cancel(*id);
  }
}

// Takes effect with the next request built; those already sent carry the token they were built
// with.
void ParseRestClient::setSessionToken(std::string token) { state_->sessionToken = std::move(token); }

std::string ParseRestClient::sessionToken() const { return state_->sessionToken; }

// Goes out without the session held. On success sendTaking stores the new token before `done`
// runs, so calls made from `done` already use it; on failure the earlier token stays.
void ParseRestClient::signIn(const std::string& username, const std::string& password, Handler done) {
  Exchange exchange{.method = "POST", .path = "/login"};
  exchange.body = nlohmann::json{{"username", username}, {"password", password}};
  exchange.withSession = false;
  exchange.finish = Finish::AdoptSession;
  send(std::move(exchange), std::move(done));
}

// Names no user in the path: the session header tells the server whose record is wanted.
void ParseRestClient::fetchCurrentUser(Handler done) {
  send(Exchange{.method = "GET", .path = "/users/me"}, std::move(done));
}

void ParseRestClient::signUp(const nlohmann::json& fields, Handler done) {
  if (!checkRecord("signUp", fields, done)) return;
  Exchange exchange{.method = "POST", .path = "/users"};
  exchange.body = fields.is_null() ? nlohmann::json::object() : fields;
  exchange.withSession = false;
  // Signing up does not sign in: the token in the answer is removed before the handler sees it,
  // and the session held stays as it was.
  exchange.finish = Finish::DropSession;
  send(std::move(exchange), std::move(done));
}

void ParseRestClient::saveUser(const std::string& objectId, const nlohmann::json& fields, Handler done) {
  if (!checkPiece("saveUser", "object id", objectId, done) || !checkRecord("saveUser", fields, done)) return;
  Exchange exchange{.method = "PUT", .path = "/users/" + objectId};
  exchange.body = fields.is_null() ? nlohmann::json::object() : fields;
  send(std::move(exchange), std::move(done));
}

void ParseRestClient::queryObjects(const std::string& className, const Query& query, Handler done) {
  if (!checkPiece("queryObjects", "class name", className, done)) return;
  // A null condition counts as none; queryExchange leaves it out.
  if (!query.where.is_null() && !query.where.is_object()) {
    reject("queryObjects", "The query's condition is not a record.", std::move(done));
    return;
  }
  if (!query.all) {
    send(queryExchange(className, query, query.limit, 0), std::move(done));
    return;
  }
  // With a size of zero or less no page would ever count as short, and queryPages would go on
  // asking for the same records.
  if (query.pageSize <= 0) {
    reject("queryObjects", "The page size is not positive.", std::move(done));
    return;
  }
  // One shared array collects the records of every page, as each page is answered in a callback of
  // its own.
  queryPages(className, query, 0, std::make_shared<nlohmann::json>(nlohmann::json::array()), std::move(done));
}

// Leaves out whatever is empty or zero, so the server's defaults apply. The third page of 1000
// goes out with limit=1000 and skip=2000, the first without skip.
ParseRestClient::Exchange ParseRestClient::queryExchange(const std::string& className, const Query& query, int limit,
                                                         int skip) {
  Exchange exchange{.method = "GET", .path = classPath(className)};
  if (query.where.is_object() && !query.where.empty()) exchange.query.emplace_back("where", toText(query.where));
  const std::string order = query.all ? pagingOrder(query.order) : query.order;
  if (!order.empty()) exchange.query.emplace_back("order", order);
  if (limit > 0) exchange.query.emplace_back("limit", std::to_string(limit));
  if (skip > 0) exchange.query.emplace_back("skip", std::to_string(skip));
  exchange.finish = Finish::Records;
  return exchange;
}

void ParseRestClient::queryPages(const std::string& className, const Query& query, int skip,
                                 std::shared_ptr<nlohmann::json> gathered, Handler done) {
  // The handler runs only while this client lives (send's guarantee), so
  // it may ask for the next page.
  send(queryExchange(className, query, query.pageSize, skip),
       [this, className, query, skip, gathered, done = std::move(done)](const Result& page) {
         // One failed page fails the whole read, and the records gathered before it are not handed
         // over.
         if (!page.ok()) {
           if (done) done(page);
           return;
         }
         for (const auto& record : page.results) gathered->push_back(record);
         // Only a short page ends the read. With 2500 records and pages of 1000, the third brings
         // 500 and is the last; with exactly 2000, a third request is needed and brings none.
         if (static_cast<int>(page.results.size()) >= query.pageSize) {
           queryPages(className, query, skip + query.pageSize, gathered, done);
           return;
         }
         // The last page's answer serves as the frame; its own records are replaced by the full
         // list, both in `results` and in `response`. Nothing reads `gathered` afterwards, so it
         // can be moved from.
         Result whole = page;
         whole.results = std::move(*gathered);
         whole.response["results"] = whole.results;
         if (done) done(whole);
       });
}

void ParseRestClient::saveObject(const std::string& className, const std::string& objectId,
                                 const nlohmann::json& fields, Handler done) {
  if (!checkPiece("saveObject", "class name", className, done) ||
      !checkPiece("saveObject", "object id", objectId, done) || !checkRecord("saveObject", fields, done)) {
    return;
  }
  // The built-in classes keep their routes here too: "_User" with the id "abc" is a PUT to
  // "/users/abc".
  Exchange exchange{.method = "PUT", .path = classPath(className) + "/" + objectId};
  exchange.body = fields.is_null() ? nlohmann::json::object() : fields;
  send(std::move(exchange), std::move(done));
}

void ParseRestClient::storeFile(const std::string& fileName, Handler done, ProgressHandler progress) {
  if (!isLocalFileName(fileName)) {
    reject("storeFile", "Invalid file name.", std::move(done));
    return;
  }
  // Reads the whole file into memory before this call returns, so later changes to it do not
  // affect the upload.
  std::optional<std::string> bytes = readWhole(directories_.documents / fileName);
  if (!bytes) {
    reject("storeFile", "Could not read the file " + fileName + ".", std::move(done));
    return;
  }
  const std::string name = uploadName(fileName);
  Exchange exchange{.method = "POST", .path = "/files/" + percentEncode(name)};
  exchange.rawBody = std::move(*bytes);
  // Judged by the name the upload gets, not by the local one.
  exchange.contentType = contentTypeFor(name);
  exchange.timeoutMs = state_->config.fileTimeoutMs;
  if (progress) {
    std::weak_ptr<State> weak = state_;
    exchange.onProgress = [weak, progress = std::move(progress)](const port::HttpProgress& moved) {
      // Bytes of the answer coming back are not upload progress, and nothing is reported once the
      // client is gone.
      if (moved.direction != port::HttpProgress::Direction::Upload || weak.expired()) return;
      progress(Progress{.bytesSent = moved.bytesDone, .bytesTotal = moved.bytesTotal});
    };
  }
  send(std::move(exchange), std::move(done));
}

void ParseRestClient::callFunction(const std::string& name, const nlohmann::json& params, Handler done) {
  if (!checkPiece("callFunction", "function name", name, done) || !checkRecord("callFunction", params, done)) {
    return;
  }
  Exchange exchange{.method = "POST", .path = "/functions/" + name};
  exchange.body = params.is_null() ? nlohmann::json::object() : params;
  send(std::move(exchange), std::move(done));
}

// Differs from callFunction in handing `done` a result it may take apart, which spares copying a
// large answer.
void ParseRestClient::callFunctionTaking(const std::string& name, const nlohmann::json& params,
                                         TakingHandler done) {
  // A call refused here ends as callFunction's would, with a result of its own.
  Handler refused = [done](const Result& result) {
    Result own = result;
    if (done) done(own);
  };
  // `refused` holds a copy of `done`, so the checks may move from it and `done` is still there for
  // sendTaking.
  if (!checkPiece("callFunction", "function name", name, refused) ||
      !checkRecord("callFunction", params, refused)) {
    return;
  }
  Exchange exchange{.method = "POST", .path = "/functions/" + name};
  exchange.body = params.is_null() ? nlohmann::json::object() : params;
  sendTaking(std::move(exchange), std::move(done));
}

void ParseRestClient::fetchConfig(Handler done) {
  send(Exchange{.method = "GET", .path = "/config"}, std::move(done));
}

void ParseRestClient::registerInstallation(const nlohmann::json& fields, Handler done) {
  if (!checkRecord("registerInstallation", fields, done)) return;
  Exchange exchange{.method = "POST", .path = "/installations"};
  exchange.body = fields.is_null() ? nlohmann::json::object() : fields;
  send(std::move(exchange), std::move(done));
}

void ParseRestClient::saveInstallation(const std::string& objectId, const nlohmann::json& fields, Handler done) {
  if (!checkPiece("saveInstallation", "object id", objectId, done) ||
      !checkRecord("saveInstallation", fields, done)) {
    return;
  }
  Exchange exchange{.method = "PUT", .path = "/installations/" + objectId};
  exchange.body = fields.is_null() ? nlohmann::json::object() : fields;
  send(std::move(exchange), std::move(done));
}

void ParseRestClient::requestPasswordReset(const std::string& email, Handler done) {
  Exchange exchange{.method = "POST", .path = "/requestPasswordReset"};
  exchange.body = nlohmann::json{{"email", email}};
  // The email alone names the account, so no session is sent.
  exchange.withSession = false;
  send(std::move(exchange), std::move(done));
}

void ParseRestClient::logOut(Handler done) {
  // The token is forgotten before the request goes out, so calls made meanwhile are already signed
  // out, and it stays forgotten if the request fails. The request carries it in ownSession.
  std::string token = std::exchange(state_->sessionToken, std::string());
  // With no session there is nothing to end at the server: success, without a request.
  if (token.empty()) {
    settleLocally(Result::success(nlohmann::json::object()), std::move(done));
    return;
  }
  Exchange exchange{.method = "POST", .path = "/logout"};
  exchange.body = nlohmann::json::object();
  exchange.ownSession = std::move(token);
  send(std::move(exchange), std::move(done));
}

// `done` comes by reference and is moved from only on refusal. Callers can thus chain checks with
// ||: the first that fails reports once, and if all pass the caller still has its handler.
bool ParseRestClient::checkPiece(const std::string& operation, const char* what, const std::string& piece,
                                 Handler& done) {
  if (isSafePathPiece(piece)) return true;
  reject(operation, std::string("Invalid ") + what + ".", std::move(done));
  return false;
}

bool ParseRestClient::checkRecord(const std::string& operation, const nlohmann::json& fields, Handler& done) {
  // Null is let through because the operations send it as an empty record; lists, texts and
  // numbers are refused.
  if (fields.is_null() || fields.is_object()) return true;
  reject(operation, "The fields are not a record.", std::move(done));
  return false;
}

void ParseRestClient::reject(const std::string& operation, std::string why, Handler done) {
  // Logged before `why` is moved into the result.
  if (state_->logging()) state_->log("x " + operation + ": " + why);
  settleLocally(Result::failure(std::move(why)), std::move(done));
}

void ParseRestClient::settleLocally(Result result, Handler done) {
  std::weak_ptr<State> weak = state_;
  // Posted rather than called here, so that the handler does not run inside the call that was
  // refused. If the client is destroyed before the loop gets to it, the handler is dropped.
  loop_.post([weak, result = std::move(result), done = std::move(done)] {
    if (weak.expired() || !done) return;
    done(result);
  });
}

void ParseRestClient::send(Exchange exchange, Handler done) {
  TakingHandler taking;
  // An empty handler stays empty instead of being wrapped; the wrapper would pass sendTaking's
  // test and then throw on calling it.
  if (done) taking = [done = std::move(done)](Result& result) { done(result); };
  sendTaking(std::move(exchange), std::move(taking));
}

void ParseRestClient::sendTaking(Exchange exchange, TakingHandler done) {
  // A reference of its own: a completion that runs inside http_.send may destroy the client, and
  // the lines after that call still need State. They use `state` and no member.
  const std::shared_ptr<State> state = state_;
  if (state->baseUrl.empty()) {
    reject(exchange.method + " " + exchange.path, "The backend's address is not set.",
           [done = std::move(done)](const Result& result) {
             Result own = result;
             if (done) done(own);
           });
    return;
  }

  port::HttpRequest request;
  request.method = exchange.method;
  request.url = state->baseUrl + exchange.path + queryString(exchange.query);
  request.headers = {{"X-Parse-Application-Id", state->config.applicationId},
                     {"X-Parse-REST-API-Key", state->config.restKey}};
  // ownSession goes before the token held; if the chosen one is empty, no session header is sent.
  const std::string& session = exchange.ownSession ? *exchange.ownSession : state->sessionToken;
  if (exchange.withSession && !session.empty()) request.headers.emplace_back("X-Parse-Session-Token", session);
  if (!state->config.installationId.empty()) {
    request.headers.emplace_back("X-Parse-Installation-Id", state->config.installationId);
  }
  // A JSON body goes before rawBody. Without one, a GET gets neither body nor Content-Type, while
  // other methods send rawBody even if it is empty.
  if (exchange.body) {
    request.body = toText(*exchange.body);
    request.headers.emplace_back("Content-Type", "application/json");
  } else if (exchange.method != "GET") {
    request.body = std::move(exchange.rawBody);
    request.headers.emplace_back("Content-Type", exchange.contentType);
  }
  request.timeoutMs = exchange.timeoutMs > 0 ? exchange.timeoutMs : state->config.timeoutMs;
  request.onProgress = std::move(exchange.onProgress);

  // What the log says of the exchange (nothing is built while nobody listens).
  std::string label;
  if (state->logging()) {
    label = exchange.method + " " + exchange.path;
    for (const auto& [name, value] : exchange.query) label += " " + name + "=" + describeParameter(value);
    std::string bodyForLog;
    if (exchange.body) {
      // The size of the body as sent lets a cut line say how long the whole was.
      bodyForLog.append(" ").append(describeJson(*exchange.body, kLoggedCharacters, request.body.size()));
    } else if (exchange.method != "GET") {
      bodyForLog.append(" <").append(std::to_string(request.body.size())).append(" bytes>");
    }
    state->log("> " + label + " [" + describeHeaders(request.headers) + "]" + bodyForLog);
  }

  const std::uint64_t serial = state->nextSerial++;
  // Entered before sending, as the completion may run inside http_.send and must find its entry to
  // erase. Entered afterwards, a finished request would stay listed as under way.
  state->pending.emplace(serial, std::nullopt);
  const port::Millis started = loop_.uptimeMs();
  std::weak_ptr<State> weak = state;
  const Finish finish = exchange.finish;
  port::EventLoop* loop = &loop_;
  const port::RequestId id = http_.send(
      std::move(request), [weak, serial, finish, started, loop, label = std::move(label),
                           done = std::move(done)](port::HttpResponse response) {
        // Keeps State alive to the end of this callback, even if the handler destroys the client.
        const std::shared_ptr<State> alive = weak.lock();
        if (!alive) return;
        // Erased before the handler runs, so that a client destroyed there does not cancel a
        // request already finished.
        alive->pending.erase(serial);
        Result result = resultOf(response);
        if (result.ok()) {
          // Applies to successes only; AdoptSession and Records may still turn one into a failure
          // when the answer lacks what the operation needs.
          switch (finish) {
            case Finish::Plain:
              break;
            case Finish::AdoptSession: {
              // A sign-in that gives no session would leave the calls after
              // it going out as somebody else, or as nobody.
              const auto token = result.response.find("sessionToken");
              if (token != result.response.end() && token->is_string() && !token->get<std::string>().empty()) {
                alive->sessionToken = *token;
              } else {
                result = incomplete("no session");
              }
              break;
            }
            case Finish::DropSession:
              result.response.erase("sessionToken");
              break;
            case Finish::Records: {
              const auto records = result.response.find("results");
              if (records != result.response.end() && records->is_array()) {
                result.results = *records;
              } else {
                result = incomplete("no records");
              }
              break;
            }
          }
        }
        // Comes after the Finish step, so a sign-in without a session is logged as failed whatever
        // its status, and before `done`, which may move parts out of the result.
        if (alive->logging()) {
          const std::string took = " (" + std::to_string(loop->uptimeMs() - started) + " ms)";
          if (result.ok()) {
            alive->log("< " + std::to_string(response.status) + " " + label + took + " " +
                       describeJson(result.response, kLoggedCharacters, response.body.size()));
          } else {
            // The transport's full text is shown only when there is no code; a failure with code
            // 101 ends in " [code 101]" instead.
            const std::string detail =
                response.completed() ? std::string() : " [" + response.transportError + "]";
            // A cloud function's error may be a record that echoes its input.
            const std::string error = result.error->is_string()
                                          ? result.errorText()
                                          : describeJson(*result.error, kLoggedCharacters, response.body.size());
            alive->log("< " + label + took + " failed: " + error +
                       (result.code ? " [code " + std::to_string(*result.code) + "]" : detail));
          }
        }
        if (done) done(result);
      });
  // The entry is already gone if the completion ran inside send; otherwise it now gets the id the
  // destructor cancels by.
  const auto entry = state->pending.find(serial);
  if (entry != state->pending.end()) entry->second = id;
}

port::Headers ParseRestClient::fileAccessHeaders(const std::string& url) const {
  const std::string files = state_->baseUrl + "/files/";
  // rfind from position 0 tests for a prefix only. The slash closing `files` matters:
  // "/files/a.png" below the base matches, "/filesystem" does not. Other addresses get no headers,
  // so the session token is not attached to them.
  if (state_->baseUrl.empty() || url.rfind(files, 0) != 0) return {};
  port::Headers headers{{"X-Parse-Application-Id", state_->config.applicationId}};
  if (!state_->sessionToken.empty()) headers.emplace_back("X-Parse-Session-Token", state_->sessionToken);
  return headers;
}

}  // namespace backend
