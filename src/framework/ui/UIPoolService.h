#pragma once
// Recycles UI components by their exact type: Fetch takes the oldest idle
// one or makes a new one with the type's CreateInstance (not pooled);
// Recycle detaches a component and queues it for its type.

#include <deque>
#include <map>
#include <typeindex>

#include "framework/singleton/Singletion.h"
#include "platform/core/Object.h"
#include "platform/gui/UIComponent.h"

class UIPoolService : public Singletion<UIPoolService> {
 public:
  template <class T>
  T* Fetch() {
    auto& queue = dictionary[std::type_index(typeid(T))];
    while (!queue.empty()) {
      gui::UIComponent* idle = queue.front().get();
      queue.pop_front();
      if (idle && !idle->isDisposed()) return static_cast<T*>(idle);
    }
    return T::CreateInstance();
  }

  void Recycle(gui::UIComponent* component);   // twice queues it twice
  void Clear();                                // disposes every idle component

  template <class T>
  int GetTypeLength() const {                  // idle ones that Fetch can still hand out
    auto it = dictionary.find(std::type_index(typeid(T)));
    if (it == dictionary.end()) return 0;
    int n = 0;
    for (const auto& ref : it->second)
      if (gui::UIComponent* c = ref.get(); c && !c->isDisposed()) ++n;
    return n;
  }

  std::map<std::type_index, std::deque<core::WeakRef<gui::UIComponent>>> dictionary;
};
