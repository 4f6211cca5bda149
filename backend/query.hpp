#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace backend {

// Which records of a class to read:
//   backend.queryObjects("questions", {.order = "questionNum"}, done);
//   backend.queryObjects("promotions", {.where = {{"promoactive", true}}}, done);
//   backend.queryObjects("catchment", {.all = true}, done);
struct Query {
  static constexpr int kPageSize = 1000;

  // Field equals value (values in the backend's encodings).
  nlohmann::json where = nlohmann::json::object();
  // A field name; "-name" sorts descending; empty: the server's order.
  std::string order{};
  // At most this many records; 0: the server's default (100 on Parse Server).
  int limit = 0;
  // Every record, however many: read page by page (limit and skip) until a
  // page comes back short, and handed over as one list. `limit` does not
  // apply. The pages are ordered by `order` and then objectId, so that no
  // record falls between two pages; without an order, by createdAt.
  bool all = false;
  // Records per page when reading them all; at most the server's largest
  // page (Parse Server's maxLimit: none unless configured, and none on the
  // local backend), since a page the server cuts short reads as the last.
  int pageSize = kPageSize;
};

}  // namespace backend
