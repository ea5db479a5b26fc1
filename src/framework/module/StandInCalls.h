#pragma once
// What a stand-in (a command or manager whose module is not built yet) was
// asked to do, for the tests of its callers. Each call is one text,
// "Name(arg, arg)", in the order of the calls; every stand-in also writes
// "Owner.Name(arg, arg)" to one shared sequence, so that a test can check
// the order of calls across several stand-ins. Arguments print as
// core::format prints them (floats in their shortest form, bools as
// True/False, enums as their number).

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Format.h"
#include "platform/core/Statics.h"

class StandInCalls {
 public:
  explicit StandInCalls(std::string owner) : m_owner(std::move(owner)) {}

  /// Records name(args...) here and in sequence().
  template <class... Args>
  void add(std::string_view name, const Args&... args) {
    std::string text(name);
    text += '(';
    bool first = true;
    ((text += (first ? "" : ", ") + core::toText(args), first = false), ...);
    text += ')';
    sequence().push_back(m_owner + "." + text);
    list.push_back(std::move(text));
  }

  static std::vector<std::string>& sequence() {  // every stand-in's calls in order; emptied with the statics
    static std::unique_ptr<std::vector<std::string>> calls;
    static bool registered = false;
    if (!calls) {
      calls = std::make_unique<std::vector<std::string>>();
      core::registerResetOnce(registered, [] { calls.reset(); });
    }
    return *calls;
  }

  std::vector<std::string> list;                 // this stand-in's calls in order

 private:
  std::string m_owner;
};
