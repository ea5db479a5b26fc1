/*
 * Turns handler results into JSON replies and reads typed values out of requests. Replies are
 * built as ordered JSON and serialized by one helper. On the way in, a body must parse to an
 * object before its fields can be read, and a value that is absent, mistyped or out of range comes
 * back as nullopt rather than an exception.
 */
#include "Wire.h"

#include <charconv>
#include <limits>

namespace devserver::wire {
namespace {

std::optional<int> toInt(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first non-digit, so "12x" parses as 12 and only the end check refuses
  // it.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Invalid UTF-8 in a string becomes a replacement character; the default handler would throw.
std::string dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

Reply ok() { return Reply::json(200, dump(Json{{"code", Ok}, {"msg", "success"}})); }

Reply ok(Json data) {
  Json answer{{"code", Ok}, {"msg", "success"}};
  answer["data"] = std::move(data);
  return Reply::json(200, dump(answer));
}

Reply refuse(int code, const std::string& msg) { return Reply::json(200, dump(Json{{"code", code}, {"msg", msg}})); }

Reply badRequest(const std::string& msg) {
  return Reply::json(400, dump(Json{{"code", BadParameter}, {"msg", msg}}));
}

Reply unauthorized() { return Reply::json(401, dump(Json{{"code", 401}, {"msg", "unauthorized"}})); }

std::optional<Body> Body::parse(const std::string& text) {
  // nlohmann's lexer stops at a NUL byte as at the end of the input, which
  // would take `{...}` + NUL + anything for the object alone.
  if (text.find('\0') != std::string::npos) return std::nullopt;
  // With exceptions off, malformed text yields a discarded value, which the object check also
  // refuses.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  Body body;
  body.m_json = std::move(json);
  return body;
}

bool Body::given(const std::string& name) const {
  auto found = m_json.find(name);
  return found != m_json.end() && !found->is_null();
}

std::optional<int> Body::integer(const std::string& name) const {
  auto found = m_json.find(name);
  if (found == m_json.end() || !found->is_number_integer()) return std::nullopt;
  // Must precede the signed read: 18446744073709551615 would convert to -1 there and pass the
  // range check.
  if (found->is_number_unsigned() && found->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
    return std::nullopt;
  const auto value = found->get<std::int64_t>();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<std::string> Body::text(const std::string& name) const {
  auto found = m_json.find(name);
  if (found == m_json.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::optional<int> queryInt(const Call& call, const std::string& name) {
  auto value = call.queryValue(name);
  return value ? toInt(*value) : std::nullopt;
}

std::optional<int> argInt(const Call& call, std::size_t index) {
  // An index past the route's arguments gives nullopt, like text that is no number.
  return index < call.args.size() ? toInt(call.args[index]) : std::nullopt;
}

}  // namespace devserver::wire
