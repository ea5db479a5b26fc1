#pragma once
// Shared set-up of the quick game's tests: the HUD's fixture (the package,
// the loopback server as content store and evaluation service, a test
// microphone, the journal of "speakedFromUI"), the magic-card HUD opened
// as the scanner opens it, the word "apple" and the phrase "I like it." (its
// model sound a 1.5 s WAV in the store), a speaker with an animator, and
// short ways to the window, its members and the microphone. The mission's
// own HUD stays closed, as in the magic-card mode.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShortSentenceCardFixture.h"
#include "exercises/QuickGameCmd.h"
#include "exercises/QuickGameUI.h"
#include "exercises/QuickGameView.h"
#include "hud/TopViewFixture.h"
#include "platform/engine/Animator.h"
#include "platform/engine/SceneObject.h"
#include "framework/startup/StartupUI.h"
#include "platform/gui/UIRoot.h"
#include "support/TestMode.h"

namespace quick_game_test {

using namespace top_view_test;
using short_sentence_card_test::wavBytes;

inline constexpr double kModelSoundSeconds = 1.5;

class QuickGameFixture : public TopViewFixture {
 public:
  void SetUp() override {
    TopViewFixture::SetUp();
    prepareGame();
  }

  void restartGame() {
    speaker = nullptr;
    restartRun();
    prepareGame();
  }

  void prepareGame() {
    makeCard(MapNodeType::Word);
    phrase->ch = "我喜欢它。";
    phrase->audio = "audio/like.wav";
    server->reply("GET", "/store/audio/like.wav", 200, wavBytes(kModelSoundSeconds));
    speaker = &eng().createObject("Speaker");
    speaker->transform().setPosition({2.0f, 0.0f, 5.0f});
    animator = &speaker->addComponent<engine::Animator>();
    EventMgr::Instance().AddEventListener(
        EventDefine::MC_WORD_MODE, EventMgr::Listener([this](const ObjectArray& args) {
          events.push_back("magicCardWordMode " + core::toText(EventArg<bool>(args, 0).value_or(false)));
        }),
        EventSource::Course);
  }

  /// The HUD as the scanner opens it: the node type set to word, then the window.
  ViewCom::UI_QuickGame* openGame() {
    QuickGameCmd::inst().SetNodeType(MapNodeType::Word);
    modules().open<QuickGameUI>();
    frames(1);
    return ui();
  }

  QuickGameUI* window() { return modules().getModule<QuickGameUI>(); }
  ViewCom::UI_QuickGame* ui() { return window() ? window()->UI_QuickGame : nullptr; }
  QuickGameView* gameView() { return QuickGameCmd::inst().getSource<QuickGameView>(); }
  QuickGameModel& game() { return *QuickGameCmd::inst().model(); }
  gui::Controller* shiBie() { return ui()->MicroPhoneBtn->ShiBie; }

  /// A monster pressed or let go: "attackTrigger" with that flag and the word.
  void holdWord(bool flag) { raise(EventDefine::SPEAKABLE_TRIGGER, {flag, ContentRef<WordData>(word)}); }
  /// The phrase game hands the phrase and the speaker over.
  void phraseTurn(GameType game) {
    raise(EventDefine::TRIGGER_GAME, {game, ContentRef<PhraseData>(phrase), core::WeakRef<engine::Animator>(animator)});
  }

  glm::vec2 centreOf(gui::UIObject* object) {
    return object->localToGlobal({object->width() / 2, object->height() / 2});
  }
  void press() { gui::UIRoot::inst().touchBegin(centreOf(ui()->MicroPhoneBtn)); }
  void release() { gui::UIRoot::inst().touchEnd(centreOf(ui()->MicroPhoneBtn)); }
  void tap(gui::UIObject* object) { gui::UIRoot::inst().tap(centreOf(object)); }
  std::size_t iseRequests() { return server->requestCount(kIsePath); }

  engine::SceneObject* speaker = nullptr;
  engine::Animator* animator = nullptr;
};


}  // namespace quick_game_test
