#include "exercises/WordCardFillTopic.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/TemplateInstance.h"
#include "exercises/WordCardTopicUI.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/sound/SoundMgr.h"
#include "framework/sound/SoundTask.h"
#include "framework/tasks/TaskCallBack.h"
#include "framework/tasks/TaskService.h"
#include "framework/utils/UtilsText.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Armature.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/UIRoot.h"
#include "server/api/AppConfig.h"
#include "ui/ViewCom/UI_JianPanAnNiu1.h"

namespace {

constexpr const char* kRest = "moren_2";
constexpr const char* kHappy = "gaoxing_2";
constexpr const char* kDejected = "jusang_2";

// The word as the answer line counts it: one entry per character (a UTF-8
// sequence stays whole, so a stray non-ASCII mark is one key, not several).
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    length = std::min(length, text.size() - i);
    out.push_back(text.substr(i, length));
    i += length;
  }
  return out;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += part;
  return out;
}

// One armature per call from the parsed template; null (logged once per view) when it cannot be made.
engine::SceneObject* instantiate(const std::optional<nlohmann::json>& tree) {
  return tree ? TemplateInstance::Instantiate(*tree) : nullptr;
}

std::optional<nlohmann::json> loadTemplate(const char* name) {
  std::optional<std::string> text = engine::Resources::loadText(name);
  if (text) {
    nlohmann::json tree = nlohmann::json::parse(*text, nullptr, false);
    if (!tree.is_discarded()) return tree;
  }
  core::Log::error(core::format("[WordCardFillTopic] no figure in {0}", name));
  return std::nullopt;
}

void play(const std::unique_ptr<DragonBoneAniBase>& holder, const char* name) {
  if (!holder) return;
  if (engine::ArmatureAnimation* animation = holder->Animation()) animation->play(name);
}

void setEnabled(gui::UIObject* object, bool enabled) {
  if (!object) return;
  object->setGrayed(!enabled);
  object->setTouchable(enabled);
}

}  // namespace

WordCardFillTopic::WordCardFillTopic(WordCardTopicUI* view) : m_view(view) {
  auto* ui = m_view ? m_view->UI_WordCardTopic : nullptr;
  if (!ui) return;   // without the package the window is empty and the command passes it by
  const std::optional<nlohmann::json> pop = loadTemplate(PopTemplate);
  const std::optional<nlohmann::json> popGrey = loadTemplate(PopGreyTemplate);
  for (int i = 0; i < KeyCount; ++i) {
    ViewCom::UI_JianPanAnNiu1* key = Key(i);
    if (!key) throw std::runtime_error(core::format("the key c{0} is missing from WordCardTopic", i));
    key->onClick().add(gui::EventHandler::bind(this, &WordCardFillTopic::OnKeyClick));
    key->setData(i);
    key->setVisible(false);
    initpos.emplace_back(key->x(), key->y());
    // Index i of both lists is key i's, even when a template is missing.
    m_view->FillCardSkeletons.push_back(std::make_unique<DragonBoneAniBase>(key->DBCard, instantiate(pop)));
    m_view->FillCardSkeletonsGrey.push_back(std::make_unique<DragonBoneAniBase>(key->DBCard1, instantiate(popGrey)));
    play(m_view->FillCardSkeletons.back(), kRest);
    play(m_view->FillCardSkeletonsGrey.back(), kRest);
  }
  ViewCom::UI_TianKongKamc* card = ui->FillCard ? ui->FillCard->Card : nullptr;
  if (card && card->Delete) card->Delete->onClick().add(gui::EventHandler::bind(this, &WordCardFillTopic::OnDeleteClick));
  if (card && card->Done) card->Done->onClick().add(gui::EventHandler::bind(this, &WordCardFillTopic::OnDoneClick));
}

ViewCom::UI_JianPanAnNiu1* WordCardFillTopic::Key(int index) const {
  auto* ui = m_view ? m_view->UI_WordCardTopic : nullptr;
  if (!ui) return nullptr;
  // By the formed name: the binding names key "c1" c1_2, beside the page controller c1.
  return dynamic_cast<ViewCom::UI_JianPanAnNiu1*>(ui->getChild(core::format("c{0}", index)));
}

void WordCardFillTopic::FillBlankInit() { StartGame(false); }

void WordCardFillTopic::FillBlankTips() { StartGame(true); }

void WordCardFillTopic::StartGame(bool tips) {
  auto* ui = m_view ? m_view->UI_WordCardTopic : nullptr;
  if (!ui) return;
  IsTips = tips;
  ViewCom::UI_TianKongKamc* card = ui->FillCard ? ui->FillCard->Card : nullptr;
  if (card && card->Answer) card->Answer->setText("");
  FillLetters.clear();
  FillLetterIndexs.clear();
  update();
  if (ui->c1) ui->c1->setSelectedPage("填空");
  // The page shows every key it carries; until the word's sound has played none is.
  for (int i = 0; i < KeyCount; ++i)
    if (ViewCom::UI_JianPanAnNiu1* key = Key(i)) key->setVisible(false);
  IsFill = true;
  // Done is ignored until the word's sound has played: it looks so too (the package draws it enabled).
  if (card) setEnabled(card->Done, false);
  ::Timer::Pause(timer);
  // The game with tips leaves the bar where it was until its countdown starts.
  if (!tips && ui->FillCard && ui->FillCard->Times) ui->FillCard->Times->setValue(ui->FillCard->Times->max());

  auto word = model()->CurrentWord.lock();
  core::WeakRef<WordCardFillTopic> self(this);
  TaskService::Instance().addTask(std::make_shared<SoundTask>(word ? word->audio : std::string(), [self] {
    WordCardFillTopic* view = self.get();
    if (!view) return;
    auto* topic = view->m_view->UI_WordCardTopic;
    if (topic && topic->FillCard && topic->FillCard->Card) setEnabled(topic->FillCard->Card->Done, true);
    view->IsFill = false;
    view->PlayHappy(false);
    view->ShowTime();
    view->FillCardInAnimation(true);
  }));
}

void WordCardFillTopic::update() {
  auto* ui = m_view ? m_view->UI_WordCardTopic : nullptr;
  ViewCom::UI_TianKongKamc* card = ui && ui->FillCard ? ui->FillCard->Card : nullptr;
  if (!card) return;
  WordCardTopicModel* m = model();
  if (card->CounterTxt) card->CounterTxt->setText(std::to_string(m->Counter));

  auto game = m->CardDataBase.lock();
  const std::vector<std::string> word = characters(game ? game->en : std::string());
  FillLetterClone = FillLetters;
  if (Letters.empty()) {
    // Once per view: every turn has a window of its own, so every turn a new order.
    std::vector<std::pair<double, std::string>> keyed;
    for (const std::string& c : word)
      if (c != " ") keyed.emplace_back(Utils::getRandom(0.0, 1.0), c);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, c] : keyed) Letters.push_back(std::move(c));
  }

  for (std::size_t i = 0; i < word.size(); ++i) {
    if (i >= FillLetterClone.size())
      FillLetterClone.push_back(word[i] == " " ? " " : "_");
    else if (word[i] == " ")
      FillLetterClone.insert(FillLetterClone.begin() + static_cast<std::ptrdiff_t>(i), " ");
  }

  std::string answer;
  if (IsTips) {
    for (std::size_t i = 0; i < word.size(); ++i) {
      const std::string& typed = FillLetterClone[i];
      if (word[i] == typed)
        answer += core::format("[color=#FFFFFF]{0}[/color]", word[i]);
      else if (typed == " ")
        answer += " ";
      else if (typed == "_")
        answer += core::format("[color=#5CAFBF]{0}[/color]", word[i]);
      else
        answer += core::format("[color=#FF0033]{0}[/color]", word[i]);   // the expected letter, not the typed one
    }
  } else {
    answer = joined(FillLetterClone);
  }
  if (card->Answer) card->Answer->setText(answer);

  auto cardWord = m->CurrentWord.lock();
  if (cardWord && !cardWord->icon.empty() && card->Loader) card->Loader->setUrl(AppConfig::ASSET_ROOT_PATH() + cardWord->icon);
}

void WordCardFillTopic::ShowTime() {
  ::Timer::Cancel(timer);
  TotalTime = std::max(static_cast<float>(Letters.size()) * 5.0f, 15.0f);
  auto* ui = m_view ? m_view->UI_WordCardTopic : nullptr;
  if (ui && ui->FillCard && ui->FillCard->XueCao) ui->FillCard->XueCao->setSelectedPage("显示");
  core::WeakRef<WordCardFillTopic> self(this);
  // Owned by the window: its disposal ends the countdown with it.
  timer = ::Timer::Register(
      TotalTime,
      [self] {
        if (WordCardFillTopic* view = self.get()) view->TimeOut();
      },
      m_view, false,
      [self](float done) {
        WordCardFillTopic* view = self.get();
        auto* topic = view ? view->m_view->UI_WordCardTopic : nullptr;
        gui::UIProgressBar* bar = topic && topic->FillCard ? topic->FillCard->Times : nullptr;
        if (bar) bar->setValue(bar->max() - done);
      });
}

void WordCardFillTopic::FillCardInAnimation(bool withSound) {
  if (!m_view || !m_view->isOpen()) return;
  if (withSound) SoundMgr::Instance().PLaySoundEffect("Effects/豆豆笑", 1);
  for (int i = 0; i < KeyCount; ++i) {
    ViewCom::UI_JianPanAnNiu1* key = Key(i);
    if (!key) continue;
    key->setVisible(false);
    if (static_cast<std::size_t>(i) >= Letters.size()) continue;
    key->setTitle(Letters[static_cast<std::size_t>(i)]);
    if (static_cast<std::size_t>(i) < m_view->FillCardSkeletons.size()) play(m_view->FillCardSkeletons[i], kRest);
    if (static_cast<std::size_t>(i) < m_view->FillCardSkeletonsGrey.size()) play(m_view->FillCardSkeletonsGrey[i], kRest);
    key->setVisible(true);
    const bool used = std::find(FillLetterIndexs.begin(), FillLetterIndexs.end(), i) != FillLetterIndexs.end();
    setEnabled(key, !used);
    if (key->popStyle) key->popStyle->setSelectedPage(used ? "灰色" : "正常");
  }
}

void WordCardFillTopic::OnKeyClick(gui::EventContext& context) {
  if (IsFill) return;
  const int* index = context.sender ? std::any_cast<int>(&context.sender->data()) : nullptr;
  // A used key is disabled; a click raised past that (or on a key without a letter) is not a letter.
  if (!index || *index < 0 || static_cast<std::size_t>(*index) >= Letters.size() || !context.sender->touchable())
    return;
  SoundMgr::Instance().PLaySoundEffect("Effects/djdd", 1);
  FillLetters.push_back(Letters[static_cast<std::size_t>(*index)]);
  FillLetterIndexs.push_back(*index);
  update();
  FillCardInAnimation(false);
}

void WordCardFillTopic::OnDeleteClick(gui::EventContext&) {
  // Not locked by IsFill: after an answer it only changes the line.
  if (FillLetters.empty()) return;
  FillLetters.pop_back();
  FillLetterIndexs.pop_back();
  update();
  FillCardInAnimation(false);
}

void WordCardFillTopic::OnDoneClick(gui::EventContext& context) {
  if (IsFill) return;
  // Disabled after a time-out, where input is not locked: a click raised past that is no second answer.
  if (context.sender && !context.sender->touchable()) return;
  IsFill = true;
  auto* ui = m_view ? m_view->UI_WordCardTopic : nullptr;
  if (ui && ui->FillCard && ui->FillCard->Card) setEnabled(ui->FillCard->Card->Done, false);
  ::Timer::Pause(timer);
  auto game = model()->CardDataBase.lock();
  // Exactly: case and spaces count.
  if (game && joined(FillLetterClone) == game->en) {
    for (auto& holder : m_view->FillCardSkeletons) play(holder, kHappy);
    for (auto& holder : m_view->FillCardSkeletonsGrey) play(holder, kHappy);
    PlayHappy(true);
    Report(100);
    return;
  }
  TimeOut();
}

void WordCardFillTopic::TimeOut() {
  auto* ui = m_view ? m_view->UI_WordCardTopic : nullptr;
  if (ui && ui->FillCard && ui->FillCard->Card) setEnabled(ui->FillCard->Card->Done, false);
  for (auto& holder : m_view->FillCardSkeletons) play(holder, kDejected);
  for (auto& holder : m_view->FillCardSkeletonsGrey) play(holder, kDejected);
  // The 0 goes behind whatever the queue holds already (a word's sound, a prompt).
  core::WeakRef<WordCardFillTopic> self(this);
  TaskService& queue = TaskService::Instance();
  queue.addTask(std::make_shared<TaskCallBack>([] {}));
  queue.addTask(std::make_shared<TaskCallBack>([self] {
    if (WordCardFillTopic* view = self.get()) view->Report(0);
  }));
}

void WordCardFillTopic::Report(float score) { EventMgr::Instance().TriggerEvent(EventDefine::SPEAKED, {score}); }

void WordCardFillTopic::PlayHappy(bool on) {
  if (!m_view || !m_view->isOpen()) return;
  SoundMgr::Instance().PLaySoundEffect("Effects/ddgx", 1);
  for (int i = 0; i < KeyCount; ++i) {
    ViewCom::UI_JianPanAnNiu1* key = Key(i);
    if (!key || !key->GaoXing) continue;
    if (on)
      key->GaoXing->play(nullptr, -1);
    else
      key->GaoXing->stop();
  }
}

void WordCardFillTopic::PlaySad(bool on) {
  if (!m_view || !m_view->isOpen()) return;
  SoundMgr::Instance().PLaySoundEffect("Effects/lichang", 1);
  for (int i = 0; i < KeyCount; ++i) {
    ViewCom::UI_JianPanAnNiu1* key = Key(i);
    if (!key || !key->JuSang) continue;
    if (on)
      key->JuSang->play(nullptr, -1);
    else
      key->JuSang->stop();
  }
}

glm::vec3 WordCardFillTopic::GetAtkPos() const {
  ViewCom::UI_JianPanAnNiu1* key = Key(FillLetterIndexs.empty() ? 0 : FillLetterIndexs.back());
  engine::Camera* camera = engine::Camera::main();
  if (!key || !camera) return glm::vec3(0.0f);
  // The key's xy taken as a point of the root, then from design units to
  // screen pixels, y from the bottom as the camera counts it.
  gui::UIRoot& root = gui::UIRoot::inst();
  const glm::vec2 stage = root.localToGlobal({key->x(), key->y()});
  const engine::Screen& screen = camera->engine().screen();
  const float sw = static_cast<float>(screen.width()), sh = static_cast<float>(screen.height());
  const float rw = root.width() > 0 ? root.width() : 1.0f, rh = root.height() > 0 ? root.height() : 1.0f;
  const glm::vec2 pixels{stage.x * sw / rw, sh - stage.y * sh / rh};
  const engine::Ray ray = camera->screenPointToRay(pixels);
  engine::RaycastHit hit;
  if (!engine::Physics::raycast(ray.origin, ray.direction, std::numeric_limits<float>::max(),
                                std::numeric_limits<std::uint32_t>::max(), hit))
    return glm::vec3(0.0f);
  return hit.point;
}
