#pragma once
// The test values of the API test screen that stand for personal data: our
// own made-up names, schools and addresses, all in one place so that none
// of them is mistaken for a real person's. The phone number and the SMS
// code placeholder are settings, so a developer can aim the screen at an
// account of their own without touching the code.

#include <string>

namespace APITestValues {

/// A set of delivery-address values.
struct Address {
  int region_id;
  const char* region_address;   // country, province, city, county, joined by commas
  const char* detail_address;   // the region path, a comma and one more part
  const char* contact_name;
  const char* phone_number;     // 11 digits
};

inline constexpr const char* kUserName = "测试小星";
inline constexpr const char* kSchool = "星光实验小学";
inline constexpr const char* kSecondSchool = "晨曦路小学";

/// Sections "新建地址" and "领取我的礼品".
inline constexpr Address kFirstAddress{2380, "中国,浙江省,杭州市,西湖区", "中国,浙江省,杭州市,西湖区,文竹路18号",
                                       "林小木", "13700001111"};
/// Section "编辑指定地址".
inline constexpr Address kSecondAddress{1857, "中国,江苏省,南京市,玄武区", "中国,江苏省,南京市,玄武区,梧桐花园",
                                        "周一禾", "15900002222"};

/// The phone the screen starts with (GAME_APITEST_PHONE, "apitest_phone"; 11 digits by default).
std::string Phone();
/// The SMS-code placeholder the screen starts with (GAME_APITEST_SMS_CODE, "apitest_sms_code"; 7 digits by default).
std::string SmsCode();

}  // namespace APITestValues
