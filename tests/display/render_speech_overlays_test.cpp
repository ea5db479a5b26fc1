// The three speech-attack overlays drawn off screen as their code leaves
// them in the middle of a play-out, over a stand-in for the 3D scene: the
// prompt the command set is legible in its field, the life bar is filled
// by the lives the HUD forwarded, the countdown bar has run down by the
// game seconds counted, and a loud voice's ripple is drawn over the
// sound-wave sign. LOOKS_PICTURES=DIR writes the pictures there to be
// looked at; without it none are written.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "framework/module/ModulesManager.h"
#include "platform/gui/UIPackage.h"
#include "ViewComPictureTest.h"
#include "speech/BaiDuVoiceMgr.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/overlays/Parachute.h"
#include "world/overlays/Railing.h"
#include "world/overlays/ShootMonster.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kTrack{0xF3, 0xE6, 0xD8, 255};
constexpr engine::Color32 kLife{0xE5, 0x39, 0x35, 255};
constexpr engine::Color32 kTimes{0x3D, 0x8B, 0xD9, 255};

float distance(engine::Color32 a, engine::Color32 b) { return colorDistance(a, b); }

/// The members a picture looks at, the same on all three screens.
struct Drawn {
  gui::UIProgressBar* life = nullptr;
  gui::UIProgressBar* times = nullptr;
  gui::UIText* prompt = nullptr;   // the field the command's record went to
  std::function<void()> close;
};

struct Row {
  const char* name;
  bool sentence;            // the prompt is a sentence (else a word)
  float life, totalLife;
  std::function<Drawn(const Row&)> open;
};

template <class Family>
Drawn openOverlay(const Row& row) {
  static std::shared_ptr<WordData> word;
  static std::shared_ptr<PhraseData> sentence;
  word = ShareRecord(WordData{});
  word->en = "cat";
  sentence = ShareRecord(PhraseData{});
  sentence->en = "It's a black cat.";
  auto& cmd = Family::Cmd::inst();
  if (row.sentence)
    cmd.SetSentence(sentence, {});
  else
    cmd.SetWord(word, {});
  cmd.SetDecreaseLife(row.life, row.totalLife);
  ModulesManager::instence().open<typename Family::Window>();
  auto* window = ModulesManager::instence().getModule<typename Family::Window>();
  auto* ui = window->component();
  auto* view = cmd.template getSource<typename Family::View>();
  view->IsAttack = true;
  view->SpeechVoice();
  return {ui->Life, ui->Times, row.sentence ? ui->EnergyGroup->Sentence : ui->EnergyGroup->Word, [] {
            ModulesManager::instence().close<typename Family::Window>(true);
            word.reset();
            sentence.reset();
          }};
}

const Row kRows[] = {
    {"Parachute", false, 3, 5, openOverlay<ParachuteFamily>},
    {"Railing", true, 1, 4, openOverlay<RailingFamily>},
    {"ShootMonster", false, 9, 10, openOverlay<ShootMonsterFamily>},
};

class SpeechOverlayPictures : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    openStage(kScene);
  }

  /// Pixels of the object's box that differ between two captures.
  static int changed(const gui::UIObject& o, const engine::Texture& a, const std::vector<std::uint8_t>& before) {
    const glm::vec2 p0 = o.localToGlobal({0, 0}), p1 = o.localToGlobal({o.width(), o.height()});
    int n = 0;
    for (int y = std::max(0, int(p0.y)); y < std::min(a.height, int(p1.y)); ++y)
      for (int x = std::max(0, int(p0.x)); x < std::min(a.width, int(p1.x)); ++x) {
        const std::size_t i = (static_cast<std::size_t>(a.height - 1 - y) * a.width + x) * 4;   // rows bottom first
        n += a.pixels[i] != before[i] || a.pixels[i + 1] != before[i + 1] || a.pixels[i + 2] != before[i + 2];
      }
    return n;
  }

};

TEST_F(SpeechOverlayPictures, EachOverlayShowsItsPromptLivesAndCountdownWithARippleOverTheScene) {
  int index = 0;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    ++index;
    Drawn drawn = row.open(row);
    ASSERT_TRUE(drawn.life && drawn.times && drawn.prompt);
    frames(30);   // one second of a two-second countdown
    draw();
    const std::vector<std::uint8_t> before = canvas().capture()->pixels;   // a copy: captures may share storage

    BaiDuVoiceMgr::Instance().SoundVolume.invoke(0.6f);
    gui::UIObject* ring = nullptr;
    for (gui::UIObject* child : UIManager::Instance().top->children())
      if (dynamic_cast<gui::UIImage*>(child)) ring = child;
    ASSERT_NE(ring, nullptr);
    frames(6);
    draw();
    auto after = canvas().capture();
    writePicture(std::to_string(index) + "-speech-" + row.name);
    ASSERT_EQ(renderer().fontError(), "");

    // Bars: filled up to their value's share, track beyond it.
    const float lifeShare = row.life / row.totalLife;
    EXPECT_LT(distance(at(*drawn.life, lifeShare - 0.05f, 0.5f), kLife), 40) << "life filled";
    if (lifeShare < 0.95f) {
      EXPECT_LT(distance(at(*drawn.life, lifeShare + 0.05f, 0.5f), kTrack), 40) << "life track";
    }
    const float timeShare = static_cast<float>(drawn.times->value() / drawn.times->max());
    EXPECT_NEAR(timeShare, (5.0f - 1.2f) / 5.0f, 0.03f) << "about 1.2 of 5 seconds run down";
    EXPECT_LT(distance(at(*drawn.times, timeShare - 0.05f, 0.5f), kTimes), 40) << "countdown left";
    EXPECT_LT(distance(at(*drawn.times, timeShare + 0.05f, 0.5f), kTrack), 40) << "countdown gone";

    // The prompt's glyphs, in the text colour, inside its field.
    int ink = 0;
    const glm::vec2 p0 = drawn.prompt->localToGlobal({0, 0});
    const glm::vec2 p1 = drawn.prompt->localToGlobal({drawn.prompt->width(), drawn.prompt->height()});
    for (int y = int(p0.y); y < int(p1.y); ++y)
      for (int x = int(p0.x); x < int(p1.x); ++x) ink += distance(px(x, y), drawn.prompt->textFormat().color) < 60;
    EXPECT_GE(ink, 30) << "\"" << drawn.prompt->text() << "\" is drawn";

    // The ripple: drawn where it is, on top of the sign.
    EXPECT_GE(changed(*ring, *after, before), 200);
    drawn.close();
    frames(30);
  }
}

}  // namespace
