/*
 * Copies two backend answers into the session, testing the type of each JSON level before reading
 * it.
 */
#include "core/startup_data.hpp"

namespace core {

void readFeatureSwitches(Session& session, const backend::Result& result) {
  if (!result.results.is_array() || result.results.empty()) return;
  const Record& first = result.results.front();
  if (!first.is_object()) return;
  // Switches are taken one by one: an answer with a boolean `exec` alone changes `exec` and leaves
  // `guard` and `armed`.
  for (const char* name : {"guard", "exec", "armed"}) {
    const auto value = first.find(name);
    if (value != first.end() && value->is_boolean()) session.app_newconfig[name] = *value;
  }
}

void readConfigParams(Session& session, const backend::Result& result) {
  const auto params = result.response.is_object() ? result.response.find("params") : result.response.end();
  session.app_config = (params != result.response.end() && params->is_object()) ? *params : Record::object();
}

}  // namespace core
