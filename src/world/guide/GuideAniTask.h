#pragma once
// One step of the course-map tour on the main task queue: when its turn
// comes it plays the voice clip "Sounds/<Url>" on the sound service,
// highlights the pointed card's level button and shows the tour bubble
// beside it with the step's line. The step ends when the clip's length
// has run out on game time, or at once on any click on the stage (which
// also stops the sound).
//
// A level button (the course map's "gkbtn") shows its card through one of
// eight child buttons, chosen by the button's controller c1 by index:
// 0 Word, 1 Sentence, 2 QAndA, 3 Scene, 4 Challeng, 5 RolePlay, 6 Store,
// 7 Diamond. Each child's own c1 is its state page. The step remembers the
// state page of the child that shows the card in State, puts page 1 on all
// eight while it speaks and puts State back on all eight at its end. State
// is shared by the steps of a tour: a button whose c1 names none of the
// eight (an ability test) gets back the state the previous step saw.
//
// The buttons are read by name, never through a binding class, and are
// held weakly: one that went away is simply not touched. A step whose clip
// or card button is missing logs it and ends at once, having changed
// nothing, so the tour goes on. The bubble's SH goes to 1 before the queue
// moves on, so a next step already waiting shows its own bubble speaking.
//
// Make it with std::make_shared and start() it. Main thread only.

#include <functional>
#include <map>
#include <string>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "framework/tasks/TaskBase.h"
#include "framework/timers/Timer.h"
#include "platform/core/Object.h"
#include "platform/gui/EventListener.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UIRoot.h"

class GuideAniTask : public TaskBase, public core::Object {
 public:
  using ViewMap = std::map<int, core::WeakRef<gui::UIComponent>>;   // level buttons by card id

  /// The child buttons in the order of the level button's c1 pages.
  static constexpr const char* CardChildren[8] = {"Word",     "Sentence", "QAndA", "Scene",
                                                  "Challeng", "RolePlay", "Store", "Diamond"};
  static constexpr int HighlightPage = 1;

  GuideAniTask(ViewMap Views, ContentRef<MapNode> mapNode, std::string Context, std::string Url,
               std::function<void()> callback = nullptr);
  ~GuideAniTask() override;

  /// Speaks the line beside the card; a missing clip or button ends the step at once.
  void run() override;
  /// Ends the step once: timer and stage listening off, State back on the eight children, SH 1, the queue goes on, then the callback.
  void End();

  ViewMap m_Views;                      // the course map's level buttons
  ContentRef<MapNode> m_mapNode;        // the card pointed at
  std::string m_Context;                // the line shown
  std::string m_Url;                    // the clip, below "Sounds/"
  std::function<void()> m_callback;     // after the step, when set
  core::WeakRef<gui::UIComponent> view; // the pointed card's button, once the step runs
  ::Timer::Ptr Timer;                   // the end of the clip
  static inline int State = 0;          // the state page the card's child had before the step

 private:
  void OnStageClick(gui::EventContext& context);
  void StopListening();
  void SetChildrenState(gui::UIComponent& button, int page) const;
  gui::UIComponent* Button() const;     // m_Views' button for m_mapNode's id, or null

  bool m_running = false;
  bool m_ended = false;
  bool m_listening = false;
  core::WeakRef<gui::UIRoot> m_stage;   // whose clicks end the step
  gui::EventHandler m_stageClick;
  static inline bool s_stateReset = false;
};
