#pragma once
// Shared set-up of the lesson card windows' tests (the scene card and the
// role-play card): the HUD's fixture (the package, the loopback server as
// account server, content store and evaluation service, a test microphone,
// the journal of the mission's events), a card (id 7, index 4) of the
// window's kind with its courseware "At the park", two lines (one voiced
// by an audio element) as a lesson hands them over, the card told to the
// HUD and the window as the course map tells them, and short ways to the
// window, its component and the microphone.
//
// Card describes the window: its Window, Cmd and View types, its
// Component, the window's field that holds it (Content) and the card's
// kind (Kind).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/CoursewareData.h"
#include "courseware/behaviours/AudioBehaviors.h"
#include "courseware/elements/AudioElement.h"
#include "hud/TopViewFixture.h"
#include "missions/GameType.h"
#include "platform/gui/UIRoot.h"

namespace lesson_card_test {

using namespace top_view_test;

/// The evaluation service's reply to a sentence read with that total score, every word scored the same.
inline std::string sentenceReply(const std::string& content, const std::string& total) {
  std::string words;
  std::size_t index = 0;
  for (std::size_t at = 0; at < content.size();) {
    std::size_t end = content.find(' ', at);
    if (end == std::string::npos) end = content.size();
    if (end > at) {
      words += (words.empty() ? "" : ",") + std::string(R"({"index":")") + std::to_string(index) +
               R"(","global_index":")" + std::to_string(index) + R"(","total_score":")" + total +
               R"(","dp_message":"0","content":")" + content.substr(at, end - at) + R"("})";
      ++index;
    }
    at = end + 1;
  }
  return R"({"sid":"ise2","code":"0","data":{"read_sentence":{"rec_paper":{"read_chapter":)"
         R"({"is_rejected":"false","total_score":")" +
         total + R"(","content":")" + content + R"(","sentence":{"index":"0","content":")" + content +
         R"(","word":[)" + words + "]}}}}}}";
}

template <class Card>
class LessonCardFixture : public TopViewFixture {
 public:
  void SetUp() override {
    TopViewFixture::SetUp();
    prepareCard();
  }
  void TearDown() override {
    line.reset();
    other.reset();
    voice.reset();
    TopViewFixture::TearDown();
  }

  /// A new run (fresh engine and server) with the card set up again.
  void restartCard() {
    line.reset();
    other.reset();
    voice.reset();
    restartRun();
    prepareCard();
  }

  using Window = typename Card::Window;
  using Component = typename Card::Component;
  using View = typename Card::View;

  void prepareCard(MapNodeType kind = Card::Kind) {
    makeCard(kind);
    course = ShareRecord(CoursewareData{"At the park", "在公园", "courseware/c10101.txt"});
    TopCmd::inst().SetSentence({}, card);
    Card::Cmd::inst().SetEnLevelVoCmd(card, course);
    voice = std::make_unique<AudioElement>(std::string("voice1"));
    voice->SetUrl("courseware/audio/park.mp3");
    line = std::make_unique<DialogueLineBehavior>(10, 30, voice.get(), "I like the park.", "我喜欢公园。", nullptr);
    other = std::make_unique<DialogueLineBehavior>(40, 60, "nothing", "See you.", "再见。");
  }

  /// The window and the HUD over it, as a scene card starts (the map opens the window, the HUD follows).
  Component* openCard() {
    modules().template open<Window>();
    modules().open<TopUI>();
    frames(1);
    return ui();
  }

  Window* window() { return modules().template getModule<Window>(); }
  Component* ui() { return window() ? window()->*Card::Content : nullptr; }
  View* cardView() { return Card::Cmd::inst().template getSource<View>(); }
  gui::Controller* shiBie() { return ui()->MicroPhoneBtn->ShiBie; }

  /// The mode hands the child a line.
  void announce(GameType game, DialogueLineBehavior* said) { raise(EventDefine::TRIGGER_GAME, {game, said}); }

  glm::vec2 micPoint() {
    gui::UIObject* mic = ui()->MicroPhoneBtn;
    return mic->localToGlobal({mic->width() / 2, mic->height() / 2});
  }
  /// A touch down on the microphone; what took it (null when nothing did).
  gui::UIObject* press() { return gui::UIRoot::inst().touchBegin(micPoint()); }
  void release() { gui::UIRoot::inst().touchEnd(micPoint()); }
  /// A held press of `seconds` of speech, let go after half a second more (see speak: keep it short, the test
  /// server takes small recordings only).
  void say(double seconds) {
    press();
    speak(seconds);
    release();
  }

  std::shared_ptr<CoursewareData> course;
  std::unique_ptr<AudioElement> voice;
  std::unique_ptr<DialogueLineBehavior> line;    // voiced by `voice`
  std::unique_ptr<DialogueLineBehavior> other;   // voiced by no audio element
};

}  // namespace lesson_card_test
