#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "backend/encoding.hpp"
#include "backend/query.hpp"
#include "backend/result.hpp"
#include "platform/port/http.hpp"

namespace backend {

// The app's view of the backend. Every operation is asynchronous and ends in
// exactly one call of its handler, on the app thread, never inside the call
// itself (a handler may be empty). Nothing throws. Once the service is
// destroyed, handlers of operations still under way are not called.
class BackendService {
 public:
  virtual ~BackendService() = default;

  // response: the whole _User record. Its session then serves later calls;
  // an answer without one is a failure.
  virtual void signIn(const std::string& username, const std::string& password, Handler done) = 0;
  // response: the signed-in user's record; Result::sessionInvalid() when the session is invalid.
  virtual void fetchCurrentUser(Handler done) = 0;
  // Creates a _User (createdAt, objectId of response); does not sign it in.
  virtual void signUp(const nlohmann::json& fields, Handler done) = 0;
  virtual void saveUser(const std::string& objectId, const nlohmann::json& fields, Handler done) = 0;
  // The records, as `results` of the result and of response. With
  // `query.all`, every record of the class however many there are.
  virtual void queryObjects(const std::string& className, const Query& query, Handler done) = 0;
  virtual void saveObject(const std::string& className, const std::string& objectId,
                          const nlohmann::json& fields, Handler done) = 0;
  // Uploads a file of the documents directory; `progress` as bytes go out,
  // then `done` with name and url of response.
  virtual void storeFile(const std::string& fileName, Handler done, ProgressHandler progress = {}) = 0;
  // `result` of response; on failure error holds the function's error value.
  virtual void callFunction(const std::string& name, const nlohmann::json& params, Handler done) = 0;
  // The same for an answer the caller keeps (a long list): `done` may move
  // the records out of the result. This one copies the result for `done`;
  // a service that owns its answers hands them over instead.
  virtual void callFunctionTaking(const std::string& name, const nlohmann::json& params, TakingHandler done) {
    callFunction(name, params, [done = std::move(done)](const Result& result) {
      Result own = result;
      if (done) done(own);
    });
  }
  // params of response: the configuration parameters.
  virtual void fetchConfig(Handler done) = 0;
  // Creates the device's installation (objectId of response), or, when the
  // backend already holds one for the same installationId or deviceToken,
  // updates that one: a success whose response has no objectId.
  virtual void registerInstallation(const nlohmann::json& fields, Handler done) = 0;
  virtual void saveInstallation(const std::string& objectId, const nlohmann::json& fields, Handler done) = 0;
  virtual void requestPasswordReset(const std::string& email, Handler done) = 0;

  // What a download of `url` must send to be let through: for a file the
  // backend itself serves, the application id and this session (a user's
  // private files are served to that user only); nothing for any other URL.
  virtual port::Headers fileAccessHeaders(const std::string& url) const = 0;

  // The session later calls go with: one kept from before, or none.
  virtual void setSessionToken(std::string token) = 0;
  virtual std::string sessionToken() const = 0;
  bool signedIn() const { return !sessionToken().empty(); }
  // Forgets the session on the device at once, inside the call, then ends it
  // on the backend. Without a session there is nothing to end: a success,
  // nothing sent.
  virtual void logOut(Handler done) = 0;

  static std::string toBackendDate(double epochSeconds) { return backend::toBackendDate(epochSeconds); }
};

}  // namespace backend
