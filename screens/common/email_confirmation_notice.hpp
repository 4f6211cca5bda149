#pragma once

#include "core/app.hpp"

namespace screens {

// Once a run for each account whose e-mail address the service has not
// confirmed yet (its record says "emailVerified": false): an alert that the
// address needs its link opened, as no other mail goes to it until then,
// with SEND AGAIN ("resendverification"). The home lists call it when they
// are drawn; an account whose record does not say so is never told.
void noticeUnconfirmedEmailOnce(core::App& app);

}  // namespace screens
