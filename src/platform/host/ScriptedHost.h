#pragma once
// A host for tests. It records every call in order with its arguments
// (failed ones too) and answers as scripted. A script is keyed by a method
// name ("iseStart") or a full name ("com.example.Helper.iseStart"); when
// several match a call, the newest wins. Unscripted calls answer none,
// except that the activity and its context are the objects <activity>
// and <context>. Messages from the host are sent with sendMessage and
// arrive in a later frame, never inside the call that caused them.

#include <functional>
#include <string>
#include <vector>

#include "platform/host/AndroidHost.h"

namespace host {

class ScriptedHost : public AndroidHost {
 public:
  using Reaction = std::function<HostValue(const HostCall&)>;

  HostValue invoke(const HostCall& call) override;   // records, then answers as scripted

  const std::vector<HostCall>& calls() const { return m_calls; }
  std::vector<std::string> callNames() const;                  // "target.method" of each call, in order
  std::vector<HostCall> callsOf(const std::string& key) const; // the calls a script of `key` would match
  void clearCalls() { m_calls.clear(); }

  void answer(std::string key, HostValue value);               // matching calls return `value`
  void fail(std::string key, std::string message = "host call failed");   // matching calls throw HostError(message)
  void react(std::string key, Reaction reaction);              // matching calls run `reaction` (may throw, send messages)
  void unscript(const std::string& key);                       // drops every script of `key`

  /// A message from the host to receiver `name`, delivered in a later frame on the main thread.
  void sendMessage(std::string name, std::string method, std::string text = {});

  static bool matches(const std::string& key, const HostCall& call);

 private:
  struct Script {
    std::string key;
    Reaction reaction;
  };

  std::vector<HostCall> m_calls;
  std::vector<Script> m_scripts;
};

}  // namespace host
