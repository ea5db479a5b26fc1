/*
 * Runs one spoken turn on the window's card: QAInit fills in the question, blank line and picture,
 * then ShowTime starts speech capture and a timer whose end leads to TurnOver. TurnOver takes the
 * verdict from the test switch or hands a callback to the speech manager; both paths store m_score
 * before Right or Wrong, because Report sends that field with the event. The asked word lives in
 * the model and WordText reads it afresh each time, so it must be set before the other steps run.
 * The two flights and SpeechResult are left to callers and use the same window.
 */
#include "exercises/QAndACard.h"

#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "content/ConstInfo.h"
#include "content/TemplateInstance.h"
#include "exercises/CardEffect.h"
#include "exercises/QAndACardUI.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/startup/StartupUI.h"
#include "framework/tasks/TaskService.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Armature.h"
#include "platform/engine/Resources.h"
#include "platform/gui/UIRoot.h"
#include "server/api/AppConfig.h"
#include "speech/BaiDuVoiceMgr.h"

namespace {

// Gives null as soon as any link from window to face is absent, so callers need a single check.
ViewCom::UI_GenDuKa1* faceOf(QAndACardUI* window) {
  auto* ui = window ? window->UI_QAndACard : nullptr;
  return ui && ui->Card ? ui->Card->Card : nullptr;
}

}  // namespace

engine::SceneObject* InstantiateChoiceFigure() {
  std::optional<std::string> text = engine::Resources::loadText("Prefabs/Choice");
  if (text) {
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // line tests.
    nlohmann::json tree = nlohmann::json::parse(*text, nullptr, false);
    if (!tree.is_discarded())
      if (engine::SceneObject* made = TemplateInstance::Instantiate(tree)) return made;
  }
  // Unreadable text, malformed JSON and a failed instantiation all end up here.
  core::Log::error("[QAndACard] no figure in Prefabs/Choice");
  return nullptr;
}

QAndACard::QAndACard(QAndACardUI* view) : m_view(view) {
  auto* ui = m_view ? m_view->UI_QAndACard : nullptr;
  if (!ui || !ui->Card) return;   // without the package the window is empty and the command passes it by
  // Taken before any flight moves the card; both animations use it as the resting place.
  initPos = {ui->Card->x(), ui->Card->y()};
  ViewCom::UI_GenDuKa1* face = faceOf(m_view);
  m_view->CardSkeleton = std::make_unique<DragonBoneAniBase>(face ? face->DBCard : nullptr, InstantiateChoiceFigure());
  if (engine::ArmatureAnimation* animation = m_view->CardSkeleton->Animation())
    animation->gotoAndPlayByFrame("moren_2", 0);
}

std::string QAndACard::Article(const std::string& en) const {
  if (en.empty()) return "a";
  // The cast matters because tolower is undefined for a negative char, which a non-ASCII byte can
  // be. "Apple" gives "a", found in OriginLateer, so the article is "an"; "Banana" gives "b" and
  // falls through to "a".
  const std::string first(1, static_cast<char>(std::tolower(static_cast<unsigned char>(en[0]))));
  for (const std::string& letter : OriginLateer)
    if (first == letter) return "an";
  return "a";
}

std::string QAndACard::WordText() const {
  auto word = const_cast<QAndACard*>(this)->model()->CurrentWord.lock();
  return word ? word->en : std::string();
}

void QAndACard::QAInit(const std::string& question, ContentRef<WordData> word) {
  // Stored first because WordText below reads the model, not the parameter, which is moved from
  // here.
  model()->CurrentWord = std::move(word);
  auto* ui = m_view->UI_QAndACard;
  if (!ui) return;
  const std::string en = WordText();
  if (ui->TipsQuestionTxt) ui->TipsQuestionTxt->setText(question);
  // For "apple" the line reads "it's an ______".
  if (ui->TipsAnswerTxt) ui->TipsAnswerTxt->setText("it's " + core::format("{0} ______", Article(en)));
  if (ui->c1) ui->c1->setSelectedPage("问答");
  auto held = model()->CurrentWord.lock();
  ViewCom::UI_GenDuKa1* face = faceOf(m_view);
  // A word without an icon leaves the loader's present picture in place.
  if (held && !held->icon.empty() && face && face->Loader) face->Loader->setUrl(AppConfig::ASSET_ROOT_PATH() + held->icon);
  ShowTime();
}

void QAndACard::ShowTime() {
  auto* ui = m_view->UI_QAndACard;
  if (!ui) return;
  const std::string en = WordText();
  BaiDuVoiceMgr::Instance().StartSpeech(ISEType::word, en, true);
  if (ui->VoiceWareCtrl) ui->VoiceWareCtrl->setSelectedPage("显示");
  // Each turn's length depends on its word and replaces the field's initial 5. The old timer is
  // cancelled before its handle is overwritten, since destroy can only reach the latest one.
  TotalTime = ConstInfo::GetTime(en);
  ::Timer::Cancel(timer);
  // The bar callback needs only the window, so it holds that weakly and does nothing once the
  // window is gone.
  core::WeakRef<QAndACardUI> window(m_view);
  auto drain = [window](float done) {
    QAndACardUI* w = window.get();
    auto* root = w ? w->UI_QAndACard : nullptr;
    if (!root) return;
    // done is the elapsed fraction: with a max of 100 and done at 0.25, the bar stands at 75.
    if (root->Card && root->Card->Times) root->Card->Times->setValue(root->Card->Times->max() * (1 - done));
    if (root->Time) root->Time->setValue(root->Time->max() * (1 - done));
  };
  core::WeakRef<QAndACard> self(this);
  timer = ::Timer::Register(
      TotalTime,
      [self] {
        if (QAndACard* card = self.get()) card->TurnOver();
      },
      m_view, false, drain);
}

void QAndACard::TurnOver() {
  auto* ui = m_view->UI_QAndACard;
  if (!ui) return;
  if (ui->Card && ui->Card->XueCao) ui->Card->XueCao->setSelectedPage("隐藏");
  if (ui->VoiceWareCtrl) ui->VoiceWareCtrl->setSelectedPage("隐藏");
  if (StartupUI::IsTest) {
    // The test path returns after this, so the speech callback cannot report a second result for
    // the same turn.
    m_score = StartupUI::WinOrLose ? 100 : 0;
    StartupUI::WinOrLose ? Right() : Wrong();
    return;
  }
  core::WeakRef<QAndACard> self(this);
  BaiDuVoiceMgr::Instance().StopSpeech(
      [self](bool result, float score, std::string) {
        QAndACard* card = self.get();
        if (!card) return;
        // Stored before the branch because Report sends m_score. The branch follows result alone;
        // the score is not compared with a threshold.
        card->m_score = score;
        result ? card->Right() : card->Wrong();
      },
      ISEType::word, WordText());
}

void QAndACard::Right() {
  auto* ui = m_view->UI_QAndACard;
  if (ui && ui->c1) ui->c1->setSelectedPage("默认");
  Report();
}

void QAndACard::Wrong() { Report(); }

void QAndACard::Report() {
  auto* ui = m_view->UI_QAndACard;
  if (ui && ui->c1) ui->c1->setSelectedPage("默认");
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKED, {m_score});
}

void QAndACard::SpeechResult(bool boo) {
  auto* ui = m_view->UI_QAndACard;
  if (!ui || !ui->TipsAnswerTxt) return;
  const std::string en = WordText();
  const std::string article = Article(en);
  // For "apple", a right answer shows "it's an apple" and a wrong one "it's an
  // [color=#FF3300]apple[/color]".
  ui->TipsAnswerTxt->setText(boo ? "it's " + core::format("{0} ", article) + en
                                 : "it's " + core::format("{0} [color=#FF3300]", article) + en + "[/color]");
}

void QAndACard::CardInAnimation() {
  auto* ui = m_view->UI_QAndACard;
  if (!ui || !ui->Card) return;
  // On a 1920-wide root a 400-wide card gets x = 1920 + 200 = 2120, which puts it just past the
  // right edge if x marks its centre.
  const glm::vec2 off{gui::UIRoot::inst().width() + ui->Card->width() / 2, ui->Card->y()};
  if (m_view->CardSkeleton) m_view->CardSkeleton->SetSize(glm::vec3(1, 1, 1));
  // Moved at once because the effect is queued; otherwise the card would stay visible at its
  // resting place until the task starts.
  ui->Card->setXY(off.x, off.y);
  TaskService::Instance().addTask(std::make_shared<CardEffect>(ui->Card, off.x, off.y, initPos.x, initPos.y,
                                                               m_view->CardSkeleton.get(), nullptr, 0.0f));
}

void QAndACard::CardOutAnimation() {
  auto* ui = m_view->UI_QAndACard;
  if (!ui || !ui->Card) return;
  const glm::vec2 off{gui::UIRoot::inst().width() + ui->Card->width() / 2, ui->Card->y()};
  // The negative x scale mirrors the figure, so it faces the opposite way from the walk in.
  if (m_view->CardSkeleton) m_view->CardSkeleton->SetSize(glm::vec3(-1, 1, 1));
  ui->Card->setXY(initPos.x, initPos.y);
  TaskService::Instance().addTask(std::make_shared<CardEffect>(ui->Card, initPos.x, initPos.y, off.x, off.y,
                                                               m_view->CardSkeleton.get(), nullptr, 0.0f));
}

// Stops a running turn from reaching TurnOver after the view is destroyed.
void QAndACard::destroy() { ::Timer::Cancel(timer); }
