#pragma once
// The role-play window's tests: the lesson card fixture over a role-play
// card (or a challenge card, prepareCard(MapNodeType::Challenge)), with the
// recordings it hands to the dubbing game kept as they come.

#include <memory>
#include <utility>
#include <vector>

#include "LessonCardFixture.h"
#include "exercises/RolePlayCmd.h"
#include "exercises/RolePlayUI.h"
#include "exercises/RolePlayView.h"
#include "platform/engine/AudioClip.h"

namespace role_play_test {

using namespace lesson_card_test;

struct RolePlayCard {
  using Window = RolePlayUI;
  using Cmd = RolePlayCmd;
  using View = RolePlayView;
  using Component = ViewCom::UI_RolePlay;
  static constexpr Component* Window::*Content = &RolePlayUI::UI_RolePlay;
  static constexpr MapNodeType Kind = MapNodeType::RolePlay;
};

class RolePlayFixture : public LessonCardFixture<RolePlayCard> {
 public:
  struct Dubbed {
    std::shared_ptr<engine::AudioClip> clip;
    DialogueLineBehavior* line = nullptr;
  };

  void SetUp() override {
    LessonCardFixture::SetUp();
    hearDubbing();
  }
  void restartCard(MapNodeType kind = RolePlayCard::Kind) {
    LessonCardFixture::restartCard();
    if (kind != RolePlayCard::Kind) {
      prepareCard(kind);
    }
    hearDubbing();
  }

  /// Keeps every "dubbingComplete" of this run.
  void hearDubbing() {
    dubbed.clear();
    EventMgr::Instance().AddEventListener(
        EventDefine::DUBBING_COMPLETE, EventMgr::Listener([this](const ObjectArray& args) {
          Dubbed got;
          got.clip = EventArg<std::shared_ptr<engine::AudioClip>>(args, 0).value_or(nullptr);
          got.line = EventArg<DialogueLineBehavior*>(args, 1).value_or(nullptr);
          dubbed.push_back(std::move(got));
        }),
        EventSource::Course);
  }

  std::vector<Dubbed> dubbed;
};

}  // namespace role_play_test
