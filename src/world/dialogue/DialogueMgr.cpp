/*
 * Owns the screen bubble and turns lines into tasks on the shared main queue, with the caller's
 * callback as a final task behind them. The constructor puts the bubble on the stage on its hidden
 * page.
 */
#include "world/dialogue/DialogueMgr.h"

#include <memory>
#include <utility>

#include "framework/tasks/TaskCallBack.h"
#include "framework/tasks/TaskService.h"
#include "framework/ui/UIManager.h"
#include "world/dialogue/DialogueTask.h"

DialogueMgr::DialogueMgr() {
  ViewCom::UI_DialoguePop* pop = ViewCom::UI_DialoguePop::CreateInstance();
  m_pop = pop;
  if (!pop) return;
  UIManager::Instance().add(pop, EUIDepth::top);
  pop->setXY(500, 800);
  // Without c1 there is no page to switch, so the bubble just stays where it was placed.
  if (!pop->c1) return;
  BubbleLineTask::OpaqueWhileShown(*pop, *pop->c1);
  // No line yet: an empty bubble must not sit on the screen while its first line waits its turn.
  pop->c1->setSelectedPage("隐藏");
}

void DialogueMgr::Start(const std::string& content, std::function<void()> callback) {
  if (ViewCom::UI_DialoguePop* pop = m_pop.get()) pop->setVisible(true);
  queueLine(content);
  queueCallback(std::move(callback));
}

void DialogueMgr::Start(const std::vector<std::string>& contents, std::function<void()> callback) {
  for (const std::string& content : contents) queueLine(content);
  queueCallback(std::move(callback));
}

void DialogueMgr::StopAll() {
  TaskService::Instance().destory();
  if (ViewCom::UI_DialoguePop* pop = m_pop.get()) pop->setVisible(false);
}

// A null bubble is passed on too: the line is queued all the same.
void DialogueMgr::queueLine(const std::string& content) { DialogueTask::Create(content, m_pop.get())->start(); }

void DialogueMgr::queueCallback(std::function<void()> callback) {
  // An empty callback adds no task, since calling an empty std::function throws.
  if (callback) std::make_shared<TaskCallBack>(std::move(callback))->start();
}
