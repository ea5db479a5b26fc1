/*
 * Stands in for the Android host by keeping two lists: the calls received and the scripts that
 * answer them. answer, fail and react each append a script holding a reaction, and invoke runs the
 * newest one whose key matches. callsOf filters the recorded calls with the same matches test.
 */
#include "platform/host/ScriptedHost.h"

#include <algorithm>
#include <iterator>

#include "platform/host/HostMessages.h"

namespace host {

bool ScriptedHost::matches(const std::string& key, const HostCall& call) {
  return key == call.method || key == call.name();
}

HostValue ScriptedHost::invoke(const HostCall& call) {
  // Recorded before any reaction runs, so a call whose reaction throws is still in the list.
  m_calls.push_back(call);
  for (auto it = m_scripts.rbegin(); it != m_scripts.rend(); ++it)
    if (matches(it->key, call)) {
      Reaction reaction = it->reaction;   // the reaction may change the scripts
      return reaction(call);
    }
  // Reached only when no script matched, so a script for this method overrides the default object.
  if (call.method == "currentActivity") return HostObject{"activity"};
  if (call.method == "getApplicationContext") return HostObject{"context"};
  return {};
}

std::vector<std::string> ScriptedHost::callNames() const {
  std::vector<std::string> names;
  for (const HostCall& c : m_calls) names.push_back(c.name());
  return names;
}

std::vector<HostCall> ScriptedHost::callsOf(const std::string& key) const {
  std::vector<HostCall> out;
  std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(out), [&](const HostCall& c) { return matches(key, c); });
  return out;
}

void ScriptedHost::answer(std::string key, HostValue value) {
  m_scripts.push_back(Script{std::move(key), [value = std::move(value)](const HostCall&) { return value; }});
}

void ScriptedHost::fail(std::string key, std::string message) {
  // The return type is spelled out because a body that only throws would deduce void, which
  // Reaction cannot hold.
  m_scripts.push_back(Script{std::move(key), [message = std::move(message)](const HostCall&) -> HostValue {
                               throw HostError(message);
                             }});
}

void ScriptedHost::react(std::string key, Reaction reaction) {
  m_scripts.push_back(Script{std::move(key), std::move(reaction)});
}

void ScriptedHost::unscript(const std::string& key) {
  // Compares keys exactly: dropping "start" leaves a script keyed "com.example.Helper.start" in
  // place.
  std::erase_if(m_scripts, [&](const Script& s) { return s.key == key; });
}

void ScriptedHost::sendMessage(std::string name, std::string method, std::string text) {
  HostMessages::send(std::move(name), std::move(method), std::move(text));
}

}  // namespace host
