/*
 * Runs one multiple-choice turn over four faces, tied together by index: face i, its word, its
 * resting place and its figure share the same i. ChoiceInit stores the words, sends the faces in,
 * starts the countdown and fills in the pictures and texts. A tap or the end of the countdown then
 * leads to Report, which raises the score, lifts the tap lock and resets the faces. The figures
 * belong to the window, and this view only borrows them for flights and animations.
 */
#include "exercises/QAndACardChoice.h"

#include <any>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "exercises/CardEffect.h"
#include "exercises/QAndACard.h"
#include "exercises/QAndACardUI.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/sound/SoundMgr.h"
#include "framework/tasks/DelayTask.h"
#include "framework/tasks/TaskCallBack.h"
#include "framework/tasks/TaskService.h"
#include "framework/utils/UtilsText.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Armature.h"
#include "platform/gui/UIRoot.h"
#include "server/api/AppConfig.h"

namespace {

constexpr float kLeftMargin = 700;          // how far past the left edge a face starts or leaves
constexpr float kStagger = 0.5f;            // seconds between neighbouring faces' arrivals
constexpr unsigned kRightPauseMs = 1500;    // a right tap is shown this long before the report

// A null holder is allowed, since the constructor stores one for a missing face.
void playFigure(DragonBoneAniBase* holder, const std::string& name) {
  if (engine::ArmatureAnimation* animation = holder ? holder->Animation() : nullptr) animation->play(name);
}

}  // namespace

QAndACardChoice::QAndACardChoice(QAndACardUI* view) : m_view(view) {
  auto* ui = m_view ? m_view->UI_QAndACard : nullptr;
  if (!ui || !ui->CardGroup) return;   // without the package the window is empty and the command passes it by
  if (ui->CardGroup->ZhengQueDongHua) ui->CardGroup->ZhengQueDongHua->setRedrawEveryFrame(true);
  for (int i = 0; i < FaceCount; ++i) {
    ViewCom::UI_GenDuKa1* face = Face(i);
    if (!face) {
      core::Log::error(core::format("[QAndACardChoice] the face Card{0} is missing", i));
      // The placeholder place and null figure keep both lists aligned; without them each later
      // face would use its neighbour's entry.
      initpos.emplace_back(0, 0);
      m_view->ChoiceCardSkeletons.push_back(nullptr);
      continue;
    }
    face->onClick().add(gui::EventHandler::bind(this, &QAndACardChoice::OnFaceClick));
    // Stored as a plain int because OnFaceClick reads it back with any_cast<int>, which matches
    // the exact type only.
    face->setData(i);
    initpos.emplace_back(face->x(), face->y());
    m_view->ChoiceCardSkeletons.push_back(std::make_unique<DragonBoneAniBase>(face->DBCard, InstantiateChoiceFigure()));
    playFigure(m_view->ChoiceCardSkeletons.back().get(), "moren_2");
  }
}

ViewCom::UI_GenDuKa1* QAndACardChoice::Face(int index) const {
  auto* ui = m_view ? m_view->UI_QAndACard : nullptr;
  if (!ui || !ui->CardGroup) return nullptr;
  // The cast also gives null when a child of that name exists but is of another type.
  return dynamic_cast<ViewCom::UI_GenDuKa1*>(ui->CardGroup->getChild(core::format("Card{0}", index)));
}

void QAndACardChoice::ChoiceInit(const std::string& question, ContentRef<WordData> word,
                                 const std::vector<ContentRef<WordData>>& words) {
  // The padding copies the first word: with none there is nothing to show.
  if (words.empty()) {
    // Returns before any state is touched, so a turn already showing keeps its word, faces and
    // countdown.
    core::Log::error("[QAndACardChoice] a choice needs at least one word; nothing changes");
    return;
  }
  core::Log::info("Choice onObstracle");
  model()->CurrentWord = std::move(word);
  // Must be filled before update, which reads it. Two words A and B become A, B, A, A, so several
  // faces may show the same word.
  CurrentWords = words;
  while (CurrentWords.size() < FaceCount) CurrentWords.push_back(CurrentWords.front());
  CardInAnimation();
  ShowTime();
  update();
  auto* ui = m_view->UI_QAndACard;
  if (!ui) return;
  if (ui->TipsQuestionTxt) ui->TipsQuestionTxt->setText(question);
  if (ui->CardGroup && ui->CardGroup->XueCao) ui->CardGroup->XueCao->setSelectedPage("默认");
  if (ui->c1) ui->c1->setSelectedPage("选择");
}

void QAndACardChoice::update() {
  // Also covers calls made before the first ChoiceInit, when the list is still empty.
  if (CurrentWords.size() != FaceCount) return;
  for (int i = 0; i < FaceCount; ++i) {
    ViewCom::UI_GenDuKa1* face = Face(i);
    auto word = CurrentWords[i].lock();
    // A face whose word can no longer be locked keeps what it showed before.
    if (!face || !word) continue;
    if (!word->icon.empty() && face->Loader) face->Loader->setUrl(AppConfig::ASSET_ROOT_PATH() + word->icon);
    if (face->EN) face->EN->setText(word->en);
    if (face->CN) face->CN->setText(word->ch);
  }
}

void QAndACardChoice::destroy() { ::Timer::Cancel(timer); }

// On a 1920-wide root a 300-wide face gets 1920 + 150 = 2070.
float QAndACardChoice::OffRight(gui::UIObject* face) const { return gui::UIRoot::inst().width() + face->width() / 2; }

// A 300-wide face gets -150 - 700 = -850.
float QAndACardChoice::OffLeft(gui::UIObject* face) { return -(face->width() / 2) - kLeftMargin; }

// Shared by both directions of travel. The facing follows the movement: 1 when heading left, -1
// when heading right.
void QAndACardChoice::Fly(int index, glm::vec2 from, glm::vec2 to, float facing, float delay) {
  ViewCom::UI_GenDuKa1* face = Face(index);
  if (!face) return;
  // The cast turns a negative index into a huge one, so this single comparison covers both ends of
  // the list.
  DragonBoneAniBase* figure =
      static_cast<std::size_t>(index) < m_view->ChoiceCardSkeletons.size() ? m_view->ChoiceCardSkeletons[index].get() : nullptr;
  if (figure) figure->SetSize(glm::vec3(facing, 1, 1));
  // Placed at once so that a delayed face waits off screen and not at its destination.
  face->setXY(from.x, from.y);
  // Executed directly and not put on the task queue, so the faces' flights overlap instead of
  // waiting for one another.
  std::make_shared<CardEffect>(face, from.x, from.y, to.x, to.y, figure, face->Zou, delay)->execute();
}

void QAndACardChoice::CardInAnimation() { CardInAnimation(Utils::getRandom(1, FaceCount)); }

void QAndACardChoice::CardInAnimation(int r) {
  for (int i = 0; i < FaceCount && i < static_cast<int>(initpos.size()); ++i) {
    ViewCom::UI_GenDuKa1* face = Face(i);
    if (!face) continue;
    // The distance from the split sets the delay. With r = 2, faces 0 and 1 come from the left
    // after 1.0 and 0.5 seconds, and faces 2 and 3 from the right after 0 and 0.5.
    const int d = r - i;
    const bool fromLeft = i < r;
    const glm::vec2 start{fromLeft ? OffLeft(face) : OffRight(face), initpos[i].y};
    Fly(i, start, initpos[i], fromLeft ? -1.0f : 1.0f, static_cast<float>(std::abs(d)) * kStagger);
  }
}

void QAndACardChoice::CardOutAnimation() {
  for (int i = 0; i < FaceCount && i < static_cast<int>(initpos.size()); ++i) {
    ViewCom::UI_GenDuKa1* face = Face(i);
    if (!face) continue;
    // Drawn anew for each face, so neighbours may part in different directions.
    const bool toLeft = Utils::getRandom(0, 100) > 50;
    const glm::vec2 end{toLeft ? OffLeft(face) : OffRight(face), face->y()};
    // Starts from where the face stands now, not from initpos, so a face still in flight does not
    // jump first.
    Fly(i, {face->x(), face->y()}, end, toLeft ? 1.0f : -1.0f, 0);
  }
}

void QAndACardChoice::ShowTime() {
  auto* ui = m_view->UI_QAndACard;
  if (!ui || !ui->CardGroup) return;
  if (ui->CardGroup->XueCao) ui->CardGroup->XueCao->setSelectedPage("显示");
  ::Timer::Cancel(timer);
  core::WeakRef<QAndACardChoice> self(this);
  // The window and this view are held weakly and separately: the bar callback needs only the
  // window, the end callback only the view.
  core::WeakRef<QAndACardUI> window(m_view);
  timer = ::Timer::Register(
      TotalTime,
      [self] {
        if (QAndACardChoice* choice = self.get()) choice->Report(0);
      },
      m_view, false,
      [window](float done) {
        QAndACardUI* w = window.get();
        auto* group = w && w->UI_QAndACard ? w->UI_QAndACard->CardGroup : nullptr;
        // With 500 seconds, done is 0.25 after 125 seconds and the bar stands at three quarters of
        // its max.
        if (group && group->Times) group->Times->setValue(group->Times->max() * (1 - done));
      });
}

void QAndACardChoice::OnFaceClick(gui::EventContext& context) {
  if (IsChoice) return;
  // The pointer form of any_cast gives null on a type mismatch instead of throwing. The range
  // check also drops taps made before any words are set.
  const int* index = context.sender ? std::any_cast<int>(&context.sender->data()) : nullptr;
  if (!index || *index < 0 || *index >= static_cast<int>(CurrentWords.size())) return;
  ViewCom::UI_GenDuKa1* face = Face(*index);
  if (!face) return;
  // Set only after every check has passed, so a rejected tap cannot lock the faces. The countdown
  // is paused just below so that its end does not report while this tap is being answered.
  IsChoice = true;
  if (face->c1) face->c1->setSelectedIndex(1);
  if (face->Response && face->Response->t2) face->Response->t2->play();
  ::Timer::Pause(timer);
  if (face->c1) face->c1->setSelectedPage("对错判断");
  core::Log::info(core::format("{0}", *index));
  auto picked = CurrentWords[*index].lock();
  auto asked = model()->CurrentWord.lock();
  // Compares the English text, not the index or the object, so padding copies count as right too:
  // with A, B, A, A and A asked, faces 0, 2 and 3 are all correct.
  if (picked && asked && picked->en == asked->en) {
    core::WeakRef<QAndACardChoice> self(this);
    // The pause and the report are two queue entries and rely on running in this order; tasks
    // already waiting push both back. The faces stay locked until the second one runs.
    TaskService::Instance().addTask(std::make_shared<DelayTask>(kRightPauseMs));
    TaskService::Instance().addTask(std::make_shared<TaskCallBack>([self] {
      QAndACardChoice* choice = self.get();
      if (!choice) return;
      if (auto* ui = choice->m_view->UI_QAndACard; ui && ui->c1) ui->c1->setSelectedPage("默认");
      choice->Report(100);
    }));
  } else {
    Report(0);
  }
}

// Every outcome ends here: a right or wrong tap, the end of the countdown and the two completion
// methods.
void QAndACardChoice::Report(float score) {
  auto* ui = m_view->UI_QAndACard;
  if (ui && ui->c1) ui->c1->setSelectedPage("默认");
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKED, {score});
  // Lifted after the event, so a tap handled while the event is being raised is still ignored.
  IsChoice = false;
  for (int i = 0; i < FaceCount; ++i) {
    ViewCom::UI_GenDuKa1* face = Face(i);
    if (!face) continue;
    if (face->c1) face->c1->setSelectedPage("默认");
    // Stops the transition that the tap started, so it does not carry over into the next question.
    if (face->Response && face->Response->t2) face->Response->t2->stop();
    if (face->Result && face->Result->t0) face->Result->t0->stop();
    if (face->Result && face->Result->t1) face->Result->t1->stop();
  }
}

void QAndACardChoice::PlayChoiceAnimations(const std::string& name) {
  for (auto& holder : m_view->ChoiceCardSkeletons) playFigure(holder.get(), name);
}

void QAndACardChoice::PlayHappy(bool on) {
  // The sound belongs to switching on only; switching off just stops the faces.
  if (on) SoundMgr::Instance().PLaySoundEffect("Effects/kapianshengli", 1);
  for (int i = 0; i < FaceCount; ++i) {
    ViewCom::UI_GenDuKa1* face = Face(i);
    if (!face || !face->GaoXing) continue;
    on ? face->GaoXing->play(nullptr, -1) : face->GaoXing->stop();
  }
}

void QAndACardChoice::PlaySad(bool on) {
  for (int i = 0; i < FaceCount; ++i) {
    ViewCom::UI_GenDuKa1* face = Face(i);
    if (!face || !face->JuSang) continue;
    on ? face->JuSang->play(nullptr, -1) : face->JuSang->stop();
  }
}

// Reports at once, without the pause that follows a right tap.
void QAndACardChoice::onChoiceCorrectComplete() { Report(100); }

void QAndACardChoice::onChoiceWrongComplete() { Report(0); }
