#pragma once

#include <functional>

#include "core/app.hpp"
#include "platform/engine/group.hpp"

namespace screens {

// What the questionnaire's consent box does with each of its buttons.
struct ConsentActions {
  std::function<void()> terms;
  std::function<void()> cancel;
  std::function<void()> ok;
};

// The box asking for consent to the background check, over the whole
// screen behind a half-dark layer that takes every touch. Built hidden into
// `group` (on top of what is there); its buttons' ids are "consent-terms",
// "consent-cancel" and "consent-ok".
engine::GroupPtr addConsentBox(core::App& app, engine::Group& group, ConsentActions actions);

inline constexpr const char* kConsentTitle = "Submit and Confirm";
inline constexpr const char* kConsentText =
    "I agree to the terms and conditions and hereby authorize Orvik Security to perform a background check on me.";

}  // namespace screens
