#pragma once
// The reply records of the speech REST services, read from JSON by their
// field names (framework/utils/JsonRecordReader.h): the token reply, the
// synthesis reply (the service's error reply, or the decoded audio) and
// the recognition reply.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "framework/utils/JsonField.h"
#include "platform/engine/AudioClip.h"

namespace Orn::BaiduAip::Speech {

struct TokenResponse {
  std::string access_token;

  static auto jsonFields() { return std::tuple{JsonField{"access_token", &TokenResponse::access_token}}; }
};

struct TtsResponse {
  std::int32_t err_no = 0;
  std::string err_msg;
  std::string sn;
  std::int32_t idx = 0;
  std::shared_ptr<engine::AudioClip> clip;   // the synthesised speech; not from JSON

  /// The service spoke the text: err_no is 0 (and then clip holds the speech).
  bool Success() const { return err_no == 0; }

  static auto jsonFields() {
    return std::tuple{JsonField{"err_no", &TtsResponse::err_no}, JsonField{"err_msg", &TtsResponse::err_msg},
                      JsonField{"sn", &TtsResponse::sn}, JsonField{"idx", &TtsResponse::idx}};
  }
};

struct AsrResponse {
  std::int32_t err_no = 0;
  std::string err_msg;
  std::string sn;
  std::vector<std::string> result;

  static auto jsonFields() {
    return std::tuple{JsonField{"err_no", &AsrResponse::err_no}, JsonField{"err_msg", &AsrResponse::err_msg},
                      JsonField{"sn", &AsrResponse::sn}, JsonField{"result", &AsrResponse::result}};
  }
};

}  // namespace Orn::BaiduAip::Speech
