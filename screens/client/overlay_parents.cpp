/*
 * Joins the address parts into one line; only the blank after the house number depends on its
 * part, the other separators are written regardless.
 */
#include "screens/client/overlay_parents.hpp"

#include "core/record_fields.hpp"

namespace screens {

std::string addressBoxText(const nlohmann::json& address) {
  const std::string number = core::textOf(address, "streetDetail");
  return (number.empty() ? std::string() : number + " ") + core::textOf(address, "street") + ", " +
         core::textOf(address, "city") + ", " + core::textOf(address, "region") + " " +
         core::textOf(address, "postalCode");
}

}  // namespace screens
