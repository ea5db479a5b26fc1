#include "world/effects/TaskPropFall.h"

#include <memory>
#include <string>

#include "framework/sound/SoundMgr.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/gui/UITween.h"

namespace {

constexpr float kDropSeconds = 2.0f;

}  // namespace

TaskPropFall::TaskPropFall(glm::vec2 start, glm::vec2 end, int num, std::function<void()> callback)
    : m_start(start), m_end(end), m_callback(std::move(callback)), m_num(num) {}

void TaskPropFall::run() {
  // Held from here to the exit: a task run outside the queue has nobody else to keep it while it drops.
  auto self = std::static_pointer_cast<TaskPropFall>(shared_from_this());
  core::KeepAlive::release(m_held);
  m_held = core::KeepAlive::hold(self);
  ViewCom::UI_DeKaPian* item = ViewCom::UI_DeKaPian::CreateInstance();
  if (!item) core::Log::error("[TaskPropFall] no component ViewCom/得卡片");
  m_prop = item;
  if (item) {
    UIManager::Instance().add(item, EUIDepth::top);
    item->setXY(m_start.x, m_start.y);
    if (item->Num) item->Num->setText(std::to_string(m_num));
  }
  SoundMgr::Instance().PLaySoundEffect("Effects/hdkp", 1);

  std::weak_ptr<TaskPropFall> weak = self;
  gui::UITween::to(m_start, m_end, kDropSeconds)
      .setEase(gui::Ease::OutExpo)
      .onUpdate([weak](glm::vec2 p) {
        auto task = weak.lock();
        if (!task) return;
        if (ViewCom::UI_DeKaPian* prop = task->m_prop.get()) prop->setXY(p.x, p.y);
      })
      .onComplete([weak] {
        if (auto task = weak.lock()) task->End();
      });
}

void TaskPropFall::End() {
  auto keep = std::static_pointer_cast<TaskPropFall>(shared_from_this());
  if (std::function<void()> callback = std::move(m_callback)) callback();
  if (ViewCom::UI_DeKaPian* prop = m_prop.get()) {
    UIManager::Instance().remove(prop);
    prop->dispose();
  }
  m_prop = nullptr;
  core::KeepAlive::release(m_held);
  m_held = 0;
  // Last: the exit starts the next task of the queue, which must find this card gone.
  exit();
}
