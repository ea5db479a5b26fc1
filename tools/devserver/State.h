#pragma once
// Everything the backend remembers: the accounts with their records,
// course progress, orders, gifts and addresses, and the live sessions.
// Sessions keep only SHA-256 digests of their tokens, so neither memory
// dumps nor a saved state file give a usable token away. The state can be
// saved as JSON (written through a ".tmp" file, mode 0600) and read back.
// Not locked: the server holds its own lock around every use.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Record.h"

namespace devserver {

/// The user record, in the order of the user-info reply's keys.
struct UserRecord {
  int id = 0;
  int sex = 0;
  std::string username;
  std::string head_md5;
  std::string phone;
  int region_id = 0;
  std::string region_city;
  std::string region_province;
  std::string school;
  int grade = 0;
  std::string wx_open_id;
  std::string wx_head_url;
  std::string wx_nickname;
  int star = 0;
  int gold = 0;
  int diamond = 0;
  std::vector<std::vector<int>> course_list;   // [grade, unit] of every bought course

  static auto fields() {
    using R = UserRecord;
    return std::tuple{Field<R, int>{"id", &R::id}, Field<R, int>{"sex", &R::sex},
                      Field<R, std::string>{"username", &R::username}, Field<R, std::string>{"head_md5", &R::head_md5},
                      Field<R, std::string>{"phone", &R::phone}, Field<R, int>{"region_id", &R::region_id},
                      Field<R, std::string>{"region_city", &R::region_city},
                      Field<R, std::string>{"region_province", &R::region_province},
                      Field<R, std::string>{"school", &R::school}, Field<R, int>{"grade", &R::grade},
                      Field<R, std::string>{"wx_open_id", &R::wx_open_id},
                      Field<R, std::string>{"wx_head_url", &R::wx_head_url},
                      Field<R, std::string>{"wx_nickname", &R::wx_nickname}, Field<R, int>{"star", &R::star},
                      Field<R, int>{"gold", &R::gold}, Field<R, int>{"diamond", &R::diamond},
                      Field<R, std::vector<std::vector<int>>>{"course_list", &R::course_list}};
  }
};

/// One card's progress; written with app_user_id added by the course endpoints.
struct CardProgress {
  int id = 0;
  int grade = 0;
  int card = 0;
  int total_star = 0;   // the best score stored for the card

  static auto fields() {
    using R = CardProgress;
    return std::tuple{Field<R, int>{"id", &R::id}, Field<R, int>{"grade", &R::grade}, Field<R, int>{"card", &R::card},
                      Field<R, int>{"total_star", &R::total_star}};
  }
};

struct CourseOrder {
  int id = 0;
  std::string order_number;
  int source_price = 0;
  int deal_price = 0;
  std::string course;
  int grade = 0;
  int unit = 0;
  std::string remark;
  int pay_type = 0;        // 0 no payment asked for yet, 1 messaging app, 2 Alipay (the last asked for)
  int pay_status = 0;      // 0 waiting, 1 paid
  std::string pay_des;
  std::string created_at;

  static auto fields() {
    using R = CourseOrder;
    return std::tuple{Field<R, int>{"id", &R::id}, Field<R, std::string>{"order_number", &R::order_number},
                      Field<R, int>{"source_price", &R::source_price}, Field<R, int>{"deal_price", &R::deal_price},
                      Field<R, std::string>{"course", &R::course}, Field<R, int>{"grade", &R::grade},
                      Field<R, int>{"unit", &R::unit}, Field<R, std::string>{"remark", &R::remark},
                      Field<R, int>{"pay_type", &R::pay_type}, Field<R, int>{"pay_status", &R::pay_status},
                      Field<R, std::string>{"pay_des", &R::pay_des}, Field<R, std::string>{"created_at", &R::created_at}};
  }
};

/// A gift the child owns (MyGiftVo).
struct OwnedGift {
  int gift_id = 0;
  int gift_count = 0;
  std::string gift_name;
  std::string gift_md5;

  static auto fields() {
    using R = OwnedGift;
    return std::tuple{Field<R, int>{"gift_id", &R::gift_id}, Field<R, int>{"gift_count", &R::gift_count},
                      Field<R, std::string>{"gift_name", &R::gift_name}, Field<R, std::string>{"gift_md5", &R::gift_md5}};
  }
};

/// Gifts sent to an address (GiftRecievedVo).
struct GiftDelivery {
  int address_id = 0;
  std::string detail_address;
  std::string contact_name;
  std::string phone_number;
  std::string remark;
  int gift_count = 0;
  std::vector<OwnedGift> collection_gift;

  static auto fields() {
    using R = GiftDelivery;
    return std::tuple{Field<R, int>{"address_id", &R::address_id},
                      Field<R, std::string>{"detail_address", &R::detail_address},
                      Field<R, std::string>{"contact_name", &R::contact_name},
                      Field<R, std::string>{"phone_number", &R::phone_number}, Field<R, std::string>{"remark", &R::remark},
                      Field<R, int>{"gift_count", &R::gift_count},
                      Field<R, std::vector<OwnedGift>>{"collection_gift", &R::collection_gift}};
  }
};

struct Address {
  int id = 0;
  std::string detail_address;
  std::string phone_number;
  std::string contact_name;
  int region_id = 0;
  std::string region_address;
  bool is_default = false;

  static auto fields() {
    using R = Address;
    return std::tuple{Field<R, int>{"id", &R::id}, Field<R, std::string>{"detail_address", &R::detail_address},
                      Field<R, std::string>{"phone_number", &R::phone_number},
                      Field<R, std::string>{"contact_name", &R::contact_name}, Field<R, int>{"region_id", &R::region_id},
                      Field<R, std::string>{"region_address", &R::region_address},
                      Field<R, bool>{"is_default", &R::is_default}};
  }
};

struct Account {
  UserRecord record;
  std::vector<CardProgress> progress;
  std::vector<CourseOrder> orders;
  std::vector<OwnedGift> gifts;
  std::vector<GiftDelivery> deliveries;
  std::vector<Address> addresses;

  static auto fields() {
    using R = Account;
    return std::tuple{Field<R, UserRecord>{"record", &R::record},
                      Field<R, std::vector<CardProgress>>{"progress", &R::progress},
                      Field<R, std::vector<CourseOrder>>{"orders", &R::orders},
                      Field<R, std::vector<OwnedGift>>{"gifts", &R::gifts},
                      Field<R, std::vector<GiftDelivery>>{"deliveries", &R::deliveries},
                      Field<R, std::vector<Address>>{"addresses", &R::addresses}};
  }
};

/// A login: the digests of its tokens and their expiries (Unix seconds).
struct Session {
  int userId = 0;
  std::string accessDigest;
  std::int64_t accessExpiry = 0;
  std::string refreshDigest;
  std::int64_t refreshExpiry = 0;

  static auto fields() {
    using R = Session;
    return std::tuple{Field<R, int>{"user_id", &R::userId}, Field<R, std::string>{"access_digest", &R::accessDigest},
                      Field<R, std::int64_t>{"access_expiry", &R::accessExpiry},
                      Field<R, std::string>{"refresh_digest", &R::refreshDigest},
                      Field<R, std::int64_t>{"refresh_expiry", &R::refreshExpiry}};
  }
};

/// A messaging-app user met at a login, bound to an account or not yet.
struct WxProfile {
  std::string open_id;
  std::string nick_name;
  std::string head_url;

  static auto fields() {
    using R = WxProfile;
    return std::tuple{Field<R, std::string>{"open_id", &R::open_id}, Field<R, std::string>{"nick_name", &R::nick_name},
                      Field<R, std::string>{"head_url", &R::head_url}};
  }
};

struct State {
  std::deque<Account> accounts;   // a deque: references stay valid while accounts are added
  std::vector<Session> sessions;
  std::vector<WxProfile> wxProfiles;
  int nextId = 1;   // ids of users, records, orders and addresses alike

  static auto fields() {
    using R = State;
    return std::tuple{Field<R, std::deque<Account>>{"accounts", &R::accounts},
                      Field<R, std::vector<Session>>{"sessions", &R::sessions},
                      Field<R, std::vector<WxProfile>>{"wx_profiles", &R::wxProfiles}, Field<R, int>{"next_id", &R::nextId}};
  }

  int takeId() { return nextId++; }
  Account* byId(int id);
  Account* byPhone(const std::string& phone);
  Account* byOpenId(const std::string& openId);
  const WxProfile* wxProfile(const std::string& openId) const;

  /// Reads a saved state; none (with `error`) when the file cannot be read. A missing file is an empty state.
  static std::optional<State> load(const std::string& file, std::string& error);
  /// Writes the state through file + ".tmp" (mode 0600); false with `error` when that fails.
  bool save(const std::string& file, std::string& error) const;
};

}  // namespace devserver
