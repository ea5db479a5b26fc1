/*
 * Feeds a keyed store of task records and lets a binding turn them into bubbles. AddIcon and
 * RemoveIcon touch only the store; TaskCoving, made over that store in onAwake, creates and
 * destroys the icons.
 */
#include "hud/icons/IconMgr.h"

#include "hud/icons/TaskIcon.h"
#include "hud/icons/TaskIconVo.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"

namespace {

void refuse(const IData& vo) { core::Log::debug(IconMgr::RecordClassName(vo) + "this type is not DicProvide"); }

}  // namespace

void IconMgr::onAwake() {
  MonoSingletionName = "IconMgr";
  sceneObject().setName("IconMgr");
  TaskDicProvide = std::make_shared<DicProvide>();
  // The binding is built on the store, so the store has to exist first.
  TaskCoving = Coving::Of<TaskIcon>(TaskDicProvide);
}

void IconMgr::onDestroy() {
  if (TaskCoving) TaskCoving->destroy();
}

void IconMgr::AddIcon(const std::shared_ptr<IData>& vo) {
  if (!vo) return;
  if (!std::dynamic_pointer_cast<TaskIconVo>(vo)) return refuse(*vo);
  TaskDicProvide->add(vo);
}

void IconMgr::RemoveIcon(const std::shared_ptr<IData>& vo) {
  if (!vo) return;
  if (!std::dynamic_pointer_cast<TaskIconVo>(vo)) return refuse(*vo);
  // Only the Id counts here: a different TaskIconVo with the same Id removes the held record too.
  TaskDicProvide->remove(vo->Id);
}

std::string IconMgr::RecordClassName(const IData& vo) {
  std::string name = core::dynamicTypeName(vo);
  // Classes local to a file live in an unnamed namespace, which the
  // demangler spells out; the class is known by its own name.
  static constexpr std::string_view kUnnamed = "(anonymous namespace)::";
  // Loops because one name can hold the marker several times, as in a template argument;
  // "(anonymous namespace)::Foo" becomes "Foo".
  for (auto at = name.find(kUnnamed); at != std::string::npos; at = name.find(kUnnamed))
    name.erase(at, kUnnamed.size());
  return name;
}
