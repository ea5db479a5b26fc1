#pragma once
// The values that cross into the Android host and back: texts, integers,
// truth values, decimals, byte arrays, lists of texts, and opaque handles
// of host-side objects (the activity, its application context). A host
// call names its target (a class name for static calls, or the kind of a
// host object), a method and its arguments in order. A host call that fails
// throws HostError; callers catch it and log it.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace host {

/// An object that lives on the host side, known by its kind ("activity"); an empty kind is none.
struct HostObject {
  std::string kind;
  bool isNone() const { return kind.empty(); }
  bool operator==(const HostObject&) const = default;
};

using HostBytes = std::vector<std::uint8_t>;
using HostTexts = std::vector<std::string>;

/// No value (a method without a result, or a host with no answer), then the value kinds.
using HostValue = std::variant<std::monostate, std::string, int, bool, float, HostBytes, HostTexts, HostObject>;

struct HostCall {
  std::string target;               // "com.example.Helper", or a host object's kind
  std::string method;
  std::vector<HostValue> args;

  std::string name() const { return target + "." + method; }   // "com.example.Helper.start"
  bool operator==(const HostCall&) const = default;
};

class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Short text of a value for test messages ("\"ise\"", "3", "true", "<activity>", "[4 bytes]").
std::string describe(const HostValue& value);
/// The call with its arguments, for test messages; never written to the log, since arguments may hold secrets.
std::string describe(const HostCall& call);

}  // namespace host
