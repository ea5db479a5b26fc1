#pragma once
// The record of the child who is logged in, as the server sends it in the
// user-info reply's `data`: the field names are the JSON keys. A key the
// reply lacks (or sends as null) leaves its field at the default (0, "",
// no courses); readers take an empty `username` as a profile never filled.

#include <string>
#include <tuple>
#include <vector>

#include "framework/utils/JsonField.h"

namespace Vesk::API {

struct UserDataVo {
  int id = 0;
  int sex = 0;                                 // 1 boy, 2 girl, 0 not given
  std::string username;
  std::string head_md5;                        // "b1".."b10" or "g1".."g10"
  std::string phone;
  int region_id = 0;
  std::string region_city;
  std::string region_province;
  std::string school;
  int grade = 0;                               // 0-based school year
  std::string wx_open_id;                      // empty: no messaging-app account bound
  std::string wx_head_url;
  std::string wx_nickname;
  int star = 0;
  int gold = 0;
  int diamond = 0;
  std::vector<std::vector<int>> course_list;   // pairs: grade id of the course map, unit 1-6

  static auto jsonFields() {
    return std::tuple{JsonField{"id", &UserDataVo::id},
                      JsonField{"sex", &UserDataVo::sex},
                      JsonField{"username", &UserDataVo::username},
                      JsonField{"head_md5", &UserDataVo::head_md5},
                      JsonField{"phone", &UserDataVo::phone},
                      JsonField{"region_id", &UserDataVo::region_id},
                      JsonField{"region_city", &UserDataVo::region_city},
                      JsonField{"region_province", &UserDataVo::region_province},
                      JsonField{"school", &UserDataVo::school},
                      JsonField{"grade", &UserDataVo::grade},
                      JsonField{"wx_open_id", &UserDataVo::wx_open_id},
                      JsonField{"wx_head_url", &UserDataVo::wx_head_url},
                      JsonField{"wx_nickname", &UserDataVo::wx_nickname},
                      JsonField{"star", &UserDataVo::star},
                      JsonField{"gold", &UserDataVo::gold},
                      JsonField{"diamond", &UserDataVo::diamond},
                      JsonField{"course_list", &UserDataVo::course_list}};
  }

  bool operator==(const UserDataVo&) const = default;
};

}  // namespace Vesk::API
