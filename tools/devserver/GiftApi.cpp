// The gift endpoints (the units' gifts from the scripted list, the gifts a
// child owns and those sent home) and the postal address book. Every
// account keeps its own addresses; the first one added is the default,
// and when the default is deleted the first remaining one takes its place.

#include "Backend.h"

namespace devserver {
namespace {

using wire::Body;
using wire::Json;

// Counted in bytes, as size() does, not in characters: in UTF-8 text of three-byte Chinese
// characters, 66 of them (198 bytes) fit and 67 (201 bytes) do not.
constexpr std::size_t kMaxAddressText = 200;

// A unit without gifts is no error here: the reply then holds an empty list and a count of 0.
// winGift refuses the same case.
Reply unitGifts(Backend& b, const Call& call, Account&) {
  auto grade = wire::queryInt(call, "grade");
  auto unit = wire::queryInt(call, "unit");
  if (!grade || !unit) return wire::badRequest("grade and unit are required");
  const auto& gifts = b.scripted.giftsOf(*grade, *unit);
  return wire::ok(Json{{"data_list", toJson(gifts)}, {"count", gifts.size()}});
}

// Only names the gift; the account is left alone. The child owns it once confirmGift has been
// called with its id.
Reply winGift(Backend& b, const Call& call, Account&) {
  auto body = Body::parse(call.body);
  // A body that does not parse leaves both numbers empty, so it gets the same reply as a body
  // lacking them.
  auto grade = body ? body->integer("grade") : std::nullopt;
  auto unit = body ? body->integer("unit") : std::nullopt;
  if (!grade || !unit) return wire::badRequest("grade and unit are required");
  const auto& gifts = b.scripted.giftsOf(*grade, *unit);
  if (gifts.empty()) return wire::refuse(wire::NotFound, "这个单元没有礼品");
  // The draw is scripted: always the unit's first gift.
  return wire::ok(Json{{"id", gifts.front().id}, {"name", gifts.front().name}, {"md5", gifts.front().md5}});
}

// Keeps one entry per gift id: confirming the same gift twice gives one OwnedGift with a count of
// 2, not two entries. The name and md5 are taken from the first confirmation and later ones do not
// alter them.
Reply confirmGift(Backend& b, const Call& call, Account& account) {
  auto body = Body::parse(call.body);
  auto giftId = body ? body->integer("gift_id") : std::nullopt;
  // giftId holds a value only if the body parsed, so testing it first is what allows body to be
  // dereferenced here and below.
  if (!giftId || !body->integer("grade") || !body->integer("unit")) return wire::badRequest("grade, unit and gift_id are required");
  if (*giftId <= 0) return wire::refuse(wire::NotFound, "没有这个礼品");
  for (OwnedGift& owned : account.gifts) {
    if (owned.gift_id != *giftId) continue;
    ++owned.gift_count;
    b.changed();
    return wire::ok();
  }
  OwnedGift& owned = account.gifts.emplace_back();
  owned.gift_id = *giftId;
  owned.gift_count = 1;
  owned.gift_name = body->text("gift_name").value_or("");
  owned.gift_md5 = body->text("gift_md5").value_or("");
  b.changed();
  return wire::ok();
}

// The pointer leads into the account's own list, so writes through it change the stored address.
// Do not use it after an address has been added or erased. Null means this account has no such id,
// even if another account does.
Address* findAddress(Account& account, int id) {
  for (Address& a : account.addresses)
    if (a.id == id) return &a;
  return nullptr;
}

// Moves everything the child owns into one new delivery. All refusals come before the delivery is
// added, so a failed request leaves both lists as they were.
Reply receiveGifts(Backend& b, const Call& call, Account& account) {
  auto body = Body::parse(call.body);
  auto addressId = body ? body->integer("address_id") : std::nullopt;
  if (!addressId) return wire::badRequest("address_id is required");
  if (!findAddress(account, *addressId)) return wire::refuse(wire::NotFound, "没有这个地址");
  if (account.gifts.empty()) return wire::refuse(wire::NotFound, "没有可领取的礼品");
  GiftDelivery& delivery = account.deliveries.emplace_back();
  delivery.address_id = *addressId;
  delivery.detail_address = body->text("detail_address").value_or("");
  delivery.contact_name = body->text("contact_name").value_or("");
  delivery.phone_number = body->text("phone_number").value_or("");
  delivery.remark = "已提交";
  // Must run before the move below empties the list. Counts are summed, not entries: two gifts
  // owned 2 and 1 times add 3.
  for (const OwnedGift& gift : account.gifts) delivery.gift_count += gift.gift_count;
  delivery.collection_gift = std::move(account.gifts);
  // A moved-from container is valid but its content is unspecified; clearing it makes sure that
  // the same gifts cannot be sent twice.
  account.gifts.clear();
  b.changed();
  return wire::ok();
}

/// The five fields of an address body, checked; an error reply when they do not do.
std::optional<Reply> readAddress(const Call& call, Address& into) {
  auto body = Body::parse(call.body);
  if (!body) return wire::badRequest("the body is not a JSON object");
  auto regionId = body->integer("region_id");
  if (!regionId) return wire::badRequest("region_id is required");
  // Pairs each JSON key with the member it fills. The fields are checked in this order and the
  // first bad one ends the reading, with the earlier ones already written to `into`; callers
  // therefore pass a scratch copy. The id and is_default are not touched.
  for (auto [key, member] : {std::pair{"detail_address", &Address::detail_address},
                             std::pair{"phone_number", &Address::phone_number},
                             std::pair{"contact_name", &Address::contact_name},
                             std::pair{"region_address", &Address::region_address}}) {
    auto value = body->text(key);
    if (!value || value->empty()) return wire::refuse(wire::BadParameter, std::string(key) + " is required");
    if (value->size() > kMaxAddressText) return wire::refuse(wire::BadParameter, std::string(key) + " is too long");
    into.*member = *value;
  }
  into.region_id = *regionId;
  return std::nullopt;
}

Reply createAddress(Backend& b, const Call& call, Account& account) {
  Address address;
  if (auto error = readAddress(call, address)) return *error;
  // Taken only after the body has passed, so a refused address uses up no id.
  address.id = b.state.takeId();
  // Has to be read before the push_back, after which the list is never empty and no address would
  // become the default.
  address.is_default = account.addresses.empty();
  account.addresses.push_back(std::move(address));
  b.changed();
  return wire::ok();
}

Reply editAddress(Backend& b, const Call& call, Account& account) {
  // Argument 0 is the path segment that matched {}: 7 in /api/v1/address/7.
  auto id = wire::argInt(call, 0);
  Address* address = id ? findAddress(account, *id) : nullptr;
  if (!address) return wire::refuse(wire::NotFound, "没有这个地址");
  // Works on a copy so that an error halfway leaves the stored address whole. The copy also
  // carries over the id and the default mark, which readAddress does not set.
  Address changed = *address;
  if (auto error = readAddress(call, changed)) return *error;
  *address = std::move(changed);
  b.changed();
  return wire::ok();
}

Reply deleteAddress(Backend& b, const Call& call, Account& account) {
  auto id = wire::argInt(call, 0);
  Address* address = id ? findAddress(account, *id) : nullptr;
  if (!address) return wire::refuse(wire::NotFound, "没有这个地址");
  // Read before the erase, after which `address` no longer points to the deleted entry.
  const bool wasDefault = address->is_default;
  std::erase_if(account.addresses, [&](const Address& a) { return a.id == *id; });
  if (wasDefault && !account.addresses.empty()) account.addresses.front().is_default = true;
  b.changed();
  return wire::ok();
}

// The id is checked before the loop because the loop clears the mark on every other address: with
// an unknown id it would leave the account without a default.
Reply setDefault(Backend& b, const Call& call, Account& account) {
  auto id = wire::argInt(call, 0);
  if (!id || !findAddress(account, *id)) return wire::refuse(wire::NotFound, "没有这个地址");
  for (Address& a : account.addresses) a.is_default = a.id == *id;
  b.changed();
  return wire::ok();
}

Reply getAddress(Backend&, const Call& call, Account& account) {
  auto id = wire::argInt(call, 0);
  Address* address = id ? findAddress(account, *id) : nullptr;
  if (!address) return wire::refuse(wire::NotFound, "没有这个地址");
  return wire::ok(toJson(*address));
}

}  // namespace

void addGiftRoutes(Router& router, Backend& b) {
  // Adapts a (Backend, Call, Account) handler to the router: withAccount supplies the account and
  // the inner lambda adds the backend. The handler is copied but the backend is held by reference,
  // so it must outlive the router's routes.
  auto user = [&](auto handler) {
    return withAccount(b, [&b, handler](const Call& c, Account& a) { return handler(b, c, a); });
  };
  router.add("GET", "/api/v1/gift_unit", user(unitGifts));
  router.add("POST", "/api/v1/gift_winning", user(winGift));
  router.add("POST", "/api/v1/gift_confirm", user(confirmGift));
  router.add("GET", "/api/v1/gift_collection", user([](Backend&, const Call&, Account& a) {
               return wire::ok(Json{{"data_list", toJson(a.gifts)}});
             }));
  router.add("POST", "/api/v1/gift_receive", user(receiveGifts));
  // Shares its path with the POST above; the router tells the two apart by method.
  router.add("GET", "/api/v1/gift_receive", user([](Backend&, const Call&, Account& a) {
               return wire::ok(Json{{"data_list", toJson(a.deliveries)}, {"count", a.deliveries.size()}});
             }));
  router.add("POST", "/api/v1/address", user(createAddress));
  router.add("GET", "/api/v1/address", user([](Backend&, const Call&, Account& a) {
               return wire::ok(Json{{"data_list", toJson(a.addresses)}});
             }));
  router.add("GET", "/api/v1/address/{}", user(getAddress));
  router.add("PUT", "/api/v1/address/{}", user(editAddress));
  router.add("DELETE", "/api/v1/address/{}", user(deleteAddress));
  // Cannot be mistaken for the {} routes above, since a pattern matches only paths with the same
  // number of segments: five here, four there.
  router.add("PUT", "/api/v1/address/{}/default", user(setDefault));
}

}  // namespace devserver
