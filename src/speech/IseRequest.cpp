/*
 * Turns a recording and its reference text into a signed form POST. Build encodes the parameters,
 * signs them together with the time stamp, and escapes both form values before joining them into
 * the body.
 */
#include "speech/IseRequest.h"

#include <nlohmann/json.hpp>

#include "content/ConstInfo.h"
#include "server/services/Base64Util.h"
#include "server/services/MD5Util.h"

std::string IseRequest::Tag(ISEType type) { return type == ISEType::word ? "word" : "content"; }

std::string IseRequest::ParamText(ISEType type) {
  const char* category = nullptr;
  if (type == ISEType::word) category = "read_word";
  if (type == ISEType::sentence) category = "read_sentence";
  // An ISEType outside the two known values ends here, before a null pointer could reach the JSON
  // object.
  if (!category) return "";
  // The service reads the keys in this order, so the order is part of the wire form.
  nlohmann::ordered_json param;
  param["aue"] = "raw";
  param["result_level"] = "entirety";
  param["language"] = "en_us";
  param["category"] = category;
  return param.dump();
}

// The blank after the text is added for both kinds, so "apple" as a word gives "[word] apple "
// with a trailing space.
std::string IseRequest::TopicText(ISEType type, const std::string& topicContent) {
  std::string text = "[";
  text += Tag(type);
  text += "] ";
  text += topicContent;
  text += ' ';
  if (type != ISEType::word) text += ConstInfo::GetTopicTableOfNumber(topicContent);
  return text;
}

std::string IseRequest::FormEscape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (char ch : text) {
    // Plain char may be signed; without the cast a UTF-8 byte such as 0xE4 could be negative and
    // index outside kHex. As unsigned it gives "%E4".
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.') {
      out.push_back(ch);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      // Base64 may contain "+", "/" and "=". A raw "+" would be read as a space in form data, so
      // it goes out as "%2B"; an "&" in the text becomes "%26" and cannot start a new field.
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

net::HttpRequest IseRequest::Build(std::span<const std::uint8_t> wav, ISEType type, const std::string& topicContent,
                                   std::int64_t curTime, const std::string& serviceRoot, const std::string& appId,
                                   const std::string& apiKey) {
  const std::string time = std::to_string(curTime);
  const std::string param = Base64Util::Base64Encrypt(ParamText(type));
  // The signature covers the very strings sent as X-CurTime and X-Param, so both are made once and
  // reused.
  const std::string checksum = MD5Util::MD5Encrypt(apiKey + time + param);
  std::string body = "audio=" + FormEscape(Base64Util::Base64Encrypt(wav)) + "&text=" + FormEscape(TopicText(type, topicContent));

  net::HttpRequest request;
  request.method = "POST";
  request.url = serviceRoot + Path;
  request.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                     {"X-Appid", appId},
                     {"X-CurTime", time},
                     {"X-Param", param},
                     {"X-Checksum", checksum},
                     {"Content-Length", std::to_string(body.size())}};
  // Moved only after Content-Length has taken the size.
  request.body = std::move(body);
  return request;
}
