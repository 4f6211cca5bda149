#include "core/record_fields.hpp"

namespace core {

std::string textOf(const nlohmann::json& record, const char* field) {
  if (!record.is_object()) return {};
  const auto found = record.find(field);
  return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool isBool(const nlohmann::json& record, const char* field, bool value) {
  if (!record.is_object()) return false;
  const auto found = record.find(field);
  return found != record.end() && found->is_boolean() && found->get<bool>() == value;
}

}  // namespace core
