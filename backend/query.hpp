#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace backend {

// Which records of a class to read:
//   backend.queryObjects("questions", {.order = "questionNum"}, done);
//   backend.queryObjects("promotions", {.where = {{"promoactive", true}}}, done);
struct Query {
  // Field equals value (values in the backend's encodings).
  nlohmann::json where = nlohmann::json::object();
  // A field name; "-name" sorts descending; empty: the server's order.
  std::string order{};
  // At most this many records; 0: the server's default.
  int limit = 0;
};

}  // namespace backend
