#pragma once
// The server's own view of one request and its answer, and the table that
// sends a method and path to its handler. Paths are matched segment by
// segment; a "{}" segment takes any one segment, handed to the handler in
// order. A path that no route knows is answered 404, a known path asked
// with another method 405, both as JSON.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver {

struct Call {
  std::string method;
  std::string path;                                     // decoded, without the query
  std::multimap<std::string, std::string> query;        // decoded
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::vector<std::string> args;                        // the "{}" segments of the matched route

  std::optional<std::string> header(const std::string& name) const;   // first of that name, any case
  std::optional<std::string> queryValue(const std::string& name) const;
};

struct Reply {
  int status = 200;
  std::string contentType = "application/json; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string file;                                     // set: the body is this file, streamed
  std::uint64_t fileSize = 0;

  static Reply json(int status, std::string body);
};

class Router {
 public:
  using Handler = std::function<Reply(const Call&)>;

  /// A pattern that ends in "/*" matches every path below its prefix and hands over the rest as it stands.
  void add(const std::string& method, const std::string& pattern, Handler handler);
  /// The reply of the first route that matches method and path (its arguments put into call.args).
  Reply dispatch(Call& call) const;

 private:
  struct Route {
    std::string method;
    std::vector<std::string> segments;   // pattern segments; empty for a prefix route
    std::string prefix;                  // "/store/" for "/store/*"
    Handler handler;
  };
  static bool matches(const Route& route, const std::string& path, std::vector<std::string>& args);
  std::vector<Route> m_routes;
};

/// "a=1&b=x+y" decoded ("+" a space, %XX a byte), as queries and form bodies are; none for a broken escape.
std::optional<std::multimap<std::string, std::string>> decodeForm(std::string_view text);
/// The path split at "/" (no empty first segment for the leading "/").
std::vector<std::string> splitPath(const std::string& path);

}  // namespace devserver
