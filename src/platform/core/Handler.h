#pragma once
// A callable with an identity, so that "add this handler" and "remove this
// handler" mean what they mean for multicast events: two handlers are equal
// when they call the same operation on the same target.
//
//   Handler<int>::bind(view, &View::onScore)   target + member (equal to any other such bind)
//   Handler<int>::bind(sharedModel, &M::f)     target held weakly through a shared_ptr
//   Handler<int>::bind(&freeFunction)          free function
//   Handler<int>{[](int) {...}}                a lambda: only copies of this handler are equal
//   Handler<int>::owned(component, lambda)     a lambda skipped once its owner is gone
//
// A handler whose target (an Object or a shared_ptr's object) is gone is
// not alive: invoking it does nothing and multicasts skip it.

#include <array>
#include <atomic>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>

#include "platform/core/Object.h"

namespace core {

class HandlerKey {
 public:
  HandlerKey() = default;

  static HandlerKey unique() {                       // an identity no other key has
    static std::atomic<std::uint64_t> next{1};
    HandlerKey k;
    std::uint64_t n = next.fetch_add(1);
    std::memcpy(k.m_op.data(), &n, sizeof n);
    k.m_type = &typeid(HandlerKey);
    return k;
  }

  template <class Op>
  static HandlerKey of(const void* target, Op op) {  // identity of (target, operation)
    static_assert(sizeof(Op) <= sizeof(m_op), "operation pointer too large");
    static_assert(std::is_trivially_copyable_v<Op>);
    HandlerKey k;
    k.m_target = target;
    std::memcpy(k.m_op.data(), &op, sizeof op);
    k.m_type = &typeid(Op);
    return k;
  }

  bool operator==(const HandlerKey& o) const {
    if (m_target != o.m_target || m_op != o.m_op) return false;
    if (m_type == o.m_type) return true;
    return m_type && o.m_type && *m_type == *o.m_type;
  }

 private:
  const void* m_target = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> m_op{};
  const std::type_info* m_type = nullptr;
};

template <class... Args>
class Handler {
 public:
  using Function = std::function<void(Args...)>;

  Handler() = default;

  template <class F>
    requires(std::invocable<F&, Args...> && !std::same_as<std::decay_t<F>, Handler>)
  Handler(F fn) : m_key(HandlerKey::unique()), m_fn(std::move(fn)) {}

  template <class T>
    requires std::derived_from<T, Object>
  static Handler bind(T* target, void (T::*method)(Args...)) {
    Handler h;
    h.m_key = HandlerKey::of(dynamic_cast<const void*>(target), method);
    h.m_owner = WeakRef<Object>(target);
    WeakRef<T> ref(target);
    h.m_fn = [ref, method](Args... args) {
      if (T* t = ref.get()) (t->*method)(std::forward<Args>(args)...);
    };
    return h;
  }

  template <class T>
  static Handler bind(const std::shared_ptr<T>& target, void (T::*method)(Args...)) {
    Handler h;
    h.m_key = HandlerKey::of(static_cast<const void*>(target.get()), method);
    h.m_shared = std::weak_ptr<const void>(target);
    std::weak_ptr<T> weak = target;
    h.m_fn = [weak, method](Args... args) {
      if (auto t = weak.lock()) ((*t).*method)(std::forward<Args>(args)...);
    };
    return h;
  }

  static Handler bind(void (*fn)(Args...)) {
    Handler h;
    h.m_key = HandlerKey::of(nullptr, fn);
    h.m_fn = fn;
    return h;
  }

  template <class F>
  static Handler owned(const Object* owner, F fn) {
    Handler h(std::move(fn));
    h.m_owner = WeakRef<Object>(owner);
    return h;
  }

  const HandlerKey& key() const { return m_key; }
  bool isSet() const { return static_cast<bool>(m_fn); }

  bool alive() const {                               // false once its target or owner is gone
    if (!m_fn) return false;
    if (m_owner && m_owner->expired()) return false;
    if (m_shared && m_shared->expired()) return false;
    return true;
  }

  void operator()(Args... args) const {
    if (alive()) m_fn(std::forward<Args>(args)...);
  }

  bool operator==(const Handler& o) const { return m_key == o.m_key; }

 private:
  HandlerKey m_key;
  std::optional<WeakRef<Object>> m_owner;
  std::optional<std::weak_ptr<const void>> m_shared;
  Function m_fn;
};

}  // namespace core
