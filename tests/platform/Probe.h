#pragma once
// A component that writes every lifecycle hook it receives into a shared
// journal as "label.hook", and can run an action inside any hook.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "support/EngineTest.h"

namespace probe {

class Journal {
 public:
  void add(std::string entry) { m_entries.push_back(std::move(entry)); }
  const std::vector<std::string>& entries() const { return m_entries; }
  std::vector<std::string> take() { return std::exchange(m_entries, {}); }

  /// Entries of one hook ("update"), in order.
  std::vector<std::string> of(const std::string& hook) const {
    std::vector<std::string> out;
    const std::string suffix = "." + hook;
    for (const auto& e : m_entries)
      if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
        out.push_back(e);
    return out;
  }

  /// Position of the first entry equal to `entry`, or -1.
  int indexOf(const std::string& entry) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
      if (m_entries[i] == entry) return static_cast<int>(i);
    return -1;
  }

 private:
  std::vector<std::string> m_entries;
};

class Probe : public engine::Component {
 public:
  using Action = std::function<void(Probe&)>;
  using Actions = std::map<std::string, Action>;

  Probe(Journal& journal, std::string label, Actions actions = {})
      : label(std::move(label)), m_journal(journal), m_actions(std::move(actions)) {}

  /// Runs `action` (after the journal entry) every time `hook` is called.
  void on(const std::string& hook, Action action) { m_actions[hook] = std::move(action); }

  const std::string label;

 protected:
  void onAwake() override { hook("awake"); }
  void onEnable() override { hook("onEnable"); }
  void onStart() override { hook("start"); }
  void onUpdate() override { hook("update"); }
  void onLateUpdate() override { hook("lateUpdate"); }
  void onDisable() override { hook("onDisable"); }
  void onDestroy() override { hook("onDestroy"); }

 private:
  void hook(const std::string& name) {
    m_journal.add(label + "." + name);
    auto it = m_actions.find(name);
    if (it == m_actions.end() || !it->second) return;
    Action action = it->second;   // the action may replace itself
    action(*this);
  }

  Journal& m_journal;
  Actions m_actions;
};

/// A test with a journal, probes on objects and children made in one call.
class ProbeTest : public EngineTest {
 protected:
  Probe& add(engine::SceneObject& object, std::string label, Probe::Actions actions = {}) {
    return object.addComponent<Probe>(journal, std::move(label), std::move(actions));
  }
  engine::SceneObject& childOf(engine::SceneObject& parent, std::string name) {
    auto& child = eng().createObject(std::move(name));
    child.transform().setParent(&parent.transform());
    return child;
  }

  Journal journal;
};

}  // namespace probe
