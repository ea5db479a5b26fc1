#pragma once
// Shared set-up of the short-sentence card's tests: package ViewCom with
// its bindings, read from a copy among the test's own built-in clips (the
// bubble sound "Effects/qptc" and a spoken hint for the mascot), a main
// camera at (0, 0, -10) looking along +z, the phrase "I like it." and
// short ways to the window, its component and the card face.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "content/ContentRef.h"
#include "content/PhraseData.h"
#include "exercises/ShortSentenceCardCmd.h"
#include "exercises/ShortSentenceCardUI.h"
#include "exercises/ShortSentenceCardView.h"
#include "framework/module/ModulesManager.h"
#include "platform/core/Paths.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/UIPackage.h"
#include "speech/WavUtility.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace short_sentence_card_test {

/// A mono WAV file of `seconds` of silence.
inline std::string wavBytes(double seconds) {
  constexpr int kRate = 8000;
  auto clip = engine::AudioClip::create("tone", static_cast<int>(seconds * kRate), 1, kRate);
  auto bytes = WavUtility::FromAudioClip(*clip);
  return {bytes.begin(), bytes.end()};
}

class ShortSentenceCardFixture : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::ifstream package(core::Paths::asset("ui/ViewCom.json"), std::ios::binary);
    ASSERT_TRUE(package) << "the package description";
    assets.write("ui/ViewCom.json", std::string(std::istreambuf_iterator<char>(package), {}));
    assets.write("Sounds/Effects/qptc.wav", wavBytes(0.3));
    assets.write("Sounds/Dialogs/hint.wav", wavBytes(2));
    core::Paths::setAssetsRoot(assets.path());
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();

    engine::SceneObject& eye = engine::createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0.0f, 0.0f, -10.0f});
    eye.addComponent<engine::Camera>();

    phrase = ShareRecord(PhraseData{"p1", "I like it.", "我喜欢它。", "audio/like.mp3"});
    other = ShareRecord(PhraseData{"p2", "How are you?", "你好吗？", "audio/how.mp3"});
  }
  void TearDown() override {
    core::Paths::setAssetsRoot("");
    EngineTest::TearDown();
  }

  ShortSentenceCardCmd& cmd() { return ShortSentenceCardCmd::inst(); }
  ShortSentenceCardModel& model() { return *cmd().model(); }
  ModulesManager& modules() { return ModulesManager::instence(); }

  /// Opens the card window (made on first open) and returns its component.
  ViewCom::UI_ShortSentenceCard* open() {
    modules().open<ShortSentenceCardUI>();
    return card();
  }
  ShortSentenceCardUI* window() { return modules().getModule<ShortSentenceCardUI>(); }
  ViewCom::UI_ShortSentenceCard* card() { return window() ? window()->UI_ShortSentenceCard : nullptr; }
  ViewCom::UI_DuanJuKamc* face() { return card()->SentenceCard->Card; }
  ShortSentenceCardView* view() { return cmd().getSource<ShortSentenceCardView>(); }

  TempFolder assets;
  std::shared_ptr<PhraseData> phrase, other;
};

}  // namespace short_sentence_card_test
