#include "missions/core/CourseMgr.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/ui/Eloading.h"
#include "framework/ui/LoadingManager.h"
#include "framework/utils/JsonRecordReader.h"
#include "missions/core/CardMission.h"
#include "missions/core/MissionTable.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Format.h"
#include "platform/core/KeepAlive.h"
#include "platform/core/Log.h"
#include "platform/engine/Resources.h"

namespace {

using Handler = void (CourseMgr::*)(const ObjectArray&);

struct Listened {
  const char* event;
  Handler handler;
};

constexpr Listened kListened[] = {
    {EventDefine::SELECTED_CARD, &CourseMgr::OnSelectedCard}, {EventDefine::MISSION_START, &CourseMgr::onStartMission},
    {EventDefine::SPEAKED, &CourseMgr::OnReceivedAnswer},     {EventDefine::MISSION_PAUSE, &CourseMgr::OnPause},
    {EventDefine::MISSION_PLAY, &CourseMgr::OnPlay},          {EventDefine::MISSION_EXIT, &CourseMgr::OnExit},
};

// The first game type of `list` that names no game, or none.
const GameType* strayGame(const std::vector<GameType>& list) {
  for (const GameType& game : list) {
    const int value = static_cast<int>(game);
    if (value < 0 || value > static_cast<int>(GameType::CoursewareRecite)) return &game;
  }
  return nullptr;
}

}  // namespace

GameProfile CourseMgr::LoadGameProfile() {
  auto text = engine::Resources::loadText(ProfileResource);
  if (!text) {
    core::Log::error(core::format("[CourseMgr] the built-in resource \"{0}\" is missing: no card plays a game",
                                  ProfileResource));
    return {};
  }
  GameProfile profile;
  try {
    profile = JsonRecordReader::FromText<GameProfile>(*text);
  } catch (const std::exception& e) {
    core::Log::error(core::format("[CourseMgr] the built-in resource \"{0}\" is damaged ({1}): no card plays a game",
                                  ProfileResource, e.what()));
    return {};
  }
  for (const auto* list : {&profile.wordGames, &profile.phraseGames, &profile.translationGames,
                           &profile.coursewareGames, &profile.rolePlayGames, &profile.challengeGames,
                           &profile.abilityGames}) {
    if (const GameType* stray = strayGame(*list)) {
      // A number the modes do not know would reach a mission as a game it cannot play.
      core::Log::error(core::format("[CourseMgr] the built-in resource \"{0}\" names game {1}, which does not "
                                    "exist: no card plays a game",
                                    ProfileResource, static_cast<int>(*stray)));
      return {};
    }
  }
  return profile;
}

void CourseMgr::onAwake() { gameProfile = LoadGameProfile(); }

void CourseMgr::onStart() {
  RegisterCommondEvent();
  LoadingManager::Instance().hide();
}

void CourseMgr::onDestroy() {
  m_destroyed = true;
  if (m_unloading)
    cardMission.reset();   // never loaded; the unload under way ends on its own
  else if (cardMission)
    StartUnload(std::exchange(cardMission, nullptr));
  UnregisterCommondEvent();
}

void CourseMgr::RegisterCommondEvent() {
  EventMgr& bus = EventMgr::Instance();
  for (const Listened& l : kListened) {
    auto listener = EventMgr::Listener::bind(this, l.handler);
    bus.RemoveEventListener(l.event, listener);   // registering again keeps one of each
    bus.AddEventListener(l.event, listener, EventSource::Course);
  }
}

void CourseMgr::UnregisterCommondEvent() {
  EventMgr& bus = EventMgr::Instance();
  // An event another source created first is not dropped with Course's: take ours off it too.
  for (const Listened& l : kListened) bus.RemoveEventListener(l.event, EventMgr::Listener::bind(this, l.handler));
  bus.RemoveEventsWithSource(EventSource::Course);
  bus.RemoveEventsWithSource(EventSource::Courseware);
}

// ---- the bus -------------------------------------------------------------------

void CourseMgr::OnSelectedCard(const ObjectArray& args) {
  if (m_destroyed) return;
  auto card = EventArg<ContentRef<MapNode>>(args, 0);
  if (!card) {
    core::Log::error("[CourseMgr] \"selectedCardFromUI\" came without a card: ignored");
    return;
  }
  std::shared_ptr<CardMission> mission;
  if (std::shared_ptr<MapNode> node = card->lock()) {
    mission = MissionTable::Build(node->type, *card, gameProfile);
    if (!mission)
      core::Log::info(core::format("[CourseMgr] card {0} of kind {1} plays no mission: back to the course map",
                                   node->index, static_cast<int>(node->type)));
  } else {
    core::Log::error("[CourseMgr] the selected card is no longer on the course map: back to the course map");
  }
  Replace(mission);
  // Nothing would take the HUD and the loading panel away: the child goes back to the map.
  if (!mission) CardMission::ExitToCourseMap(0);
}

void CourseMgr::onStartMission(const ObjectArray& args) {
  std::shared_ptr<CardMission> mission = LoadedMission();
  if (!mission) return;
  auto first = EventArg<bool>(args, 0);
  if (!first) {
    core::Log::error("[CourseMgr] \"missionStart\" came without true or false: ignored");
    return;
  }
  mission->StartMission(*first);
}

void CourseMgr::OnReceivedAnswer(const ObjectArray& args) {
  std::shared_ptr<CardMission> mission = LoadedMission();
  if (!mission) return;
  auto score = EventArg<float>(args, 0);
  if (!score) {
    core::Log::error("[CourseMgr] \"speakedFromUI\" came without a float score: ignored");
    return;
  }
  mission->ReceiveScore(*score);
}

void CourseMgr::OnPause(const ObjectArray&) {
  if (std::shared_ptr<CardMission> mission = LoadedMission()) mission->Pause();
}

void CourseMgr::OnPlay(const ObjectArray&) {
  if (std::shared_ptr<CardMission> mission = LoadedMission()) mission->Resume();
}

void CourseMgr::OnExit(const ObjectArray&) {
  if (!cardMission) return;
  LoadingManager::Instance().show(Eloading::NeverEndLoading, -1, -1, 0, 0);
  m_hidePanelAfterUnload = true;
  if (m_unloading) {
    cardMission.reset();   // the waiting one never loaded; the panel goes with the unload under way
    return;
  }
  StartUnload(std::exchange(cardMission, nullptr));
}

// ---- one mission at a time ---------------------------------------------------------

std::shared_ptr<CardMission> CourseMgr::LoadedMission() const { return m_unloading ? nullptr : cardMission; }

void CourseMgr::Replace(std::shared_ptr<CardMission> next) {
  if (m_unloading) {
    cardMission = std::move(next);   // the one waiting never loaded: only the newest loads
    return;
  }
  std::shared_ptr<CardMission> held = std::exchange(cardMission, std::move(next));
  if (held) {
    StartUnload(std::move(held));   // the new one loads from the unload's callback
    return;
  }
  if (std::shared_ptr<CardMission> mission = cardMission) mission->Load();
}

void CourseMgr::StartUnload(std::shared_ptr<CardMission> leaving) {
  m_unloading = true;
  const std::uint64_t unload = ++m_unloadCount;
  // The leaving mission is nobody's any more, but its unload runs on its own
  // routines and timers, which end with it: it is kept until it calls back.
  const core::KeepAlive::Id kept = core::KeepAlive::hold(leaving);
  core::WeakRef<CourseMgr> self(this);
  leaving->Unload([self, unload, kept] {
    // Released a frame later: the mission is still inside its own unload when it calls back.
    core::Dispatcher::main().post([kept] { core::KeepAlive::release(kept); });
    if (CourseMgr* manager = self.get()) manager->OnUnloaded(unload);
  });
}

void CourseMgr::OnUnloaded(std::uint64_t unload) {
  if (m_destroyed || !m_unloading || unload != m_unloadCount) return;
  m_unloading = false;
  if (std::shared_ptr<CardMission> next = cardMission) {
    // The next mission's loading panel takes over the one the exit showed.
    m_hidePanelAfterUnload = false;
    next->Load();
    return;
  }
  if (m_hidePanelAfterUnload) {
    m_hidePanelAfterUnload = false;
    LoadingManager::Instance().hide();
  }
}
