#include "DevLoginScript.h"

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/KnowledgeLibrary.h"
#include "content/MapNode.h"
#include "exercises/WordCardTopicCmd.h"
#include "exercises/WordCardTopicUI.h"
#include "exercises/magiccard/CardMoveMonoBase.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/startup/DontDestoryMono.h"
#include "framework/ui/LoadingManager.h"
#include "framework/ui/UIManager.h"
#include "hud/top/TopUI.h"
#include "missions/StartMapLearnUI.h"
#include "platform/core/Config.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Microphone.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/gui/Controller.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIRoot.h"
#include "server/account/InputUerInfoUI.h"
#include "server/account/LoginUI.h"
#include "server/account/RegisUI.h"
#include "server/api/TokenMgr.h"
#include "speech/testtools/ContentNames.h"
#include "ui/ViewCom/UI_Alert.h"
#include "ui/ViewCom/UI_GameMap.h"
#include "ui/ViewCom/UI_GuideAni.h"
#include "ui/ViewCom/UI_GuideCamera.h"
#include "ui/ViewCom/UI_JianPanAnNiu1.h"
#include "ui/ViewCom/UI_Map.h"
#include "ui/ViewCom/UI_SelectCityPopup.h"
#include "ui/ViewCom/UI_StartMapLearn.h"
#include "ui/ViewCom/UI_TianKongKamc.h"
#include "ui/ViewCom/UI_WordCardTopic.h"
#include "ui/ViewCom/UI_aTianKongKamc.h"
#include "ui/ViewCom/UI_gkbtn.h"
#include "ui/ViewCom/UI_lose.h"
#include "ui/ViewCom/UI_win.h"
#include "world/map/MapUI.h"
#include "world/vehicle/Vehicle.h"

namespace {

// Long enough for a first run's resource update of the sample course.
constexpr double kScreenPatience = 120;
// A request to the loopback backend.
constexpr double kReplyPatience = 30;
// How long each screen is left alone before the script acts on it, so that
// someone watching the window (or a screenshot) sees it as a child would.
constexpr double kLookPause = 1.0;

void say(const std::string& text) { core::Log::info("[DevLogin] " + text); }

ModulesManager& modules() { return ModulesManager::instence(); }

/// The newest alert on screen, or null when none is shown.
ViewCom::UI_Alert* shownAlert() {
  ViewCom::UI_Alert* newest = nullptr;
  for (gui::UIObject* child : UIManager::Instance().top->children())
    if (auto* alert = dynamic_cast<ViewCom::UI_Alert*>(child); alert && !alert->isDisposed()) newest = alert;
  return newest;
}

std::string alertText(ViewCom::UI_Alert* alert) { return alert->Content ? alert->Content->text() : "(an alert)"; }

ViewCom::UI_SelectCityPopup* cityPopup() {
  for (gui::UIObject* child : UIManager::Instance().top->children())
    if (auto* popup = dynamic_cast<ViewCom::UI_SelectCityPopup*>(child); popup && !popup->isDisposed()) return popup;
  return nullptr;
}

bool hubShownAlone() {
  return modules().isOpen<MapUI>() && !modules().isOpen<LoginUI>() && !modules().isOpen<RegisUI>() &&
         !modules().isOpen<InputUerInfoUI>();
}

ViewCom::UI_Login* loginScreen() {
  LoginUI* window = modules().isOpen<LoginUI>() ? modules().getModule<LoginUI>() : nullptr;
  return window ? window->UI_Login : nullptr;
}

ViewCom::UI_Register* codeScreen() {
  RegisUI* window = modules().isOpen<RegisUI>() ? modules().getModule<RegisUI>() : nullptr;
  return window ? window->UI_Register : nullptr;
}

ViewCom::UI_InputUerInfo* profileForm() {
  InputUerInfoUI* window = modules().isOpen<InputUerInfoUI>() ? modules().getModule<InputUerInfoUI>() : nullptr;
  return window ? window->UI_InputUerInfo : nullptr;
}

core::ObjectId hubWindow() {
  MapUI* hub = modules().getModule<MapUI>();
  return hub ? hub->id() : core::ObjectId{};
}

/// Waits until `done` holds or an alert other than `expectedAlert` shows, for at
/// most `seconds` of real time; the expected alert is confirmed and the wait goes
/// on. Sets `failed` when `done` does not hold at the end, and logs why.
engine::Routine waitFor(std::string what, std::function<bool()> done, double seconds, bool& failed,
                        std::string expectedAlert = "") {
  const double deadline = engine::Time::realtimeSinceStartup() + seconds;
  auto unexpectedAlert = [&] {
    ViewCom::UI_Alert* alert = shownAlert();
    if (alert && !expectedAlert.empty() && alertText(alert) == expectedAlert && alert->Done) {
      say("confirming the alert: " + expectedAlert);
      alert->Done->dispatchClick();
      return false;
    }
    return alert != nullptr;
  };
  co_await engine::waitUntil(
      [&] { return done() || unexpectedAlert() || engine::Time::realtimeSinceStartup() > deadline; });
  if (done()) co_return;
  failed = true;
  ViewCom::UI_Alert* alert = shownAlert();
  say(alert ? "stopped at an alert: " + alertText(alert) : "gave up waiting for " + what);
}

// ---- the card ------------------------------------------------------------------

// The course map's progress request and its first layout.
constexpr double kMapPatience = 60;
// A first-run guide begins a moment after the map's layout; none has come by then on a later run.
constexpr double kGuideStartPatience = 3;
// How long a card may go without a step forward: a score, a new spelling window, a screen. Covers a
// card scene's first load under the sanitizers.
constexpr double kCardPatience = 150;
// A reading is held this long after the recording began, then let go.
constexpr double kHold = 1.5;
// How long a held press waits for "attackTrigger": a follow read plays the word's model first.
constexpr double kPromptPatience = 5.0;
// A press that no "attackTrigger" answered is tried again after this.
constexpr double kRetryPause = 1.0;
// Between two taps of a child's finger on the guide or the letter keys.
constexpr double kTapPause = 0.3;

/// The newest component of type T on the top or the ui layer, or null.
template <class T>
T* shownPanel() {
  T* newest = nullptr;
  for (gui::UIComponent* layer : {UIManager::Instance().ui, UIManager::Instance().top}) {
    if (!layer) continue;
    for (gui::UIObject* child : layer->children())
      if (auto* panel = dynamic_cast<T*>(child); panel && !panel->isDisposed() && panel->visible()) newest = panel;
  }
  return newest;
}

bool onStage(const gui::UIObject* object) { return object && !object->isDisposed() && object->onStage(); }

/// The stage point at the centre of an object.
glm::vec2 centreOf(const gui::UIObject& object) { return object.localToGlobal({object.width() / 2, object.height() / 2}); }

ViewCom::UI_StartMapLearn* courseMap() {
  StartMapLearnUI* window = modules().isOpen<StartMapLearnUI>() ? modules().getModule<StartMapLearnUI>() : nullptr;
  return window ? window->UI_StartMapLearn : nullptr;
}

/// The level buttons the map has built (only those near the screen are).
std::vector<ViewCom::UI_gkbtn*> levelButtons() {
  std::vector<ViewCom::UI_gkbtn*> buttons;
  ViewCom::UI_StartMapLearn* map = courseMap();
  if (!map || !map->GameMap || !map->GameMap->GameSign) return buttons;
  for (gui::UIObject* child : map->GameMap->GameSign->children())
    if (auto* button = dynamic_cast<ViewCom::UI_gkbtn*>(child); button && !button->isDisposed() && button->visible())
      buttons.push_back(button);
  return buttons;
}

/// True when `object` or one of its parents is a level button.
bool onLevelButton(const gui::UIObject* object) {
  for (; object; object = object->parent())
    if (dynamic_cast<const ViewCom::UI_gkbtn*>(object)) return true;
  return false;
}

/// The map's card to play first, with its position in the map's list; null when the map marks none.
const MapNode* firstCardToPlay(int& position) {
  const std::vector<MapNode*> nodes = KnowledgeLibrary::MapNodeArr();
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i]->IsFirst) {
      position = static_cast<int>(i);
      return nodes[i];
    }
  return nullptr;
}

ViewCom::UI_gkbtn* buttonAt(int position) {
  for (ViewCom::UI_gkbtn* button : levelButtons())
    if (const int* data = std::any_cast<int>(&button->data()); data && *data == position) return button;
  return nullptr;
}

/// The running spelling game's window: the word card window on its page "填空".
ViewCom::UI_WordCardTopic* spellingWindow() {
  WordCardTopicUI* window = modules().isOpen<WordCardTopicUI>() ? modules().getModule<WordCardTopicUI>() : nullptr;
  ViewCom::UI_WordCardTopic* ui = window ? window->UI_WordCardTopic : nullptr;
  return ui && ui->c1 && ui->c1->selectedPage() == "填空" ? ui : nullptr;
}

gui::UIButton* spellingDone(ViewCom::UI_WordCardTopic* ui) {
  return ui && ui->FillCard && ui->FillCard->Card ? ui->FillCard->Card->Done : nullptr;
}

/// The enabled letter key that shows `letter`, or null.
ViewCom::UI_JianPanAnNiu1* letterKey(ViewCom::UI_WordCardTopic* ui, const std::string& letter) {
  for (int i = 0; i < 17; ++i) {
    auto* key = dynamic_cast<ViewCom::UI_JianPanAnNiu1*>(ui->getChild(core::format("c{0}", i)));
    if (key && key->visible() && key->touchable() && !key->grayed() && key->title() == letter) return key;
  }
  return nullptr;
}

/// A card monster the vehicle camera shows on screen, at a stage point no UI object covers; the point, or
/// none. Monsters asleep in the pool are inactive.
std::optional<glm::vec2> monsterToPress(std::size_t skip) {
  engine::Engine& engine = engine::Engine::current();
  Vehicle* vehicle = engine.findObjectOfType<Vehicle>();
  engine::Camera* camera = vehicle ? vehicle->cam() : nullptr;
  if (!camera) return std::nullopt;
  const engine::Screen& screen = engine::Screen::current();
  const gui::UIRoot& root = gui::UIRoot::inst();
  std::vector<glm::vec2> points;
  for (CardMoveMonoBase* monster : engine.findObjectsOfType<CardMoveMonoBase>()) {
    const engine::SceneObject& object = monster->sceneObject();
    if (!object.activeInHierarchy() || monster->state == CardMoveMonoBase::State::Sleep) continue;
    const auto* box = object.getComponent<engine::BoxCollider>();
    const glm::vec3 aim = box ? box->bounds().center : object.transform().position();
    const glm::vec3 seen = camera->worldToScreenPoint(aim);
    if (seen.z <= 0 || seen.x < 0 || seen.y < 0 || seen.x > screen.width() || seen.y > screen.height()) continue;
    const glm::vec2 stage{seen.x * root.width() / float(screen.width()),
                          (float(screen.height()) - seen.y) * root.height() / float(screen.height())};
    if (root.hitTest(stage)) continue;   // the UI would take the touch
    points.push_back(stage);
  }
  if (points.empty()) return std::nullopt;
  return points[skip % points.size()];
}

/// A finger drawn `dx` across the course map, low on the screen where no level button stands: the map
/// follows it (a finger moved right shows what lies to the left).
engine::Routine dragAcross(float dx) {
  gui::UIRoot& root = gui::UIRoot::inst();
  const float x = dx > 0 ? root.width() * 0.1f : root.width() * 0.9f;
  float y = root.height() * 0.92f;
  for (float fraction : {0.92f, 0.08f, 0.5f})
    if (!onLevelButton(root.hitTest({x, root.height() * fraction}))) {
      y = root.height() * fraction;
      break;
    }
  constexpr int kSteps = 15;
  root.touchBegin({x, y});
  for (int step = 1; step <= kSteps; ++step) {
    co_await engine::nextFrame();
    root.touchMove({x + dx * float(step) / kSteps, y});
  }
  co_await engine::nextFrame();
  root.touchEnd({x + dx, y});
}

/// Taps `target` where it is drawn; true when the tap reached it or a child of it.
bool tapReached(gui::UIObject& target, std::string& taker) {
  gui::UIObject* took = gui::UIRoot::inst().tapObject(target);
  for (gui::UIObject* o = took; o; o = o->parent())
    if (o == &target) return true;
  taker = took ? took->name() : std::string("nothing");
  return false;
}

bool anyMicrophoneRecording() {
  for (const std::string& device : engine::Microphone::devices())
    if (engine::Microphone::isRecording(device)) return true;
  return false;
}

}  // namespace

void DevLoginScript::Start() {
  engine::SceneObject& host = engine::createObject("DevLoginScript");
  host.addComponent<DontDestoryMono>();
  host.addComponent<DevLoginScript>();
}

void DevLoginScript::onStart() {
  m_phone = core::Config::text("GAME_DEV_LOGIN_PHONE", "dev_login_phone", "13800138000");
  m_code = core::Config::text("GAME_DEV_SMS_CODE", "dev_sms_code", "123456");
  // Listening as the UI: the course manager drops the events it made when
  // its scene goes, and these must outlive every card.
  EventMgr& bus = EventMgr::Instance();
  bus.AddEventListener(EventDefine::SPEAKABLE_TRIGGER, EventMgr::Listener::bind(this, &DevLoginScript::onSpeakable),
                       EventSource::UI);
  bus.AddEventListener(EventDefine::SPEAKED, EventMgr::Listener::bind(this, &DevLoginScript::onSpeaked),
                       EventSource::UI);
  // The map tells what it started only in its log.
  std::weak_ptr<MapLines> lines = m_mapLines;
  m_sink = core::Log::addSink([lines](core::LogLevel, std::string_view text) {
    std::shared_ptr<MapLines> seen = lines.lock();
    if (!seen) return;
    // "StartCardGame:Word"; not a start it ignored or could not make ("StartCardGame: the card is gone").
    if (text.starts_with("StartCardGame:") && text.find(' ') == std::string_view::npos) ++seen->cardStarts;
    if (text == "PlayUnlockAnimation True") ++seen->unlockAnimations;
  });
  startRoutine(play());
}

void DevLoginScript::onDestroy() {
  core::Log::removeSink(m_sink);
  EventMgr& bus = EventMgr::Instance();
  bus.RemoveEventListener(EventDefine::SPEAKABLE_TRIGGER, EventMgr::Listener::bind(this, &DevLoginScript::onSpeakable));
  bus.RemoveEventListener(EventDefine::SPEAKED, EventMgr::Listener::bind(this, &DevLoginScript::onSpeaked));
}

void DevLoginScript::onSpeakable(const ObjectArray& args) {
  if (EventArg<bool>(args, 0).value_or(false)) ++m_answersStarted;
}

void DevLoginScript::onSpeaked(const ObjectArray& args) {
  ++m_scores;
  say(core::format("scored {0}", EventArg<float>(args, 0).value_or(-1)));
}

engine::Routine DevLoginScript::play() {
  say("waiting for the login screen");
  // A stored login that the backend still knows skips the login screen; one
  // it does not know (a backend started afresh) is refused as a login on
  // another device, and the alert's button leads to the login screen.
  co_await waitFor(
      "the login screen", [] { return loginScreen() || (TokenMgr::Instance().IsLogin() && hubShownAlone()); },
      kScreenPatience, m_failed, "该账户已在其它设备登录.");
  if (m_failed) co_return;
  m_hubAtStart = hubWindow();
  if (!loginScreen()) {
    say("already logged in: the home hub is shown");
  } else {
    co_await logIn();
    if (m_failed) co_return;
  }
  co_await openCourseMap();
  if (m_failed) co_return;
  co_await passMapGuide();
  if (m_failed) co_return;
  co_await tapFirstCard();
  if (m_failed) co_return;
  co_await playCard();
  if (m_failed) co_return;
  co_await waitForNextCard();
}

engine::Routine DevLoginScript::logIn() {
  co_await passLoginScreen();
  if (m_failed) co_return;
  co_await passCodeScreen();
  if (m_failed) co_return;
  if (profileForm()) {
    co_await passProfileForm();
    if (m_failed) co_return;
  }
  co_await waitFor("the home hub", [] { return TokenMgr::Instance().IsLogin() && hubShownAlone(); }, kReplyPatience,
                   m_failed);
  if (m_failed) co_return;
  say(hubWindow() == m_hubAtStart ? "logged in: the home hub of start-up is shown again"
                                  : "logged in: the home hub is a new window");
}

engine::Routine DevLoginScript::passLoginScreen() {
  co_await engine::waitSeconds(kLookPause);
  ViewCom::UI_Login* screen = loginScreen();
  if (!screen) {
    say("gave up waiting for the login screen: it closed");
    m_failed = true;
    co_return;
  }
  if (screen->ProtoGroup && screen->ProtoGroup->visible() && screen->ProtoGroup->AgreeBtn) {
    say("agreeing to the terms");
    screen->ProtoGroup->AgreeBtn->dispatchClick();
  }
  if (screen->ConfirmBtn && !screen->ConfirmBtn->selected()) screen->ConfirmBtn->dispatchClick();
  say("entering the phone number");
  screen->PhoneNum->setText(m_phone);
  screen->CatchSMS->dispatchClick();
  co_await waitFor("the SMS-code screen", [] { return codeScreen() != nullptr; }, kReplyPatience, m_failed);
}

engine::Routine DevLoginScript::passCodeScreen() {
  co_await engine::waitSeconds(kLookPause);
  if (!codeScreen()) {
    say("gave up waiting for the SMS-code screen: it closed");
    m_failed = true;
    co_return;
  }
  say("asking for an SMS code");
  codeScreen()->VerificationBtn->dispatchClick();
  // The button is usable again once the reply has come; a refusal shows an alert.
  co_await waitFor(
      "the SMS code's reply",
      [] {
        ViewCom::UI_Register* screen = codeScreen();
        return screen && screen->VerificationBtn->touchable() && screen->YanZhengMa->selectedPage() == "等待验证码";
      },
      kReplyPatience, m_failed);
  if (m_failed) co_return;
  say("entering the SMS code");
  codeScreen()->VerificationTxt->setText(m_code);
  codeScreen()->LoginBtn->dispatchClick();
  co_await waitFor(
      "the login's reply",
      [] { return profileForm() || (TokenMgr::Instance().IsLogin() && hubShownAlone()); }, kReplyPatience,
      m_failed);
}

engine::Routine DevLoginScript::passProfileForm() {
  say("filling in the profile of a new account");
  // The form loads its first figure before it takes input.
  co_await waitFor(
      "the profile form's figure", [] { return LoadingManager::Instance().loadingCom() == nullptr; }, kReplyPatience,
      m_failed);
  if (m_failed) co_return;
  co_await engine::waitSeconds(kLookPause);
  ViewCom::UI_InputUerInfo* form = profileForm();
  if (!form) {
    say("gave up waiting for the profile form: it closed");
    m_failed = true;
    co_return;
  }
  form->Nick->setText("小明");
  form->Done->dispatchClick();
  form->School->setText("实验小学");
  form->SelectCity->dispatchClick();
  co_await waitFor(
      "the region list",
      [] {
        ViewCom::UI_SelectCityPopup* popup = cityPopup();
        return popup && popup->Citys && popup->Citys->numItems() > 0;
      },
      kReplyPatience, m_failed);
  if (m_failed) co_return;
  // The popup takes the city shown first; a tap beside it closes it with that choice.
  co_await engine::nextFrame();
  gui::UIRoot::inst().tap({540, 60});
  co_await waitFor("the chosen city", [] { return profileForm() && !profileForm()->City->text().empty(); },
                   kReplyPatience, m_failed);
  if (m_failed) co_return;
  say("sending the profile");
  profileForm()->FinallyDone->dispatchClick();
}

engine::Routine DevLoginScript::openCourseMap() {
  auto startButton = []() -> gui::UIButton* {
    MapUI* hub = hubShownAlone() ? modules().getModule<MapUI>() : nullptr;
    gui::UIButton* start = hub && hub->UI_Map ? hub->UI_Map->StartBtn : nullptr;
    return onStage(start) && LoadingManager::Instance().loadingCom() == nullptr ? start : nullptr;
  };
  co_await waitFor("the home hub's start button", [&] { return startButton() != nullptr; }, kReplyPatience, m_failed);
  if (m_failed) co_return;
  co_await engine::waitSeconds(kLookPause);
  gui::UIButton* start = startButton();
  std::string taker;
  if (!start || !tapReached(*start, taker)) {
    say(start ? "stopped at the home hub: a tap on start reached " + taker
              : "gave up waiting for the home hub's start button: it went");
    m_failed = true;
    co_return;
  }
  say("pressing start on the home hub");
  int position = -1;
  co_await waitFor(
      "the course map",
      [&] {
        return courseMap() && LoadingManager::Instance().loadingCom() == nullptr && !levelButtons().empty() &&
               firstCardToPlay(position) != nullptr;
      },
      kMapPatience, m_failed);
  if (m_failed) co_return;
  say("the course map is shown");
}

engine::Routine DevLoginScript::passMapGuide() {
  const double guideDeadline = engine::Time::realtimeSinceStartup() + kGuideStartPatience;
  co_await engine::waitUntil([&] {
    return shownPanel<ViewCom::UI_GuideAni>() != nullptr || engine::Time::realtimeSinceStartup() > guideDeadline;
  });
  if (!shownPanel<ViewCom::UI_GuideAni>()) co_return;   // this child has had the guide before
  say("tapping through the course map's guide");
  const double deadline = engine::Time::realtimeSinceStartup() + kCardPatience;
  int taps = 0;
  while (shownPanel<ViewCom::UI_GuideAni>()) {
    if (engine::Time::realtimeSinceStartup() > deadline) {
      say("gave up waiting for the end of the course map's guide");
      m_failed = true;
      co_return;
    }
    co_await engine::waitSeconds(kTapPause * 2);
    // Checked again in the frame of the tap: a tap after the guide would land on the map.
    if (ViewCom::UI_GuideAni* panel = shownPanel<ViewCom::UI_GuideAni>()) {
      gui::UIRoot::inst().tap(centreOf(*panel));
      ++taps;
    }
  }
  say(core::format("the guide has ended ({0} taps)", taps));
}

engine::Routine DevLoginScript::tapFirstCard() {
  int position = -1;
  const MapNode* first = firstCardToPlay(position);
  if (!first) {
    say("stopped at the course map: no card is marked to play first");
    m_failed = true;
    co_return;
  }
  const std::string kind = MapNodeTypeName(first->type);
  // The guide leaves the map at its last card: the child scrolls back.
  const float margin = 150;
  for (int drag = 0; drag < 12; ++drag) {
    const float width = gui::UIRoot::inst().width();
    float dx = 0;
    if (ViewCom::UI_gkbtn* button = buttonAt(position)) {
      const float x = centreOf(*button).x;
      if (x > margin && x < width - margin) break;
      dx = std::clamp(width / 2 - x, -width * 0.8f, width * 0.8f);
    } else {
      // Not built: it lies beyond the built ones, on the side of the smaller positions or the larger.
      bool left = true;
      for (ViewCom::UI_gkbtn* other : levelButtons())
        if (const int* data = std::any_cast<int>(&other->data()); data && *data < position) left = false;
      dx = (left ? 0.8f : -0.8f) * width;
    }
    co_await dragAcross(dx);
    co_await engine::waitSeconds(kTapPause);
  }
  co_await engine::waitSeconds(kLookPause);
  ViewCom::UI_gkbtn* button = buttonAt(position);
  std::string taker;
  if (!button) {
    say("gave up waiting for the first card's button: the map does not show it");
    m_failed = true;
    co_return;
  }
  if (!tapReached(*button, taker)) {
    say("stopped at the course map: a tap on the first card reached " + taker);
    m_failed = true;
    co_return;
  }
  say("tapping the first card to play: " + kind);
  co_await waitFor(
      "the card's start", [&] { return m_mapLines->cardStarts.load() >= 1 && modules().isOpen<TopUI>(); },
      kMapPatience, m_failed);
}

engine::Routine DevLoginScript::playCard() {
  auto now = [] { return engine::Time::realtimeSinceStartup(); };
  double lastStep = now();
  double nextPress = 0;
  int scoresSeen = m_scores;
  std::size_t misses = 0;
  core::WeakRef<ViewCom::UI_WordCardTopic> spelt;   // the spelling window last answered
  std::string taker;
  auto fail = [&](const std::string& why) {
    say(why);
    m_failed = true;
  };
  for (;;) {
    co_await engine::nextFrame();
    if (m_scores != scoresSeen) {
      scoresSeen = m_scores;
      lastStep = now();
    }
    if (shownPanel<ViewCom::UI_win>()) break;
    if (shownPanel<ViewCom::UI_lose>()) co_return fail("stopped at the lose screen");
    if (ViewCom::UI_Alert* alert = shownAlert()) co_return fail("stopped at an alert: " + alertText(alert));
    if (now() - lastStep > kCardPatience) co_return fail("gave up waiting for the card's next answer");

    // A game's first-run guide video: the child closes it.
    if (ViewCom::UI_GuideCamera* video = shownPanel<ViewCom::UI_GuideCamera>()) {
      if (!onStage(video->CloseBtn)) continue;
      co_await engine::waitSeconds(kLookPause);
      video = shownPanel<ViewCom::UI_GuideCamera>();
      if (!video || !onStage(video->CloseBtn)) continue;   // it ended by itself
      if (!tapReached(*video->CloseBtn, taker))
        co_return fail("stopped at a guide video: a tap on its close button reached " + taker);
      say("closing the guide video");
      lastStep = now();
      continue;
    }

    // A spelling game: once Done is enabled (the word has been heard), the letters, then Done.
    if (ViewCom::UI_WordCardTopic* window = spellingWindow()) {
      gui::UIButton* done = spellingDone(window);
      if (spelt.get() == window || !done || !done->touchable() || done->grayed()) continue;
      std::shared_ptr<WordData> word = WordCardTopicCmd::inst().model()->CardDataBase.lock();
      if (!word) continue;
      spelt = window;
      lastStep = now();
      say("spelling " + word->en);
      for (char c : word->en) {
        if (c == ' ') continue;
        co_await engine::waitSeconds(kTapPause);
        window = spellingWindow();
        if (!window || window != spelt.get()) break;   // the game went on without this window
        ViewCom::UI_JianPanAnNiu1* key = letterKey(window, std::string(1, c));
        if (!key) co_return fail(std::string("stopped at the spelling game: no key shows ") + c);
        if (!tapReached(*key, taker)) co_return fail("stopped at the spelling game: a tap on a key reached " + taker);
      }
      co_await engine::waitSeconds(kTapPause);
      window = spellingWindow();
      if (window && window == spelt.get() && (done = spellingDone(window)) != nullptr) {
        if (!tapReached(*done, taker)) co_return fail("stopped at the spelling game: a tap on Done reached " + taker);
      }
      continue;
    }

    // A reading game: a card monster pressed and held while the word is read, then let go.
    if (now() < nextPress) continue;
    const std::optional<glm::vec2> point = monsterToPress(misses);
    if (!point) continue;
    gui::UIRoot& root = gui::UIRoot::inst();
    const int started = m_answersStarted;
    const double pressed = now();
    root.touchBegin(*point);
    // A follow read plays the word first and asks for the answer after it.
    co_await engine::waitUntil([&] { return m_answersStarted != started || now() - pressed > kPromptPatience; });
    if (m_answersStarted == started) {
      // Not a monster the game takes now (still coming in, or between turns): a moment later again.
      root.touchEnd(*point);
      ++misses;
      nextPress = now() + kRetryPause;
      continue;
    }
    say("holding a card monster");
    lastStep = now();
    co_await engine::waitUntil([&] { return anyMicrophoneRecording() || now() - lastStep > kReplyPatience; });
    const double recording = now();
    co_await engine::waitUntil([&] { return now() - recording >= kHold; });
    root.touchEnd(*point);
    co_await engine::waitUntil([&] { return m_scores != scoresSeen || now() - lastStep > kCardPatience; });
  }

  // The unlock of the next card covers the screen with its loading panel until the backend has answered.
  co_await waitFor(
      "the win screen's Next",
      [] {
        ViewCom::UI_win* win = shownPanel<ViewCom::UI_win>();
        return win && onStage(win->NextTopic) && LoadingManager::Instance().loadingCom() == nullptr;
      },
      kReplyPatience, m_failed);
  if (m_failed) co_return;
  co_await engine::waitSeconds(kLookPause);
  // Counted from here: the map may have played an unlock on its way in, and Next starts the next card at once.
  m_unlocksBeforeNext = m_mapLines->unlockAnimations.load();
  m_startsBeforeNext = m_mapLines->cardStarts.load();
  for (int attempt = 0;; ++attempt) {
    ViewCom::UI_win* win = shownPanel<ViewCom::UI_win>();
    if (!win || !win->NextTopic) co_return fail("gave up waiting for the win screen's Next: the screen went");
    if (attempt == 0) say(core::format("the win screen shows {0} stars", win->Xing ? win->Xing->selectedIndex() : -1));
    if (tapReached(*win->NextTopic, taker)) break;
    // The screen may still be flying in.
    if (attempt == 10) co_return fail("stopped at the win screen: a tap on Next reached " + taker);
    co_await engine::waitSeconds(kTapPause);
  }
  say("pressing Next on the win screen");
}

engine::Routine DevLoginScript::waitForNextCard() {
  co_await waitFor(
      "the next card's start",
      [&] {
        return m_mapLines->unlockAnimations.load() > m_unlocksBeforeNext &&
               m_mapLines->cardStarts.load() > m_startsBeforeNext;
      },
      kMapPatience, m_failed);
  if (m_failed) co_return;
  say("played card 1: the next card started by itself");
}
