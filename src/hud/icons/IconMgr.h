#pragma once
// Keeps the task bubbles in step with a keyed store of task records: one
// TaskIcon per TaskIconVo in TaskDicProvide, made when a record is added
// and destroyed when it is removed (through the keyed list binding
// TaskCoving). A scene-component singleton on the object "IconMgr";
// destroying it removes every bubble and leaves the store as it is.
// Records of any other class are refused with a debug line naming their
// class ("IconVothis type is not DicProvide").

#include <memory>
#include <string>

#include "framework/data/DicProvide.h"
#include "framework/singleton/MonoSingletion.h"
#include "world/binding/Coving.h"

class IconMgr : public MonoSingletion<IconMgr> {
 public:
  std::shared_ptr<DicProvide> TaskDicProvide;          // the task records by Id
  std::unique_ptr<Coving> TaskCoving;                  // one TaskIcon per record of the store

  void AddIcon(const std::shared_ptr<IData>& vo);      // a TaskIconVo into the store (a held Id is ignored)
  void RemoveIcon(const std::shared_ptr<IData>& vo);   // a TaskIconVo out of the store by its Id

  /// The class name of a record as logs show it: no namespace of the
  /// compiler's own making ("IconVo", "Tools::Foo").
  static std::string RecordClassName(const IData& vo);

 protected:
  void onAwake() override;                             // names itself, makes the store and the binding
  void onDestroy() override;                           // removes every bubble
};
