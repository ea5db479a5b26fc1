/*
 * Speaks one line and waits for whichever ending comes first: the clip's timer, a missing clip, a
 * touch or the bubble's removal. Each of them goes through Stop, which acts once because of
 * IsStop; a touch or removal also cancels the timer and stops the sound. m_running tells Stop
 * whether the queue has started the task and so expects an exit from it. The speech and timer
 * callbacks hold the task weakly and do nothing once it is gone.
 */
#include "world/dialogue/BubbleLineTask.h"

#include <utility>

#include "framework/sound/SoundService.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "speech/BaiDuVoiceMgr.h"

namespace {
constexpr const char* kShown = "显示";
constexpr const char* kHidden = "隐藏";
}  // namespace

void BubbleLineTask::OpaqueWhileShown(gui::UIComponent& bubble, gui::Controller& c1) {
  core::WeakRef<gui::UIComponent> weak(&bubble);
  gui::Controller* controller = &c1;   // lives exactly as long as its owner, the bubble
  c1.onChanged().add(gui::EventHandler::owned(&bubble, [weak, controller](gui::EventContext&) {
    if (gui::UIComponent* pop = weak.get()) pop->setOpaque(controller->selectedPage() == kShown);
  }));
}

// The derived part is already destroyed here, so unlisten works from the stored m_listened and
// must not call the virtual bubble().
BubbleLineTask::~BubbleLineTask() { unlisten(); }

void BubbleLineTask::listen() {
  gui::UIComponent* pop = bubble();
  if (!pop) return;
  // shared_from_this needs a shared owner, so this cannot run from a constructor.
  auto self = std::static_pointer_cast<BubbleLineTask>(shared_from_this());
  m_removal = gui::EventHandler::bind(self, &BubbleLineTask::onRemovedFromStage);
  m_listened = pop;
  pop->onRemovedFromStage().add(m_removal);
}

void BubbleLineTask::unlisten() {
  if (gui::UIRoot* stage = m_stage.get(); stage && m_touch.isSet()) stage->onStageTouchBegin().remove(m_touch);
  if (gui::UIComponent* pop = m_listened.get(); pop && m_removal.isSet()) pop->onRemovedFromStage().remove(m_removal);
  m_stage.reset();
  m_listened.reset();
}

void BubbleLineTask::run() {
  // From here on Stop does the exit itself; set even for a line that has already ended, whose exit
  // follows just below.
  m_running = true;
  // Ended while it waited: nothing to show, the queue goes on.
  if (IsStop) {
    exit();
    return;
  }
  core::Log::warning(core::format("run-->{0} index:{1} m_content:{2}", engine::Time::realtimeSinceStartup(), index,
                                  m_content));
  beforeShow();
  if (gui::UIRichText* content = bubbleContent()) {
    // Fitted to the line from the field's own width, so a short line after a long one shrinks again.
    content->setSize(content->initWidth(), content->height());
    content->setText(m_content);
    content->setSize(content->textWidth(), content->height());
  }
  if (gui::Controller* c1 = bubbleC1()) c1->setSelectedPage(kShown);

  gui::UIRoot& stage = gui::UIRoot::inst();
  auto self = std::static_pointer_cast<BubbleLineTask>(shared_from_this());
  m_touch = gui::EventHandler::bind(self, &BubbleLineTask::onStageTouch);
  // Remembered so that unlisten can take the same handler off the stage again.
  m_stage = &stage;
  stage.onStageTouchBegin().add(m_touch);

  std::weak_ptr<BubbleLineTask> weak = self;
  BaiDuVoiceMgr::Instance().StartSpeak(
      m_content,
      [weak](std::shared_ptr<engine::AudioClip> clip) {
        if (auto task = weak.lock()) task->onSpeech(std::move(clip));
      },
      Orn::BaiduAip::Speech::Tts::Pronouncer::Duyaya);
}

void BubbleLineTask::onSpeech(std::shared_ptr<engine::AudioClip> clip) {
  if (IsStop) return;   // a touch was quicker than the synthesis
  if (!clip) {
    Stop();
    return;
  }
  const float length = static_cast<float>(clip->length());
  SoundService::Instance().play(std::move(clip));
  std::weak_ptr<BubbleLineTask> weak = std::static_pointer_cast<BubbleLineTask>(shared_from_this());
  m_timer = Timer::Register(length, [weak] {
    if (auto task = weak.lock(); task && !task->IsStop) task->Stop();
  });
}

void BubbleLineTask::onStageTouch(gui::EventContext&) { endBySkip(); }

void BubbleLineTask::onRemovedFromStage(gui::EventContext&) {
  if (IsStop) return;
  // Reached only while the line is still open, so the hook does not run for a line that has
  // already ended.
  beforeRemovalEnd();
  endBySkip();
}

void BubbleLineTask::endBySkip() {
  if (IsStop) return;
  Timer::Cancel(m_timer);
  Stop();
  SoundService::Instance().stop();
}

void BubbleLineTask::Stop() {
  if (IsStop) return;
  // Set before the page change and the exit, so a call that leads back here returns at once and
  // the task exits only once.
  IsStop = true;
  core::Log::warning(core::format("Stop-->{0} index:{1} m_content:{2}", engine::Time::realtimeSinceStartup(), index,
                                  m_content));
  if (gui::Controller* c1 = bubbleC1()) c1->setSelectedPage(kHidden);
  unlisten();
  // A line still waiting exits when its turn comes (run); exiting now would leave that run without an exit.
  if (m_running) exit();
}
