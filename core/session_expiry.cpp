/*
 * Wraps a backend service so that an expired session is handled in one place. Each call that takes
 * a handler is forwarded with that handler wrapped, logOut excepted, and the wrapper decides when
 * the result arrives whether the caller hears of it or `expired_` runs in its stead. A new call
 * with a handler needs the same wrapping, or its caller will get the invalid-session result
 * itself.
 */
#include "core/session_expiry.hpp"

namespace core {

// Either function may be empty: without `signedIn` each result goes to its caller, and without
// `expired` an invalid session of a signed-in user is dropped silently.
SessionExpiryGuard::SessionExpiryGuard(std::unique_ptr<backend::BackendService> inner,
                                       std::function<bool()> signedIn, std::function<void()> expired)
    : inner_(std::move(inner)), signedIn_(std::move(signedIn)), expired_(std::move(expired)) {}

backend::Handler SessionExpiryGuard::watched(backend::Handler done) {
  // The inner service goes with this object, and with it every handler
  // still to come: `this` outlives each call of the one returned here.
  return [this, done = std::move(done)](const backend::Result& result) {
    // `signedIn_` is asked now, not when the call was made. If several calls are under way and the
    // first expiry has already signed the user out, the later ones reach their own handlers as
    // ordinary failures.
    if (result.sessionInvalid() && signedIn_ && signedIn_()) {
      if (expired_) expired_();
      // The caller's handler never runs in this case, so anything it would have cleaned up, such
      // as a wait overlay, is left to `expired_`.
      return;
    }
    if (done) done(result);
  };
}

void SessionExpiryGuard::signIn(const std::string& username, const std::string& password, backend::Handler done) {
  // A failed sign-in with nobody signed in passes the check and reaches the caller.
  inner_->signIn(username, password, watched(std::move(done)));
}
void SessionExpiryGuard::fetchCurrentUser(backend::Handler done) { inner_->fetchCurrentUser(watched(std::move(done))); }
void SessionExpiryGuard::signUp(const nlohmann::json& fields, backend::Handler done) {
  inner_->signUp(fields, watched(std::move(done)));
}
void SessionExpiryGuard::saveUser(const std::string& objectId, const nlohmann::json& fields, backend::Handler done) {
  inner_->saveUser(objectId, fields, watched(std::move(done)));
}
void SessionExpiryGuard::queryObjects(const std::string& className, const backend::Query& query,
                                      backend::Handler done) {
  inner_->queryObjects(className, query, watched(std::move(done)));
}
void SessionExpiryGuard::saveObject(const std::string& className, const std::string& objectId,
                                    const nlohmann::json& fields, backend::Handler done) {
  inner_->saveObject(className, objectId, fields, watched(std::move(done)));
}
void SessionExpiryGuard::storeFile(const std::string& fileName, backend::Handler done,
                                   backend::ProgressHandler progress) {
  // Progress reports carry no result to check, so they go straight through.
  inner_->storeFile(fileName, watched(std::move(done)), std::move(progress));
}
void SessionExpiryGuard::callFunction(const std::string& name, const nlohmann::json& params, backend::Handler done) {
  inner_->callFunction(name, params, watched(std::move(done)));
}
void SessionExpiryGuard::callFunctionTaking(const std::string& name, const nlohmann::json& params,
                                            backend::TakingHandler done) {
  // The same rule as in `watched`, written out again because this handler gets a Result it may
  // change, while a backend::Handler is given a const one. Keep the two in step.
  inner_->callFunctionTaking(name, params, [this, done = std::move(done)](backend::Result& result) {
    if (result.sessionInvalid() && signedIn_ && signedIn_()) {
      if (expired_) expired_();
      return;
    }
    if (done) done(result);
  });
}
void SessionExpiryGuard::fetchConfig(backend::Handler done) { inner_->fetchConfig(watched(std::move(done))); }
void SessionExpiryGuard::registerInstallation(const nlohmann::json& fields, backend::Handler done) {
  inner_->registerInstallation(fields, watched(std::move(done)));
}
void SessionExpiryGuard::saveInstallation(const std::string& objectId, const nlohmann::json& fields,
                                          backend::Handler done) {
  inner_->saveInstallation(objectId, fields, watched(std::move(done)));
}
void SessionExpiryGuard::requestPasswordReset(const std::string& email, backend::Handler done) {
  inner_->requestPasswordReset(email, watched(std::move(done)));
}

void SessionExpiryGuard::logOut(backend::Handler done) {
  // Ending a session is never an expiry of its own.
  inner_->logOut(std::move(done));
}

}  // namespace core
