/*
 * Walks argv once, left to right, over a LaunchOptions that starts at its defaults, so a repeated
 * option keeps its last value.
 */
#include "LaunchOptions.h"

#include <cstdlib>
#include <string_view>

namespace {

// "--name value" or "--name=value"; true and `value` set when argv[i] is the option.
bool valueOf(std::string_view name, int argc, const char* const* argv, int& i, std::string& value) {
  std::string_view arg = argv[i];
  if (arg == name) {
    if (i + 1 >= argc) return false;
    // Moving the caller's i consumes the value, so parse's loop does not read it as an option.
    value = argv[++i];
    return true;
  }
  // The size test keeps arg[name.size()] in range; for "--frames=30" the '=' is at index 8 and the
  // value starts at 9.
  if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
    value = std::string(arg.substr(name.size() + 1));
    return true;
  }
  return false;
}

}  // namespace

LaunchOptions LaunchOptions::parse(int argc, const char* const* argv) {
  LaunchOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string value;
    if (arg == "--dev-login") {
      options.devLogin = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (valueOf("--frames", argc, argv, i, value)) {
      options.frames = std::atoi(value.c_str());
    } else if (valueOf("--screenshot", argc, argv, i, value)) {
      options.screenshotDir = value;
    }
  }
  return options;
}
