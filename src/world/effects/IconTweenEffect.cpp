#include "world/effects/IconTweenEffect.h"

#include <glm/geometric.hpp>
#include <memory>

#include "framework/ui/UIManager.h"
#include "framework/utils/NumberText.h"
#include "framework/utils/VectorExtension.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "platform/gui/UITween.h"

namespace {

constexpr float kPixelsPerSecond = 1000.0f;
// Only logged: the distance over the speed the flight once had.
constexpr float kLoggedPixelsPerSecond = 700.0f;

std::string pointText(glm::vec2 p) { return VectorExtension::ToStringf(p, "f2"); }

}  // namespace

IconTweenEffect::IconTweenEffect(const gui::UILoader* target, glm::vec2 end, gui::Transition* transition)
    : m_end(end), m_transition(transition) {
  if (transition) m_transitionOwner = &transition->owner();
  if (!target || target->isDisposed()) return;
  auto& copy = gui::UIRuntime::instance().adopt(std::make_unique<MyGLoader>());
  UIManager::Instance().add(&copy, EUIDepth::top);
  copy.setTexture(target->texture());
  // A picture of a package is shown by its address rather than a texture; the address is the same picture.
  if (!target->texture() && target->url().rfind("ui://", 0) == 0) copy.setUrl(target->url());
  copy.setSize(target->width(), target->height());
  copy.setAlign(target->align());
  copy.setVerticalAlign(target->verticalAlign());
  copy.setFill(target->fill());
  copy.setPivot(target->pivot().x, target->pivot().y, target->pivotAsAnchor());
  const glm::vec2 at = gui::UIRoot::inst().globalToLocal(target->localToGlobal({0, 0}));
  copy.setXY(at.x, at.y);
  m_target = &copy;
}

IconTweenEffect::~IconTweenEffect() {
  // Disposing takes the copy off its layer too; the layers' manager is left alone here, since a task may be
  // freed while the statics are being reset.
  if (MyGLoader* copy = m_target.get()) copy->dispose();
}

void IconTweenEffect::disposeCopy() {
  if (MyGLoader* copy = m_target.get()) {
    UIManager::Instance().remove(copy);
    copy->dispose();
  }
  m_target = nullptr;
}

void IconTweenEffect::run() {
  MyGLoader* copy = m_target.get();
  const glm::vec2 from = copy ? glm::vec2(copy->x(), copy->y()) : glm::vec2(0, 0);
  const float distance = glm::distance(from, m_end);
  core::Log::info(core::format("IconTweenEffect run {0}  {1}  {2}  {3}", index, pointText(from), pointText(m_end),
                               NumberText::formatFloat(distance / kLoggedPixelsPerSecond, "")));
  if (!copy) {
    core::Log::error("[IconTweenEffect] no loader to fly");
    exit();
    return;
  }
  // Held from here to the exit: a task run outside the queue has nobody else to keep it while it flies.
  auto self = std::static_pointer_cast<IconTweenEffect>(shared_from_this());
  core::KeepAlive::release(m_held);
  m_held = core::KeepAlive::hold(self);
  std::weak_ptr<IconTweenEffect> weak = self;
  gui::UITween::to(from, m_end, distance / kPixelsPerSecond)
      .onUpdate([weak](glm::vec2 p) {
        auto task = weak.lock();
        if (!task) return;
        // The copy's batching needs no rebuild: every frame is drawn from the tree as it is.
        if (MyGLoader* flying = task->m_target.get()) flying->setXY(p.x, p.y);
      })
      .onComplete([weak] {
        if (auto task = weak.lock()) task->End();
      });
}

void IconTweenEffect::End() {
  auto keep = std::static_pointer_cast<IconTweenEffect>(shared_from_this());
  core::Log::info(core::format("onComplete {0}", index));
  if (gui::UIComponent* owner = m_transitionOwner.get(); m_transition && owner && !owner->isDisposed())
    m_transition->play(nullptr, 1, 0);
  disposeCopy();
  core::KeepAlive::release(m_held);
  m_held = 0;
  // Last: the exit starts the next task of the queue.
  exit();
}
