#pragma once

#include <functional>
#include <memory>
#include <string>

#include "backend/backend_service.hpp"

namespace core {

// The backend as the app uses it, with one rule added: when the backend
// says that a signed-in user's session is no longer valid (Result::sessionInvalid), the
// call's own handler is not told (its RETRY could never succeed); `expired`
// runs instead and the app signs the user out. Calls made while nobody is
// signed in pass through unchanged.
class SessionExpiryGuard final : public backend::BackendService {
 public:
  SessionExpiryGuard(std::unique_ptr<backend::BackendService> inner, std::function<bool()> signedIn,
                     std::function<void()> expired);

  void signIn(const std::string& username, const std::string& password, backend::Handler done) override;
  void fetchCurrentUser(backend::Handler done) override;
  void signUp(const nlohmann::json& fields, backend::Handler done) override;
  void saveUser(const std::string& objectId, const nlohmann::json& fields, backend::Handler done) override;
  void queryObjects(const std::string& className, const backend::Query& query, backend::Handler done) override;
  void saveObject(const std::string& className, const std::string& objectId, const nlohmann::json& fields,
                  backend::Handler done) override;
  void storeFile(const std::string& fileName, backend::Handler done,
                 backend::ProgressHandler progress = {}) override;
  void callFunction(const std::string& name, const nlohmann::json& params, backend::Handler done) override;
  void callFunctionTaking(const std::string& name, const nlohmann::json& params,
                          backend::TakingHandler done) override;
  void fetchConfig(backend::Handler done) override;
  void registerInstallation(const nlohmann::json& fields, backend::Handler done) override;
  void saveInstallation(const std::string& objectId, const nlohmann::json& fields, backend::Handler done) override;
  void requestPasswordReset(const std::string& email, backend::Handler done) override;
  void logOut(backend::Handler done) override;
  void setSessionToken(std::string token) override { inner_->setSessionToken(std::move(token)); }
  std::string sessionToken() const override { return inner_->sessionToken(); }
  port::Headers fileAccessHeaders(const std::string& url) const override { return inner_->fileAccessHeaders(url); }

  backend::BackendService& inner() { return *inner_; }

 private:
  backend::Handler watched(backend::Handler done);

  std::unique_ptr<backend::BackendService> inner_;
  std::function<bool()> signedIn_;
  std::function<void()> expired_;
};

}  // namespace core
