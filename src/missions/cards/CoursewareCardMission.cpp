#include "missions/cards/CoursewareCardMission.h"

#include <algorithm>
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "courseware/CoursewarePlayer.h"
#include "courseware/CoursewareTimeline.h"
#include "courseware/behaviours/AudioBehaviors.h"
#include "courseware/elements/CharacterElements.h"
#include "exercises/SceneCardCmd.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/ui/LoadingManager.h"
#include "framework/utils/VectorExtension.h"
#include "missions/core/GameItem.h"
#include "missions/modes/CoursewareGameMode.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Transform.h"
#include "world/dialogue/DialogueInsMgr.h"

namespace {

using Handler = void (CoursewareCardMission::*)(const ObjectArray&);

}  // namespace

CoursewareCardMission::CoursewareCardMission(std::vector<GameType> gamesProfile, ContentRef<CoursewareData> cardData)
    : gamesProfile(std::move(gamesProfile)), cardData(std::move(cardData)) {}

// The bus skips this mission's listeners once it is gone; the player takes its timeline along, which
// unloads whatever is still loaded.
CoursewareCardMission::~CoursewareCardMission() { Timer::Cancel(m_failedTimer); }

CoursewareTimeline* CoursewareCardMission::timeline() const { return m_player ? m_player->timeline() : nullptr; }

// ---- loading ----------------------------------------------------------------

void CoursewareCardMission::Load() {
  if (m_unloaded || m_player) return;
  BuildGames();
  if (games.empty()) {
    core::Log::error("[CoursewareCardMission] the card has no game to play");
    OnLoadFailed();
    return;
  }
  std::shared_ptr<CoursewareData> data = cardData.lock();
  if (!data) {
    core::Log::error("[CoursewareCardMission] the card's courseware is no longer on the course map");
    OnLoadFailed();
    return;
  }
  AddListeners();
  StartFakeProgress();
  m_player = std::make_unique<CoursewarePlayer>();
  m_player->onLoaded.add(core::Handler<bool>::bind(this, &CoursewareCardMission::OnAllElementsLoaded));
  m_player->onUnloaded.add(core::Handler<>::bind(this, &CoursewareCardMission::OnAllElementsUnloaded));
  // The player fetches the document (every ".txt" of the url removed, gzipped), builds the timeline at
  // frame 0 and loads its elements one after another; a document that cannot be read fails the same way
  // as elements that do not load.
  m_player->Open(*data, 0);
}

void CoursewareCardMission::BuildGames() {
  std::shared_ptr<CoursewareData> data = cardData.lock();
  games.clear();
  for (GameType type : gamesProfile) games.push_back(std::make_shared<CoursewareGameItem>(type, data));
  gamesProfile.clear();
  // Only games with a mode are kept: a game without one could never start or end.
  const int current = gameIndex;
  std::vector<std::shared_ptr<GameItem>> kept;
  for (std::size_t i = 0; i < games.size(); ++i) {
    gameIndex = static_cast<int>(i) + 1;
    if (CreateGameMode()) {
      kept.push_back(games[i]);
      continue;
    }
    core::Log::error(core::format("[CoursewareCardMission] game {0} (type {1}) has no mode and is left out", gameIndex,
                                  static_cast<int>(games[i]->game)));
  }
  games = std::move(kept);
  gameIndex = current;
}

void CoursewareCardMission::AddListeners() {
  if (m_listening) return;
  EventMgr& bus = EventMgr::Instance();
  const std::pair<const char*, Handler> listeners[] = {
      {EventDefine::LOADING_PROGRESS, &CoursewareCardMission::OnLoadingProgress},
      {EventDefine::REFRESH_SUBTITLE, &CoursewareCardMission::OnRefreshSubtitle},
      {EventDefine::REFRESH_TEXT_AREA, &CoursewareCardMission::OnRefreshTextArea},
  };
  for (const auto& [name, handler] : listeners)
    bus.AddEventListener(name, EventMgr::Listener::bind(this, handler), EventSource::Courseware);
  m_listening = true;
}

void CoursewareCardMission::RemoveListeners() {
  if (!m_listening) return;
  // Not the whole source: the courseware player listens under it too.
  EventMgr& bus = EventMgr::Instance();
  bus.RemoveEventListener(EventDefine::LOADING_PROGRESS,
                          EventMgr::Listener::bind(this, &CoursewareCardMission::OnLoadingProgress));
  bus.RemoveEventListener(EventDefine::REFRESH_SUBTITLE,
                          EventMgr::Listener::bind(this, &CoursewareCardMission::OnRefreshSubtitle));
  bus.RemoveEventListener(EventDefine::REFRESH_TEXT_AREA,
                          EventMgr::Listener::bind(this, &CoursewareCardMission::OnRefreshTextArea));
  m_listening = false;
}

void CoursewareCardMission::OnLoadingProgress(const ObjectArray& args) {
  if (m_loaded || m_unloaded) return;
  auto progress = EventArg<float>(args, 0);
  if (!progress) return;
  ShowLoadingProgress(*progress, EventArg<float>(args, 1).value_or(0.0f));
}

void CoursewareCardMission::OnAllElementsLoaded(bool ok) {
  if (m_unloaded || m_loaded) return;
  if (!ok) {
    core::Log::error("[CoursewareCardMission] the card's lesson did not load");
    OnLoadFailed();
    return;
  }
  StopFakeProgress();
  LoadingManager::Instance().hide();
  // The player has given the lesson its first refresh.
  m_loaded = true;
  EventMgr::Instance().TriggerEvent(EventDefine::LOAD_CARD_SCENE_COMPLETED);
}

// ---- unloading --------------------------------------------------------------

void CoursewareCardMission::Unload(std::function<void()> onUnloadedCallback) {
  onUnloaded = std::move(onUnloadedCallback);
  if (m_unloaded) {
    // Asked again: the unload under way calls the newest callback; one already done calls it now.
    if (!m_player) OnAllElementsUnloaded();
    return;
  }
  m_unloaded = true;
  m_loaded = false;
  Timer::Cancel(m_failedTimer);
  m_failedTimer = nullptr;
  StopFakeProgress();
  EndRunningGame();
  // The player stops what plays, unloads the elements one by one and reports back; with nothing loaded
  // (no player, a document still on its way or unreadable) everything is let go at once.
  if (m_player && m_player->Unload()) return;
  OnAllElementsUnloaded();
}

void CoursewareCardMission::OnAllElementsUnloaded() {
  if (!m_unloaded) return;
  if (m_player) {
    // This may run inside the player's own report: it goes in a later frame.
    std::shared_ptr<CoursewarePlayer> player(std::move(m_player));
    core::Dispatcher::main().post([player] {});
  }
  subtitleLine = nullptr;
  cardData.reset();
  games.clear();
  RemoveListeners();
  std::function<void()> callback = std::move(onUnloaded);
  onUnloaded = nullptr;
  if (callback) callback();
}

// ---- playing ----------------------------------------------------------------

void CoursewareCardMission::StartMission(bool /*isFirstStart*/) {
  if (m_unloaded || !m_loaded) {
    core::Log::error("[CoursewareCardMission] started before its lesson was loaded");
    return;
  }
  EndRunningGame();
  Timer::Cancel(m_failedTimer);
  m_failedTimer = nullptr;
  m_failedThisStart = false;
  gameIndex = 1;
  totalFails = 0;
  ResetLife();
  BeginGame();
  ShowLife();
}

void CoursewareCardMission::EndRunningGame() {
  if (gameMode) gameMode->EndGame();
  ReleaseGameMode();
}

void CoursewareCardMission::BeginGame() {
  ReleaseGameMode();
  gameMode = CreateGameMode();
  auto* mode = dynamic_cast<CoursewareGameMode*>(gameMode.get());
  if (!mode) {
    core::Log::error(core::format("[CoursewareCardMission] game {0} has no courseware mode", gameIndex));
    ReleaseGameMode();
    return;
  }
  mode->isLastGame = gameIndex == static_cast<int>(games.size());
  ConnectGameMode(true);
  mode->Init(timeline());
  mode->StartGame(true);
}

void CoursewareCardMission::OnGameEnd(int failCount) {
  ReleaseGameMode();
  totalFails += failCount;
  ++gameIndex;
  if (IsAllGamesDone()) {
    Complete();
    return;
  }
  BeginGame();
}

bool CoursewareCardMission::LoseLife(int damage, float /*delay*/) {
  life = std::clamp(life - damage, 0, MaxLife);
  RefreshLife();
  if (life > 0) return true;
  // A second report at 0 must not open the failure screen twice.
  if (!m_failedThisStart) {
    m_failedThisStart = true;
    core::WeakRef<CoursewareCardMission> self(this);
    m_failedTimer = Timer::Register(FailedScreenDelay, [self] {
      CoursewareCardMission* mission = self.get();
      if (mission && !mission->m_unloaded) mission->RaiseMissionFailed();
    });
  }
  return false;
}

void CoursewareCardMission::RaiseMissionFailed() {
  EventMgr::Instance().TriggerEvent(EventDefine::OPEN_MISSION_FAILED_UI);
}

void CoursewareCardMission::Pause() {
  if (gameMode) gameMode->Pause();
}

void CoursewareCardMission::Resume() {
  if (gameMode) gameMode->Resume();
}

// ---- what the lesson shows --------------------------------------------------

void CoursewareCardMission::OnRefreshSubtitle(const ObjectArray& args) {
  DialogueLineBehavior* line = EventArg<DialogueLineBehavior*>(args, 0).value_or(nullptr);
  if (!line) {
    if (!subtitleLine) return;
    subtitleLine = nullptr;
    DialogueInsMgr::Instance().Hide();
    return;
  }
  if (line == subtitleLine) return;
  subtitleLine = line;
  glm::vec3 anchor = VectorExtension::kNoPoint;
  if (HumanoidElement* talker = line->GetTalker())
    if (engine::Transform* head = talker->GetHeadTransform())
      anchor = head->position() + glm::vec3(0.0f, BubbleHeight, 0.0f);
  DialogueInsMgr::Instance().Show(anchor, line->GetTranslation(), line->GetText());
}

void CoursewareCardMission::OnRefreshTextArea(const ObjectArray& args) {
  auto text = EventArg<std::string>(args, 0);
  auto size = EventArg<int>(args, 1);
  auto position = EventArg<glm::vec2>(args, 2);
  if (text && size && position) {
    SceneCardCmd::inst().StartUpdateTextBounds(*text, *size, position->x, position->y);
    return;
  }
  SceneCardCmd::inst().StopUpdateTextBounds();
}
