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
  int GetTypeLength() const {
    auto it = dictionary.find(std::type_index(typeid(T)));
    return it == dictionary.end() ? 0 : static_cast<int>(it->second.size());
  }

  std::map<std::type_index, std::deque<core::WeakRef<gui::UIComponent>>> dictionary;
};
