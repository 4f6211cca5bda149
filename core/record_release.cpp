/*
 * Empties a JSON tree depth first, so that each list or object holds only empty containers and
 * plain values by the time it is cleared.
 */
#include "core/record_release.hpp"

namespace core {

void releaseRecord(nlohmann::json& record) {
  if (record.is_array()) {
    auto& items = record.get_ref<nlohmann::json::array_t&>();
    for (nlohmann::json& item : items) {
      if (item.is_structured()) releaseRecord(item);
    }
    items.clear();
  } else if (record.is_object()) {
    auto& fields = record.get_ref<nlohmann::json::object_t&>();
    for (auto& field : fields) {
      if (field.second.is_structured()) releaseRecord(field.second);
    }
    fields.clear();
  }
}

}  // namespace core
