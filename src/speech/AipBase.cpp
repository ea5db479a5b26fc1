#include "speech/AipBase.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/utils/JsonRecordReader.h"
#include "platform/core/Log.h"
#include "speech/BaiduAipResponses.h"
#include "speech/TtsConfig.h"

namespace Orn::BaiduAip::Speech {
namespace {

const std::string kFetchFailed = "[OrnBaiduAip]Token was fetched failed. Please check your APIKey and SecretKey";

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The token reply as it may be logged: the values of its credentials
// (the access token, and the refresh token and session secrets such a
// service also hands out) are left out. Nothing when it is not a JSON object.
std::string withoutCredentials(const std::string& body) {
  auto reply = nlohmann::ordered_json::parse(body, nullptr, false);
  if (!reply.is_object()) return "";
  for (auto& [key, value] : reply.items()) {
    const std::string name = lower(key);
    const bool secret = name.find("token") != std::string::npos || name.find("secret") != std::string::npos ||
                        name.find("key") != std::string::npos;
    if (secret && value.is_string()) value = "";
  }
  return reply.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Marks a fetch that ends without an outcome (its routine was ended) as failed.
struct FetchGuard {
  Base& client;
  bool finished = false;
  ~FetchGuard() {
    if (!finished && client.tokenFetchStatus == TokenFetchStatus::Fetching)
      client.tokenFetchStatus = TokenFetchStatus::Failed;
  }
};

}  // namespace

Base::Base(std::string apiKey, std::string secretKey) : SecretKey(std::move(secretKey)), APIKey(std::move(apiKey)) {}

std::string Base::QueryEscape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

bool Base::IsHttps(const std::string& address) { return lower(address.substr(0, 8)) == "https://"; }

std::string Base::ReplyError(const net::HttpResponse& response) {
  if (!response.received) return response.error.empty() ? std::string("no reply") : response.error;
  if (response.status >= 400) {
    std::string text = "HTTP/1.1 " + std::to_string(response.status);
    if (!response.statusText.empty()) text.append(" ").append(response.statusText);
    return text;
  }
  return "";
}

std::string Base::Hidden(std::string text, const std::string& address) const {
  std::vector<std::string> secrets{address, QueryEscape(SecretKey), SecretKey, QueryEscape(APIKey), APIKey,
                                   QueryEscape(Token), Token};
  // Longest first, so that an address goes as a whole before the keys inside it.
  std::stable_sort(secrets.begin(), secrets.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  for (const std::string& secret : secrets) {
    if (secret.empty()) continue;
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3)) text.replace(at, secret.size(), "***");
  }
  return text;
}

engine::Routine Base::GetAccessToken() {
  auto self = shared_from_this();   // the client lives as long as its fetch
  core::Log::info("[OrnBaiduAip]Start fetching token...");
  tokenFetchStatus = TokenFetchStatus::Fetching;
  FetchGuard guard{*this};

  const std::string root = TtsConfig::TokenRoot();
  std::string error;
  std::string address;
  if (root.empty() || APIKey.empty() || SecretKey.empty()) {
    error = "the token service is not configured";
  } else if (!IsHttps(root)) {
    error = "the token service is not an https address";   // the secret key would travel in the clear
  } else {
    address = root + "/oauth/2.0/token?grant_type=client_credentials&client_id=" + QueryEscape(APIKey) +
              "&client_secret=" + QueryEscape(SecretKey);
    net::HttpRequest request;
    request.url = address;
    request.timeout = RequestTimeout;
    auto transfer = net::HttpClient::instance().send(std::move(request));
    co_await transfer;
    const net::HttpResponse& response = transfer->response();
    error = ReplyError(response);
    if (error.empty()) {
      if (std::string shown = withoutCredentials(response.body); !shown.empty()) core::Log::info("[OrnBaiduAip]" + shown);
      try {
        Token = JsonRecordReader::FromText<TokenResponse>(response.body).access_token;
      } catch (const ValueFormatError& e) {
        error = std::string("the token reply cannot be read: ") + e.what();
      }
      if (error.empty() && Token.empty()) error = "the token reply holds no access token";
    }
  }
  if (address.empty()) co_await engine::nextFrame();   // an outcome never arrives inside the call that asked

  guard.finished = true;
  if (error.empty()) {
    core::Log::info("[OrnBaiduAip]Token has been fetched successfully");
    tokenFetchStatus = TokenFetchStatus::Success;
  } else {
    core::Log::error("[OrnBaiduAip]" + Hidden(error, address));
    core::Log::error(kFetchFailed);
    Token.clear();
    tokenFetchStatus = TokenFetchStatus::Failed;
  }
}

engine::Routine Base::PreAction() {
  auto self = shared_from_this();
  if (tokenFetchStatus == TokenFetchStatus::NotFetched) {
    core::Log::info("[OrnBaiduAip]Token has not been fetched, now fetching...");
    co_await GetAccessToken();
  } else if (tokenFetchStatus == TokenFetchStatus::Fetching) {
    core::Log::info("[OrnBaiduAip]Token is still being fetched, waiting...");
    // `self` keeps the client alive while this waits. The condition must not
    // own a copy of it: GCC 12 destroys a lambda temporary of a co_await
    // expression twice, which would drop a reference that was never taken.
    co_await engine::waitUntil([this] { return tokenFetchStatus != TokenFetchStatus::Fetching; });
  }
}

}  // namespace Orn::BaiduAip::Speech
