#pragma once
// The replies the backend does not work out but reads from its data
// folder at start-up, each file optional (a missing one gives an empty
// list, or the defaults below):
//
//   products.json    [SKU, ...]                        the course shop's prices
//   payment.json     {"wx": {...seven texts...}, "ali": {"orderString": ...}}
//   gifts.json       {"default": [gift, ...], "GRADE-UNIT": [gift, ...], ...}
//   ranking.json     {"statistics": {"default": [int, ...], "GRADE-REGION": [...]},
//                     "rank_setting": [{"rank_name": ..., "star": ...}, ...]}
//   turntable.json   {"default": {"count": ..., "data_list": [...]}, "NUMBER": {...}}
//   regions.json     [city, ...]                       the region list
//   messages.json    [message, ...]                    every account's messages
//   version.json     the published version record
//
// The record keys are those of the replies. A file that is not JSON of
// its shape stops the start with a message naming the file and the key.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Record.h"

namespace devserver {

struct Sku {
  int id = 0;
  int source_price = 0;
  int activity_price = 0;
  std::string course;
  int grade = 0;
  int unit = 0;
  std::string remark;
  bool is_enable = true;

  static auto fields() {
    using R = Sku;
    return std::tuple{Field<R, int>{"id", &R::id}, Field<R, int>{"source_price", &R::source_price},
                      Field<R, int>{"activity_price", &R::activity_price}, Field<R, std::string>{"course", &R::course},
                      Field<R, int>{"grade", &R::grade}, Field<R, int>{"unit", &R::unit},
                      Field<R, std::string>{"remark", &R::remark}, Field<R, bool>{"is_enable", &R::is_enable}};
  }
};

struct WxPayment {
  std::string appid, noncestr, package, partnerid, paySign, prepayid, timestamp;

  static auto fields() {
    using R = WxPayment;
    return std::tuple{Field<R, std::string>{"appid", &R::appid}, Field<R, std::string>{"noncestr", &R::noncestr},
                      Field<R, std::string>{"package", &R::package}, Field<R, std::string>{"partnerid", &R::partnerid},
                      Field<R, std::string>{"paySign", &R::paySign}, Field<R, std::string>{"prepayid", &R::prepayid},
                      Field<R, std::string>{"timestamp", &R::timestamp}};
  }
};

struct AliPayment {
  std::string orderString;

  static auto fields() { return std::tuple{Field<AliPayment, std::string>{"orderString", &AliPayment::orderString}}; }
};

struct Payment {
  WxPayment wx;
  AliPayment ali;

  static auto fields() {
    return std::tuple{Field<Payment, WxPayment>{"wx", &Payment::wx}, Field<Payment, AliPayment>{"ali", &Payment::ali}};
  }
};

struct Gift {
  int id = 0;
  std::string name;
  std::string md5;   // the picture's name below the gift pictures' root
  int cost_price = 0;

  static auto fields() {
    using R = Gift;
    return std::tuple{Field<R, int>{"id", &R::id}, Field<R, std::string>{"name", &R::name},
                      Field<R, std::string>{"md5", &R::md5}, Field<R, int>{"cost_price", &R::cost_price}};
  }
};

struct RankSetting {
  std::string rank_name;
  int star = 0;

  static auto fields() {
    return std::tuple{Field<RankSetting, std::string>{"rank_name", &RankSetting::rank_name},
                      Field<RankSetting, int>{"star", &RankSetting::star}};
  }
};

struct TurntableAward {
  int gift_type = 0;
  int gift_id = 0;
  std::string gift_md5;
  std::string gift_name;
  int count = 0;
  int weights = 0;

  static auto fields() {
    using R = TurntableAward;
    return std::tuple{Field<R, int>{"gift_type", &R::gift_type}, Field<R, int>{"gift_id", &R::gift_id},
                      Field<R, std::string>{"gift_md5", &R::gift_md5}, Field<R, std::string>{"gift_name", &R::gift_name},
                      Field<R, int>{"count", &R::count}, Field<R, int>{"weights", &R::weights}};
  }
};

struct Turntable {
  int count = 0;
  std::vector<TurntableAward> data_list;

  static auto fields() {
    return std::tuple{Field<Turntable, int>{"count", &Turntable::count},
                      Field<Turntable, std::vector<TurntableAward>>{"data_list", &Turntable::data_list}};
  }
};

struct City {
  int id = 0;
  std::string region;
  std::string city_code;
  int level = 0;         // 1 a province, 2 a city below it
  int parent_id = 0;
  std::string parent_name;
  std::string mer_name;

  static auto fields() {
    using R = City;
    return std::tuple{Field<R, int>{"id", &R::id}, Field<R, std::string>{"region", &R::region},
                      Field<R, std::string>{"city_code", &R::city_code}, Field<R, int>{"level", &R::level},
                      Field<R, int>{"parent_id", &R::parent_id}, Field<R, std::string>{"parent_name", &R::parent_name},
                      Field<R, std::string>{"mer_name", &R::mer_name}};
  }
};

struct Message {
  int id = 0;
  int news_id = 0;
  int app_user_id = 0;   // set to the asking account's id in replies
  std::string title;
  std::string content;
  bool is_read = false;
  std::string created_at;

  static auto fields() {
    using R = Message;
    return std::tuple{Field<R, int>{"id", &R::id}, Field<R, int>{"news_id", &R::news_id},
                      Field<R, int>{"app_user_id", &R::app_user_id}, Field<R, std::string>{"title", &R::title},
                      Field<R, std::string>{"content", &R::content}, Field<R, bool>{"is_read", &R::is_read},
                      Field<R, std::string>{"created_at", &R::created_at}};
  }
};

struct Version {
  std::string created_at;
  std::string updated_at;
  int update_type = 2;   // 2: an optional update
  std::string change_log;
  std::string download_url;
  double version = 0;    // 0: nothing newer is published
  int id = 0;
  int platform = 0;
  std::string msg;
  int code = 0;

  static auto fields() {
    using R = Version;
    return std::tuple{Field<R, std::string>{"created_at", &R::created_at},
                      Field<R, std::string>{"updated_at", &R::updated_at}, Field<R, int>{"update_type", &R::update_type},
                      Field<R, std::string>{"change_log", &R::change_log},
                      Field<R, std::string>{"download_url", &R::download_url}, Field<R, double>{"version", &R::version},
                      Field<R, int>{"id", &R::id}, Field<R, int>{"platform", &R::platform},
                      Field<R, std::string>{"msg", &R::msg}, Field<R, int>{"code", &R::code}};
  }
};

struct Scripted {
  std::vector<Sku> products;
  Payment payment;
  std::map<std::string, std::vector<Gift>> gifts;          // "GRADE-UNIT" or "default"
  std::map<std::string, std::vector<int>> statistics;      // "GRADE-REGION" or "default"
  std::vector<RankSetting> rankSettings;
  std::map<std::string, Turntable> turntables;              // "NUMBER" or "default"
  std::vector<City> regions;
  std::vector<Message> messages;
  Version version;

  /// Reads the files of `folder` ("" reads nothing); none with `error` for a file that cannot be read.
  static std::optional<Scripted> load(const std::string& folder, std::string& error);

  const std::vector<Gift>& giftsOf(int grade, int unit) const;          // the unit's, else "default", else none
  const std::vector<int>& statisticsOf(int grade, int regionId) const;
  const Turntable& turntableOf(int number) const;
  const City* region(int id) const;
};

}  // namespace devserver
