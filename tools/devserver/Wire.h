#pragma once
// The account server's wire form: every answer to a request it understood
// is HTTP 200 with {"code": ..., "msg": ..., "data": ...} ("data" left out
// when there is none), and "code" 200 means success. A request the server
// cannot read (a body that is not the JSON object of the endpoint, a
// missing or mistyped field, a query argument that is not a number) is
// HTTP 400 with code 40001; a refused or expired access token is HTTP 401,
// which the game answers with a token refresh.

#include <cstdint>
#include <optional>
#include <string>
#include <nlohmann/json.hpp>

#include "Router.h"

namespace devserver::wire {

using Json = nlohmann::ordered_json;

/// The reply codes of this server ("code" of the JSON answer).
enum Code : int {
  Ok = 200,
  TokenAuthFail = 20001,        // an unknown refresh token
  TokenExpiration = 20002,      // an expired refresh token
  BadParameter = 40001,         // a value the endpoint does not take
  PhoneRegistered = 40002,      // the phone number belongs to an account already
  SmsCodeExpired = 40003,       // no code was sent to the number lately (or it was used)
  SmsCodeWrong = 40004,         // a code that is not one of the accepted codes
  AlreadyBound = 40005,         // the messaging-app account belongs to another account
  NotEnough = 40006,            // coins or diamonds would fall below 0
  NotFound = 40401,             // no such address, order, gift or card
};

Reply ok();                                       // code 200 without data
Reply ok(Json data);                              // code 200 with data
Reply refuse(int code, const std::string& msg);   // HTTP 200 with that code
Reply badRequest(const std::string& msg);         // HTTP 400, code 40001
Reply unauthorized();                             // HTTP 401

/// A request body that is one JSON object.
class Body {
 public:
  static std::optional<Body> parse(const std::string& text);   // none for anything but an object (NUL anywhere: none)

  bool given(const std::string& name) const;                    // present and not null
  std::optional<int> integer(const std::string& name) const;    // present and a 32-bit integer
  std::optional<std::string> text(const std::string& name) const;   // present and a string

 private:
  nlohmann::json m_json;
};

/// The query argument as a 32-bit decimal integer; none when missing or not one.
std::optional<int> queryInt(const Call& call, const std::string& name);
/// The route's argument at `index` as a 32-bit decimal integer; none when not one.
std::optional<int> argInt(const Call& call, std::size_t index);

}  // namespace devserver::wire
