/*
 * Shows the ability card's level badges and reports back when the button is pressed. Show creates
 * the component, gives it ownership of the popup, turns the score shares into percentages and
 * these into level pages, and binds the button. OnFreeClick takes the component down first and
 * calls back last.
 */
#include "hud/top/TestLevelPopup.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "content/ConstInfo.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/gui/EventListener.h"

namespace {

float percent(const GameTypeScores& scores, GameType type) {
  auto found = scores.find(type);
  return found == scores.end() ? 0.0f : found->second * 100.0f;
}

void showLevel(ViewCom::UI_pcdj* badge, float score) {
  if (badge && badge->c1) badge->c1->setSelectedPage(ConstInfo::GetScoreLevel(score));
}

}  // namespace

TestLevelPopup* TestLevelPopup::Show(std::function<void(int)> callback, const std::optional<GameTypeScores>& scores) {
  ViewCom::UI_CePingDanChuang* ui = ViewCom::UI_CePingDanChuang::CreateInstance();
  if (!ui) return nullptr;
  // The constructor is private, which rules out make_unique here.
  TestLevelPopup& popup = ui->own(std::unique_ptr<TestLevelPopup>(new TestLevelPopup()));
  popup.UI_CePingDanChuang = ui;
  popup.m_callback = std::move(callback);
  UIManager::Instance().add(ui, EUIDepth::top);
  ui->makeFullScreen();

  if (scores) {
    const float phrase = percent(*scores, GameType::AbilityPhraseDirectRead);
    const float word = percent(*scores, GameType::AbilityWordDirectRead);
    // Translation is capped by word reading: a word score of 70 with a translation score of 90
    // shows the badge for 70.
    const float translation = std::min(word, percent(*scores, GameType::AbilityPhraseTranslateRead));
    showLevel(ui->PhraseLv, phrase);
    showLevel(ui->WordLv, word);
    showLevel(ui->TransLv, translation);
    core::Log::error(core::format("{0} {1} {2}", phrase, word, translation));
  } else {
    for (ViewCom::UI_pcdj* badge : {ui->WordLv, ui->PhraseLv, ui->TransLv})
      if (badge && badge->c1) badge->c1->setSelectedPage("NotBad");
  }

  if (ui->Freebtn) ui->Freebtn->onClick().add(gui::EventHandler::bind(&popup, &TestLevelPopup::OnFreeClick));
  return &popup;
}

void TestLevelPopup::OnFreeClick(gui::EventContext&) {
  // The popup is freed with its component, so the callback moves to a local before dispose, and no
  // member is read after it. A second press finds the callback empty.
  auto callback = std::move(m_callback);
  m_callback = nullptr;
  if (ViewCom::UI_CePingDanChuang* ui = UI_CePingDanChuang.get(); ui && !ui->isDisposed()) {
    UIManager::Instance().remove(ui);
    ui->dispose();
  }
  if (callback) callback(2);
}
