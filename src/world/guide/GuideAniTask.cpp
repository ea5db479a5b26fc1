/*
 * Speaks one tour step and sees to it that the step ends once. run() starts the clip, a timer and
 * a stage listener; the timer or a click, whichever comes first, calls End(), which puts the
 * buttons back and lets the queue move on. `m_running` and `m_ended` let End() come before run()
 * as well as after it.
 */
#include "world/guide/GuideAniTask.h"

#include <memory>
#include <utility>

#include "framework/sound/SoundService.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/engine/Resources.h"
#include "platform/gui/Controller.h"
#include "platform/gui/UIRoot.h"
#include "world/guide/GuideAniMgr.h"

namespace {

// Null when the child is missing, is no component or has no c1; callers then skip it.
gui::Controller* stateOf(const gui::UIComponent& button, const char* child) {
  auto* shown = dynamic_cast<gui::UIComponent*>(button.getChild(child));
  return shown ? shown->getController("c1") : nullptr;
}

}  // namespace

GuideAniTask::GuideAniTask(ViewMap Views, ContentRef<MapNode> mapNode, std::string Context, std::string Url,
                           std::function<void()> callback)
    : m_Views(std::move(Views)),
      m_mapNode(std::move(mapNode)),
      m_Context(std::move(Context)),
      m_Url(std::move(Url)),
      m_callback(std::move(callback)) {
  core::registerResetOnce(s_stateReset, [] { State = 0; });
}

GuideAniTask::~GuideAniTask() {
  ::Timer::Cancel(Timer);
  StopListening();
}

void GuideAniTask::StopListening() {
  if (!m_listening) return;
  m_listening = false;
  // The root may be gone already when the queue is dropped at shutdown.
  if (gui::UIRoot* root = m_stage.get()) root->onStageClick().remove(m_stageClick);
}

gui::UIComponent* GuideAniTask::Button() const {
  auto node = m_mapNode.lock();
  if (!node) return nullptr;
  auto found = m_Views.find(node->id);
  if (found == m_Views.end()) return nullptr;
  gui::UIComponent* button = found->second.get();
  return button && !button->isDisposed() ? button : nullptr;
}

void GuideAniTask::run() {
  m_running = true;
  // An End() that came before the step's turn did not call exit(), so run() does it here without
  // playing anything.
  if (m_ended) {
    exit();
    return;
  }
  auto clip = engine::Resources::loadAudio("Sounds/" + m_Url);
  if (!clip) {
    core::Log::error("[GuideAniTask] no clip Sounds/" + m_Url);
    End();
    return;
  }
  gui::UIComponent* button = Button();
  if (!button) {
    auto node = m_mapNode.lock();
    core::Log::error(node ? "[GuideAniTask] no button for card " + std::to_string(node->id)
                          : std::string("[GuideAniTask] the card is gone"));
    End();
    return;
  }
  view = button;

  SoundService::Instance().play(clip);
  // The timer holds the task weakly, so a task dropped early is not kept alive by its clip.
  std::weak_ptr<TaskBase> weak = weak_from_this();
  Timer = ::Timer::Register(static_cast<float>(clip->length()), [weak] {
    if (auto self = std::static_pointer_cast<GuideAniTask>(weak.lock())) self->End();
  });

  gui::Controller* kind = button->getController("c1");
  const int shown = kind ? kind->selectedIndex() : -1;
  if (shown >= 0 && shown < 8) {
    if (gui::Controller* state = stateOf(*button, CardChildren[shown])) State = state->selectedIndex();
  }
  // Only after State was read: the other way round State would be 1 and End() would put the
  // highlight back.
  SetChildrenState(*button, HighlightPage);

  GuideAniMgr::Instance().Show(button, m_Context);
  m_stage = &gui::UIRoot::inst();
  // Kept as a member so that StopListening() can remove the same handler that is added here.
  m_stageClick = gui::EventHandler::bind(this, &GuideAniTask::OnStageClick);
  m_stage->onStageClick().add(m_stageClick);
  m_listening = true;
}

void GuideAniTask::End() {
  if (m_ended) return;
  m_ended = true;
  ::Timer::Cancel(Timer);
  StopListening();
  // `view` is empty when run() gave up early, so nothing is restored then.
  if (gui::UIComponent* button = view.get(); button && !button->isDisposed()) SetChildrenState(*button, State);
  // Before the queue moves on: a next step that is already waiting shows
  // its bubble inside exit(), and must find SH at "speaking".
  GuideAniMgr::Instance().ShowAll();
  // The callback may drop the last owner of this task: keep it until done.
  auto keep = weak_from_this().lock();
  // Moved out to a local, as it is called after exit(), when the next step may already be
  // speaking.
  auto callback = std::move(m_callback);
  if (m_running) exit();
  if (callback) callback();
}

void GuideAniTask::OnStageClick(gui::EventContext&) {
  // Before End(), which may start the next step's clip; a later stop would silence that one.
  SoundService::Instance().stop();
  End();
}

void GuideAniTask::SetChildrenState(gui::UIComponent& button, int page) const {
  for (const char* child : CardChildren)
    if (gui::Controller* state = stateOf(button, child)) state->setSelectedIndex(page);
}
