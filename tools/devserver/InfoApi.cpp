// The read-only endpoints: regions, messages, the ranking and its
// settings, the prize wheel and the published version (the one endpoint
// here asked before a login, so it needs no token).

#include "Backend.h"

namespace devserver {
namespace {

using wire::Json;

// Bounds the number of messages one reply can hold; a larger page_size is refused, not cut down.
constexpr int kMaxPageSize = 100;

// Missing numbers and numbers out of range get different replies. A page past the end is neither:
// it gives an empty list.
Reply messages(Backend& b, const Call& call, Account& account) {
  auto pageSize = wire::queryInt(call, "page_size");
  auto page = wire::queryInt(call, "page");
  if (!pageSize || !page) return wire::badRequest("page_size and page are required");
  if (*pageSize < 1 || *pageSize > kMaxPageSize || *page < 1) return wire::refuse(wire::BadParameter, "bad page");
  Json list = Json::array();
  const auto& all = b.scripted.messages;
  // Pages count from 1: page 3 with a page_size of 20 starts at index 40 and ends at 59, or
  // earlier where the list ends. The check above keeps page - 1 from going negative before the
  // cast to an unsigned type.
  const std::size_t first = std::size_t(*page - 1) * std::size_t(*pageSize);
  for (std::size_t i = first; i < all.size() && i < first + std::size_t(*pageSize); ++i) {
    // The scripted messages are shared by all accounts, so the reader's id goes into a copy.
    Message message = all[i];
    message.app_user_id = account.record.id;
    list.push_back(toJson(message));
  }
  return wire::ok(Json{{"data_list", std::move(list)}});
}

Reply ranking(Backend& b, const Call& call, Account&) {
  auto grade = wire::queryInt(call, "grade");
  auto region = wire::queryInt(call, "region_id");
  if (!grade || !region) return wire::badRequest("grade and region_id are required");
  return wire::ok(toJson(b.scripted.statisticsOf(*grade, *region)));
}

Reply turntable(Backend& b, const Call& call, Account&) {
  auto number = wire::queryInt(call, "number");
  if (!number) return wire::badRequest("number is required");
  return wire::ok(toJson(b.scripted.turntableOf(*number)));
}

}  // namespace

void addInfoRoutes(Router& router, Backend& b) {
  // Keeps a reference to the backend, which must outlive the routes. The b2 parameters below
  // receive this same backend.
  auto user = [&](auto handler) {
    return withAccount(b, [&b, handler](const Call& c, Account& a) { return handler(b, c, a); });
  };
  router.add("GET", "/api/v1/region/city", user([](Backend& b2, const Call&, Account&) {
               return wire::ok(Json{{"data_list", toJson(b2.scripted.regions)}});
             }));
  router.add("GET", "/api/v1/msg", user(messages));
  router.add("GET", "/api/v1/statistics", user(ranking));
  router.add("GET", "/api/v1/rank_setting", user([](Backend& b2, const Call&, Account&) {
               return wire::ok(toJson(b2.scripted.rankSettings));
             }));
  router.add("GET", "/api/v1/gift_turntable", user(turntable));
  router.add("GET", "/api/v1/app/version/latest", [&b](const Call&) { return wire::ok(toJson(b.scripted.version)); });
}

}  // namespace devserver
