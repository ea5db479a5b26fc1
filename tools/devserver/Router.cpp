/*
 * Finds the handler for a request and holds the helpers that read its parts. Router::add stores
 * each pattern as a prefix or as segments; dispatch tries the routes in the order they were added,
 * hands the captured path parts to the handler in Call::args, and answers 404 or 405 itself when
 * none fits. decodeForm is separate from routing and decodes a form body into its fields.
 */
#include "Router.h"

#include <strings.h>

namespace devserver {

// Header names are compared without regard to case; of repeated headers the first is returned.
std::optional<std::string> Call::header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (::strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  return std::nullopt;
}

// A name present with an empty value gives "", which differs from the nullopt of a missing one.
std::optional<std::string> Call::queryValue(const std::string& name) const {
  auto found = query.find(name);
  if (found == query.end()) return std::nullopt;
  return found->second;
}

Reply Reply::json(int status, std::string body) {
  Reply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

std::optional<std::multimap<std::string, std::string>> decodeForm(std::string_view body) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // A raw + becomes a space, so a plus sign in a value has to arrive as %2B. %41 gives 4 * 16 + 1
  // = 65, the letter A; a cut-off or non-hex escape makes the whole form fail.
  auto decode = [&](std::string_view text) -> std::optional<std::string> {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '+') {
        out.push_back(' ');
      } else if (text[i] == '%') {
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hex(text[i + 1]);
        const int low = hex(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
      } else {
        out.push_back(text[i]);
      }
    }
    return out;
  };
  std::multimap<std::string, std::string> fields;
  std::size_t at = 0;
  while (at <= body.size() && !body.empty()) {
    std::size_t end = body.find('&', at);
    if (end == std::string_view::npos) end = body.size();
    // The body is split before it is decoded, so an escaped & or = stays part of its value.
    const std::string_view pair = body.substr(at, end - at);
    // Only the first = separates: a=b=c gives the value b=c. Without one, the whole pair is the
    // key and its value is empty.
    const std::size_t eq = pair.find('=');
    auto key = decode(pair.substr(0, eq));
    auto value = decode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
    if (!key || !value) return std::nullopt;
    if (!key->empty()) fields.emplace(std::move(*key), std::move(*value));
    at = end + 1;
  }
  return fields;
}

// Empty segments are kept: /a gives one segment, but /a/ gives "a" and "", so a trailing slash
// makes a different path.
std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> segments;
  std::size_t at = path.empty() || path[0] != '/' ? 0 : 1;
  while (at <= path.size()) {
    std::size_t next = path.find('/', at);
    if (next == std::string::npos) next = path.size();
    segments.push_back(path.substr(at, next - at));
    at = next + 1;
  }
  return segments;
}

void Router::add(const std::string& method, const std::string& pattern, Handler handler) {
  Route route;
  route.method = method;
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, "/*") == 0)
    route.prefix = pattern.substr(0, pattern.size() - 1);
  else
    route.segments = splitPath(pattern);
  route.handler = std::move(handler);
  m_routes.push_back(std::move(route));
}

// Clears args first because a failed attempt may leave captures behind and dispatch reuses the
// vector.
bool Router::matches(const Route& route, const std::string& path, std::vector<std::string>& args) {
  args.clear();
  if (!route.prefix.empty()) {
    if (path.compare(0, route.prefix.size(), route.prefix) != 0) return false;
    args.push_back(path.substr(route.prefix.size()));
    return true;
  }
  const std::vector<std::string> segments = splitPath(path);
  if (segments.size() != route.segments.size()) return false;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (route.segments[i] == "{}") {
      if (segments[i].empty()) return false;
      args.push_back(segments[i]);
    } else if (route.segments[i] != segments[i]) {
      return false;
    }
  }
  return true;
}

Reply Router::dispatch(Call& call) const {
  bool pathKnown = false;
  std::vector<std::string> args;
  for (const Route& route : m_routes) {
    if (!matches(route, call.path, args)) continue;
    // The path fits but the method may not; the search goes on, as another route can have the same
    // path. If none has the method, the answer is 405 instead of 404.
    pathKnown = true;
    if (route.method != call.method) continue;
    call.args = std::move(args);
    return route.handler(call);
  }
  if (pathKnown) return Reply::json(405, R"({"code":405,"msg":"method not allowed"})");
  return Reply::json(404, R"({"code":404,"msg":"not found"})");
}

}  // namespace devserver
