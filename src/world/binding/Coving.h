#pragma once
// Keeps one view (IComponet) per record of a keyed store (DicProvide): a
// view is made when a record arrives, handed its record again when the
// store refreshes, and destroyed when the record goes. Views are made by a
// factory, so one binding serves any view class:
//
//   auto icons = Coving::Of<TaskIcon>(store);   // or Coving(factory, store)
//
// The binding calls destroy() on a view and never deletes it (a view frees
// itself). A view that is a core::Object (a UI view) and was freed by
// someone else counts as gone: it is not touched again, the next refresh
// makes a new one. The store's notifications reach the binding only while
// it lives; destroy() (or the destructor) unsubscribes and removes every
// view, leaving the store as it is. Records already in the store when the
// binding is made get their views at the next refresh.

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/DicProvide.h"
#include "framework/data/IComponet.h"
#include "platform/core/Object.h"
#include "platform/gui/UIObject.h"
#include "platform/gui/UIRuntime.h"

class Coving {
 public:
  /// Makes a new view; a UI view is adopted by the UI runtime, any other frees itself in destroy().
  using Factory = std::function<IComponet*()>;

  Coving(Factory _type, std::shared_ptr<DicProvide> _dataProvide);   // subscribes to the store
  ~Coving();                                                         // destroy() unless done
  Coving(const Coving&) = delete;
  Coving& operator=(const Coving&) = delete;

  /// A binding making default-constructed `View`s (UI views are adopted by the UI runtime).
  template <class View>
    requires std::derived_from<View, IComponet> && std::default_initializable<View>
  static std::unique_ptr<Coving> Of(std::shared_ptr<DicProvide> _dataProvide) {
    return std::make_unique<Coving>(Factory([]() -> IComponet* {
                                      if constexpr (std::derived_from<View, gui::UIObject>)
                                        return &gui::UIRuntime::instance().adopt(std::make_unique<View>());
                                      else
                                        return new View();
                                    }),
                                    std::move(_dataProvide));
  }

  void onAdd(const std::shared_ptr<IData>& _vo);          // a view for its Id unless one lives
  void onRefresh();                                       // every record to its view (made when missing); views of gone Ids removed
  void onRemove(const std::vector<std::string>& _keys);   // destroys their views; throws at an Id without one
  void destroy();                                         // unsubscribes, then removes every view

  IComponet* view(const std::string& id) const;           // the live view of an Id, or null
  std::size_t viewCount() const { return views.size(); }

 private:
  struct View {
    IComponet* view = nullptr;
    bool guarded = false;                // a core::Object: `guard` tells whether it still lives
    core::WeakRef<core::Object> guard;
    bool alive() const { return view && (!guarded || guard); }
  };

  std::map<std::string, View> views;                          // the live views by Id
  std::shared_ptr<DicProvide> dataProvide;                    // the store followed
  std::map<std::string, std::shared_ptr<IData>> tempData;     // the first record given for each Id
  Factory type;                                               // makes a view

  // The subscriptions hold this weakly, so a store outliving the binding calls nothing.
  std::shared_ptr<Coving*> m_self;
  core::Handler<> m_refreshHandler;
  core::Handler<const std::shared_ptr<IData>&> m_addHandler;
  core::Handler<const std::vector<std::string>&> m_removeHandler;
  bool m_destroyed = false;
};
