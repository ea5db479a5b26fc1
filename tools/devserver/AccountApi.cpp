// The account endpoints: SMS codes, the logins by phone and by the
// messaging app, token refresh, phone and messaging-app binding, and the
// user record. No phone number, code or token is ever logged.

#include <limits>

#include "Backend.h"
#include "Crypto.h"

namespace devserver {
namespace {

using wire::Body;
using wire::Json;

// Counted in UTF-8 bytes, so a name of Chinese characters at three bytes each may have 33 of them.
constexpr std::size_t kMaxText = 100;   // bytes of a name, school or picture name

/// The messaging app's user for an authorisation code: the same code always gives the same user.
const WxProfile& wxUser(State& state, const std::string& code) {
  // 24 hex digits of the digest keep the id short, and the code itself is not stored. With the
  // prefix the id has 31 characters, so taking its last four for the nickname cannot run off the
  // front.
  const std::string openId = "dev-wx-" + crypto::sha256Hex(code).substr(0, 24);
  if (const WxProfile* known = state.wxProfile(openId)) return *known;
  WxProfile& profile = state.wxProfiles.emplace_back();
  profile.open_id = openId;
  profile.nick_name = "微信用户" + openId.substr(openId.size() - 4);
  return profile;
}

// Overwrites all three fields, so a binding the account had before is replaced as a whole.
void bindWx(Account& account, const WxProfile& profile) {
  account.record.wx_open_id = profile.open_id;
  account.record.wx_nickname = profile.nick_name;
  account.record.wx_head_url = profile.head_url;
}

// Call this only after ruling out Accepted: everything except Expired is answered as a wrong code.
Reply smsRefusal(SmsCheck check) {
  return check == SmsCheck::Expired ? wire::refuse(wire::SmsCodeExpired, "验证码过期,请重新获取")
                                    : wire::refuse(wire::SmsCodeWrong, "验证码错误");
}

/// phone and code of a body, both texts; none when either is missing.
bool phoneAndCode(const Body& body, std::string& phone, std::string& code) {
  // The outputs are written only when both fields are there. An empty text counts as there; the
  // callers refuse an empty phone through isPhoneNumber.
  auto p = body.text("phone");
  auto c = body.text("code");
  if (!p || !c) return false;
  phone = *p;
  code = *c;
  return true;
}

Reply sendSms(Backend& b, const Call& call) {
  auto body = Body::parse(call.body);
  auto actionField = body ? body->integer("action") : std::nullopt;
  auto phone = body ? body->text("phone") : std::nullopt;
  if (!actionField || !phone) return wire::badRequest("action and phone are required");
  const int action = actionField.value_or(0);
  if (action != 1 && action != 3 && action != 4) return wire::refuse(wire::BadParameter, "未知的验证码用途");
  if (!Accounts::isPhoneNumber(*phone)) return wire::refuse(wire::BadParameter, "手机号格式错误");
  // Only action 1 demands a number without an account; 3 and 4 go through for any well-formed
  // number.
  if (action == 1 && b.state.byPhone(*phone)) return wire::refuse(wire::PhoneRegistered, "手机号已注册");
  // Nothing is sent from here: the time is noted, and checkSms later compares against the
  // configured codes. changed() is not needed, because that time lives in Accounts and not in the
  // state.
  b.accounts.smsSent(*phone, b.now());
  return wire::ok();
}

Reply loginWithPhone(Backend& b, const Call& call) {
  auto body = Body::parse(call.body);
  std::string phone, code;
  if (!body || !phoneAndCode(*body, phone, code)) return wire::badRequest("phone and code are required");
  if (!Accounts::isPhoneNumber(phone)) return wire::refuse(wire::BadParameter, "手机号格式错误");
  // An accepted code is used up by this call, so it comes after the checks that can refuse. From
  // here on the login goes through.
  if (auto check = b.accounts.checkSms(phone, code, b.now()); check != SmsCheck::Accepted) return smsRefusal(check);
  // A first login by phone opens the account.
  Account* account = b.state.byPhone(phone);
  if (!account) account = &b.accounts.create(phone);
  Tokens tokens = b.accounts.login(account->record.id, b.now());
  b.changed();
  return wire::ok(toJson(tokens));
}

Reply registerPhone(Backend& b, const Call& call) {
  auto body = Body::parse(call.body);
  std::string phone, code;
  if (!body || !phoneAndCode(*body, phone, code)) return wire::badRequest("phone and code are required");
  if (!Accounts::isPhoneNumber(phone)) return wire::refuse(wire::BadParameter, "手机号格式错误");
  // Asked before the code is checked, so that a refused registration does not use the code up.
  if (b.state.byPhone(phone)) return wire::refuse(wire::PhoneRegistered, "手机号已注册");
  if (auto check = b.accounts.checkSms(phone, code, b.now()); check != SmsCheck::Accepted) return smsRefusal(check);
  // Opens the account without a session: the answer holds no tokens. As the code is spent, a login
  // by phone needs another one sent first.
  b.accounts.create(phone);
  b.changed();
  return wire::ok();
}

// The bearer is the access token being replaced, expired as a rule: it is
// not looked at, and the answer is never HTTP 401 (which would send the
// game into another refresh).
Reply refreshToken(Backend& b, const Call& call) {
  auto body = Body::parse(call.body);
  if (!body) return wire::badRequest("the body is not a JSON object");
  int code = 0;
  // A missing refresh_token is passed on as an empty one, which refresh() refuses as unknown. It
  // sets `code` on every path, so the refusal below can rely on it.
  auto tokens = b.accounts.refresh(body->text("refresh_token").value_or(""), b.now(), code);
  if (!tokens) return wire::refuse(code, code == wire::TokenExpiration ? "refresh token expired" : "refresh token invalid");
  // The session's digests were replaced. Without saving them, a restarted server would know only
  // the old tokens.
  b.changed();
  return wire::ok(toJson(*tokens));
}

Reply loginWithWx(Backend& b, const Call& call) {
  auto body = Body::parse(call.body);
  auto code = body ? body->text("code") : std::nullopt;
  if (!code) return wire::badRequest("code is required");
  if (code->empty()) return wire::refuse(wire::BadParameter, "授权码为空");
  // A copy, so the handler does not depend on a reference into the state's list of profiles.
  const WxProfile profile = wxUser(b.state, *code);
  Json data;
  Tokens tokens;
  const Account* account = b.state.byOpenId(profile.open_id);
  // Without a bound account the tokens keep their defaults, empty texts and zero times. The answer
  // therefore has the same fields either way, and is_bind_account tells the cases apart; the
  // open_id in it is what bindPhone asks for next.
  if (account) tokens = b.accounts.login(account->record.id, b.now());
  data["is_bind_account"] = account != nullptr;
  // Kept in a variable because items() only refers to the Json: a temporary might be gone while
  // the loop still reads it. The fields are merged in beside the profile's, not nested.
  const Json tokenFields = toJson(tokens);
  for (const auto& [key, value] : tokenFields.items()) data[key] = value;
  data["open_id"] = profile.open_id;
  data["nick_name"] = profile.nick_name;
  data["head_url"] = profile.head_url;
  // Needed even when nobody was logged in, since wxUser may have added a profile.
  b.changed();
  return wire::ok(std::move(data));
}

Reply bindPhone(Backend& b, const Call& call) {
  auto body = Body::parse(call.body);
  std::string phone, code;
  auto openId = body ? body->text("open_id") : std::nullopt;
  if (!body || !openId || !phoneAndCode(*body, phone, code)) return wire::badRequest("open_id, phone and code are required");
  // The open_id must come from an earlier wxUser call; one made up by the client has no profile
  // and is refused.
  const WxProfile* profile = b.state.wxProfile(*openId);
  if (!profile) return wire::refuse(wire::BadParameter, "未知的微信用户");
  if (b.state.byOpenId(*openId)) return wire::refuse(wire::AlreadyBound, "微信已绑定其它账号");
  if (!Accounts::isPhoneNumber(phone)) return wire::refuse(wire::BadParameter, "手机号格式错误");
  Account* account = b.state.byPhone(phone);
  // An account that exists may be joined to the profile only while it has no binding of its own;
  // this endpoint never replaces one.
  if (account && !account->record.wx_open_id.empty()) return wire::refuse(wire::AlreadyBound, "手机号已绑定其它微信");
  if (auto check = b.accounts.checkSms(phone, code, b.now()); check != SmsCheck::Accepted) return smsRefusal(check);
  // create() adds to the accounts and leaves the profiles alone, so `profile` still points at its
  // entry afterwards.
  if (!account) account = &b.accounts.create(phone);
  bindWx(*account, *profile);
  Tokens tokens = b.accounts.login(account->record.id, b.now());
  b.changed();
  return wire::ok(toJson(tokens));
}

Reply bindWxToAccount(Backend& b, const Call& call, Account& account) {
  auto body = Body::parse(call.body);
  auto code = body ? body->text("code") : std::nullopt;
  if (!code) return wire::badRequest("code is required");
  if (code->empty()) return wire::refuse(wire::BadParameter, "授权码为空");
  const WxProfile profile = wxUser(b.state, *code);
  const Account* owner = b.state.byOpenId(profile.open_id);
  // Comparing addresses works because both point into the state's accounts while the lock is held.
  // Binding the same user again is allowed and refreshes the name and picture; binding a different
  // one replaces the old.
  if (owner && owner != &account) return wire::refuse(wire::AlreadyBound, "微信已绑定其它账号");
  bindWx(account, profile);
  b.changed();
  return wire::ok();
}

Reply updatePhone(Backend& b, const Call& call, Account& account) {
  auto body = Body::parse(call.body);
  std::string phone, code;
  if (!body || !phoneAndCode(*body, phone, code)) return wire::badRequest("phone and code are required");
  if (!Accounts::isPhoneNumber(phone)) return wire::refuse(wire::BadParameter, "手机号格式错误");
  const Account* owner = b.state.byPhone(phone);
  // The account's own number is not a conflict: sending it again succeeds and merely uses up the
  // code.
  if (owner && owner != &account) return wire::refuse(wire::PhoneRegistered, "手机号已注册");
  if (auto check = b.accounts.checkSms(phone, code, b.now()); check != SmsCheck::Accepted) return smsRefusal(check);
  // Sessions refer to the account by id, so its tokens stay good after the number changes.
  account.record.phone = phone;
  b.changed();
  return wire::ok();
}

// One endpoint for every change of the record: only the keys sent (and not
// null) change. Everything is checked before anything is written.
Reply updateUserInfo(Backend& b, const Call& call, Account& account) {
  auto body = Body::parse(call.body);
  if (!body) return wire::badRequest("the body is not a JSON object");
  // Works on a copy, so a refusal midway changes nothing: with sex 1 and grade 12, the sex is
  // already set in the copy when the grade is refused, and the account keeps its old one.
  UserRecord changed = account.record;
  for (const char* key : {"sex", "region_id", "grade"}) {
    if (!body->given(key)) continue;
    auto value = body->integer(key);
    if (!value) return wire::badRequest(std::string(key) + " is not an integer");
    if (std::string(key) == "sex") {
      if (*value < 0 || *value > 2) return wire::refuse(wire::BadParameter, "sex must be 0, 1 or 2");
      changed.sex = *value;
    } else if (std::string(key) == "grade") {
      if (*value < 0 || *value > 11) return wire::refuse(wire::BadParameter, "grade must be 0 to 11");
      changed.grade = *value;
    } else {
      // Region 0 is accepted even when the list does not have it.
      const City* city = b.scripted.region(*value);
      // Without a region list any region is taken, without names.
      if (*value != 0 && !city && !b.scripted.regions.empty()) return wire::refuse(wire::BadParameter, "unknown region_id");
      changed.region_id = *value;
      // Level 1 is stored as a province with an empty city; any other level is stored as the city,
      // with its parent's name as the province. An id that is not in the list clears both names,
      // so none is left over from the old region.
      const bool isCity = city && city->level != 1;
      changed.region_city = isCity ? city->region : "";
      changed.region_province = !city ? "" : isCity ? city->parent_name : city->region;
    }
  }
  // Pointers to members let one loop serve the three text fields. An empty text is accepted and
  // clears the field; 100 bytes pass and 101 are refused.
  for (auto [key, member] : {std::pair{"head_md5", &UserRecord::head_md5}, std::pair{"username", &UserRecord::username},
                             std::pair{"school", &UserRecord::school}}) {
    if (!body->given(key)) continue;
    auto value = body->text(key);
    if (!value) return wire::badRequest(std::string(key) + " is not a text");
    if (value->size() > kMaxText) return wire::refuse(wire::BadParameter, std::string(key) + " is too long");
    changed.*member = *value;
  }
  account.record = std::move(changed);
  b.changed();
  return wire::ok();
}

// The amounts are added (negative ones taken away); neither total may fall below 0.
Reply updateDiamond(Backend& b, const Call& call, Account& account) {
  auto body = Body::parse(call.body);
  auto diamond = body ? body->integer("diamond") : std::nullopt;
  auto gold = body ? body->integer("gold") : std::nullopt;
  if (!diamond || !gold) return wire::badRequest("diamond and gold are required");
  // Added in 64 bits so that the sum cannot wrap before it is checked: 2,000,000,000 and
  // 200,000,000 more give 2,200,000,000, which is above the int limit of 2,147,483,647 and is
  // refused below.
  const std::int64_t newGold = std::int64_t(account.record.gold) + *gold;
  const std::int64_t newDiamond = std::int64_t(account.record.diamond) + *diamond;
  // Both totals are checked before either is stored. With 50 gold and an amount of -60 the whole
  // call is refused, even if the diamonds would have been enough.
  if (newGold < 0 || newDiamond < 0) return wire::refuse(wire::NotEnough, "余额不足");
  if (newGold > std::numeric_limits<int>::max() || newDiamond > std::numeric_limits<int>::max())
    return wire::refuse(wire::BadParameter, "too many");
  account.record.gold = static_cast<int>(newGold);
  account.record.diamond = static_cast<int>(newDiamond);
  b.changed();
  return wire::ok(Json{{"gold", account.record.gold}, {"diamond", account.record.diamond}});
}

}  // namespace

// The routes keep a reference to `b`, which must outlive the router. Both wrappers hold the mutex
// while a handler runs, so a handler must not lock it again: std::mutex is not recursive.
void addAccountRoutes(Router& router, Backend& b) {
  auto open = [&](auto handler) { return locked(b, [&b, handler](const Call& c) { return handler(b, c); }); };
  auto user = [&](auto handler) {
    return withAccount(b, [&b, handler](const Call& c, Account& a) { return handler(b, c, a); });
  };
  router.add("POST", "/common/sms/send", open(sendSms));
  router.add("POST", "/api/v1/verify_code/auth", open(loginWithPhone));
  // Sent with a bearer header by the game, but made before any login: the header is not required.
  router.add("POST", "/api/v1/register", open(registerPhone));
  router.add("POST", "/api/v1/refresh_token/auth", open(refreshToken));
  router.add("POST", "/api/v1/wx/auth", open(loginWithWx));
  router.add("POST", "/api/v1/third_user/account/bind", open(bindPhone));
  router.add("POST", "/api/v1/user/bind_wx", user(bindWxToAccount));
  router.add("PUT", "/api/v1/user/phone", user(updatePhone));
  router.add("GET", "/api/v1/user/info", user([](Backend&, const Call&, Account& a) { return wire::ok(toJson(a.record)); }));
  router.add("PUT", "/api/v1/user/info", user(updateUserInfo));
  router.add("PUT", "/api/v1/user/diamond_gold", user(updateDiamond));
}

}  // namespace devserver
