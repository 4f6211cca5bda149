#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "backend/card_tokens.hpp"
#include "backend/result.hpp"
#include "core/app.hpp"
#include "platform/engine/native_node.hpp"
#include "platform/engine/scene.hpp"

namespace screens {

// The card's details typed over a picture of a card: holder's name, number,
// security code, expiry as MMYY and postal code. Submit hands them to the
// card processor straight from the device, which answers a token; the
// backend's "updatecreditcard" gets only the token, and what it answers is
// kept in myData. The number and the code go nowhere else.
class AddCard final : public engine::Scene {
 public:
  explicit AddCard(core::App& app) : app_(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  void submit();

 private:
  enum Field : std::size_t { kName, kNumber, kCode, kExpiry, kZip };
  std::string typed(Field field) const;
  void onToken(const backend::CardToken& token);
  void onStored(const backend::Result& result);
  // The "Card Error" alert, with `why` or the plea to check the details.
  void refuse(const std::string& why = {});
  void close();

  core::App& app_;
  engine::Scene* parent_ = nullptr;
  bool closing_ = false;  // the overlay closes itself: its parent is told
  std::optional<port::RequestId> tokenRequest_;
  std::array<std::shared_ptr<engine::TextFieldNode>, 5> fields_{};
};

}  // namespace screens
