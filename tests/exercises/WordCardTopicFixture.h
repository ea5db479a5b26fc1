#pragma once
// Shared set-up of the word card topic's tests: package ViewCom with its
// bindings, a content store on loopback (the words' sounds and pictures
// are served from it, see serveSound), a main camera at (0, 0, -10)
// looking along +z, a few words, and short ways to the command, the model,
// the window as the HUD opens it (ModulesManager::open) and as the
// fill-blank battle closes it (with destruction), its component and the
// views of its group. Reports ("speakedFromUI") are kept in `scores`.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/ContentStoreTest.h"
#include "content/WordData.h"
#include "exercises/WordCardFillTopic.h"
#include "exercises/WordCardTopicCmd.h"
#include "exercises/WordCardTopicUI.h"
#include "exercises/WordCardTopicView.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/startup/StartupUI.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/UIPackage.h"
#include "speech/WavUtility.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace word_card_topic_test {

/// A mono WAV file of `seconds` of silence.
inline std::string wavBytes(double seconds) {
  constexpr int kRate = 8000;
  auto clip = engine::AudioClip::create("word", static_cast<int>(seconds * kRate), 1, kRate);
  auto bytes = WavUtility::FromAudioClip(*clip);
  return {bytes.begin(), bytes.end()};
}

/// A word record as the content stores it.
inline std::shared_ptr<WordData> makeWord(const std::string& en, const std::string& ch, const std::string& icon = "",
                                          const std::string& audio = "", const std::string& ipa = "") {
  WordData word;
  word.id = en;
  word.en = en;
  word.ch = ch;
  word.icon = icon;
  word.audio = audio;
  word.ipa = ipa;
  return ShareRecord(std::move(word));
}

class WordCardTopicFixture : public ContentStoreTest {
 protected:
  void SetUp() override {
    ContentStoreTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();

    engine::SceneObject& eye = engine::createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0.0f, 0.0f, -10.0f});
    eye.addComponent<engine::Camera>();

    apple = makeWord("Apple", "苹果", "icon/apple.png", "audio/apple.wav", "/ˈæpl/");
    cat = makeWord("cat", "猫", "icon/cat.png", "audio/cat.wav", "/kæt/");
    EventMgr::Instance().AddEventListener(EventDefine::SPEAKED, EventMgr::Listener([this](const ObjectArray& args) {
                                            scores.push_back(EventArg<float>(args, 0).value_or(-99));
                                          }),
                                          EventSource::Course);
  }
  void TearDown() override {
    StartupUI::IsTest = false;
    StartupUI::WinOrLose = true;
    ContentStoreTest::TearDown();
  }

  /// Serves a silent sound of `seconds` as the store's file `path` (a word's `audio`).
  void serveSound(const std::string& path, double seconds) { serve(path, wavBytes(seconds)); }

  WordCardTopicCmd& cmd() { return WordCardTopicCmd::inst(); }
  WordCardTopicModel& model() { return *cmd().model(); }
  ModulesManager& modules() { return ModulesManager::instence(); }

  /// Opens the window as the HUD does (made on first open) and returns its component.
  ViewCom::UI_WordCardTopic* open() {
    modules().open<WordCardTopicUI>();
    return topic();
  }
  /// Closes and destroys the window, as the fill-blank battle does after an answer.
  void closeAndDestroy() { modules().close<WordCardTopicUI>(true); }

  WordCardTopicUI* window() { return modules().getModule<WordCardTopicUI>(); }
  ViewCom::UI_WordCardTopic* topic() { return window() ? window()->UI_WordCardTopic : nullptr; }
  WordCardTopicView* view() { return cmd().getSource<WordCardTopicView>(); }
  WordCardFillTopic* fill() { return cmd().getSource<WordCardFillTopic>(); }

  std::shared_ptr<WordData> apple, cat;
  std::vector<float> scores;                           // each "speakedFromUI" score, -99 for another payload
};

}  // namespace word_card_topic_test
