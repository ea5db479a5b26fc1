#include "platform/host/HostValue.h"

#include "platform/core/Format.h"

namespace host {

// Builds the text by kind: std::visit picks the overload for what the variant holds, and the
// overload for calls below uses this one for each argument.
std::string describe(const HostValue& value) {
  struct Describe {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(int v) const { return std::to_string(v); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(float v) const { return core::toText(v); }
    std::string operator()(const HostBytes& b) const {
      std::string out = "[";
      out += std::to_string(b.size());
      out += " bytes]";
      return out;
    }
    std::string operator()(const HostTexts& texts) const {
      std::string out = "[";
      // The texts "a" and "b" give ["a", "b"]; an empty list gives [].
      for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? ", \"" : "\"") + texts[i] + "\"";
      return out + "]";
    }
    std::string operator()(const HostObject& o) const { return "<" + (o.isNone() ? std::string("none") : o.kind) + ">"; }
  };
  return std::visit(Describe{}, value);
}

// Target T, method run and arguments 3 and true give T.run(3, true).
std::string describe(const HostCall& call) {
  std::string out = call.name() + "(";
  for (std::size_t i = 0; i < call.args.size(); ++i) out += (i ? ", " : "") + describe(call.args[i]);
  return out + ")";
}

}  // namespace host
