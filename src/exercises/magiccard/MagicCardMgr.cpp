/*
 * Drives a card from scan to running game. Bus events enter through the On... handlers; a scanned
 * id is looked up in the loaded table by Scan, SwitchWordOrPhrase builds the list of entries for
 * the current mode, and StartGame creates the game for one entry. A game reports back through
 * OnPassGame, which moves on to the next entry. Handlers and callbacks check m_destroyed first,
 * because events, loads and passes can still arrive after onDestroy has begun.
 */
#include "exercises/magiccard/MagicCardMgr.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "content/loader/ResourcesLoadManager.h"
#include "exercises/magiccard/CardMoveMono3.h"
#include "exercises/magiccard/games/MagicCardGameBase.h"
#include "exercises/magiccard/games/MagicCardGamePhraseDirectRead.h"
#include "exercises/magiccard/games/MagicCardGamePhraseFollowRead.h"
#include "exercises/magiccard/games/MagicCardGamePhraseVo.h"
#include "exercises/magiccard/games/MagicCardGameWordDirectRead.h"
#include "exercises/magiccard/games/MagicCardGameWordFollowRead.h"
#include "exercises/magiccard/games/MagicCardGameWordVo.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/ui/TovikString.h"
#include "framework/utils/JsonRecordReader.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Format.h"
#include "platform/core/KeepAlive.h"
#include "platform/core/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "server/services/EncryptDefine.h"

using namespace Vesk::MagicCard;

namespace {

using Handler = void (MagicCardMgr::*)(const ObjectArray&);

// Pairs an event name with the member function that handles it. Registering and unregistering walk
// the same table, so a new row is enough to have an event both added and removed.
struct Listened {
  const char* event;
  Handler handler;
};

constexpr Listened kListened[] = {
    {EventDefine::QR_CODE_SCANNING, &MagicCardMgr::OnQRCodeScanning},
    {EventDefine::MC_WORD_MODE, &MagicCardMgr::OnMagicCardWordMode},
    {EventDefine::SPEAKED, &MagicCardMgr::OnReceivedAnswer},
    {EventDefine::IFLYTEK_INIT_COMPLETE, &MagicCardMgr::OnIFLYTEKInitComplete},
};

// These two predicates decide which types a list may hold. A new game type needs an entry here as
// well as a case in CreateGameInstance, or LoadGameProfile rejects the lists that name it.
bool isWordGameType(GameType type) { return type == GameType::WordFollowRead || type == GameType::WordDirectRead; }
bool isPhraseGameType(GameType type) {
  return type == GameType::PhraseFollowRead || type == GameType::PhraseDirectRead;
}

// The scanned text: a string as the scanner raises it; a number is taken by its text too.
std::optional<std::string> scannedText(const ObjectArray& args) {
  // The argument's type is tried in turn: string, C string, then int, so the number 1024 becomes
  // the id "1024". A null C string counts as no id, because a std::string cannot be built from a
  // null pointer.
  if (auto text = EventArg<std::string>(args, 0)) return text;
  if (auto text = EventArg<const char*>(args, 0)) return *text ? std::optional<std::string>(*text) : std::nullopt;
  if (auto number = EventArg<int>(args, 0)) return std::to_string(*number);
  return std::nullopt;
}

}  // namespace

// ---- the tables ------------------------------------------------------------------

MagicCardGameProfile MagicCardMgr::LoadGameProfile() {
  // Each failure below returns empty lists instead of throwing. The manager still starts and
  // recognises cards, but StartGame then finds no entry and logs it.
  auto text = engine::Resources::loadText(ProfileResource);
  if (!text) {
    core::Log::error(core::format("[MagicCardMgr] the built-in resource \"{0}\" is missing: no card plays a game",
                                  ProfileResource));
    return {};
  }
  MagicCardGameProfile profile;
  try {
    profile = JsonRecordReader::FromText<MagicCardGameProfile>(*text);
  } catch (const std::exception& e) {
    core::Log::error(core::format("[MagicCardMgr] the built-in resource \"{0}\" is damaged ({1}): no card plays a game",
                                  ProfileResource, e.what()));
    return {};
  }
  // A word list may only name word games and a phrase list phrase games: any other would start on a stage it
  // cannot play on.
  const bool wordsOk = std::all_of(profile.wordGames.begin(), profile.wordGames.end(), isWordGameType);
  const bool phrasesOk = std::all_of(profile.phraseGames.begin(), profile.phraseGames.end(), isPhraseGameType);
  // One stray entry discards both lists, not just the one that holds it.
  if (!wordsOk || !phrasesOk) {
    core::Log::error(core::format("[MagicCardMgr] the built-in resource \"{0}\" names a game its list cannot play: "
                                  "no card plays a game",
                                  ProfileResource));
    return {};
  }
  return profile;
}

std::shared_ptr<MagicCardProfile> MagicCardMgr::ReadProfile(const engine::ContentPackage& package) {
  auto assets = package.assetsOfClass(MagicCardProfile::RecordClass);
  if (assets.empty()) {
    core::Log::error(core::format("[MagicCardMgr] '{0}' holds no card table", ProfilePackage));
    return nullptr;
  }
  // Only the first asset of the class is read; further tables in the package are ignored.
  auto json = package.json(assets.front()->name);
  if (!json) {
    core::Log::error(core::format("[MagicCardMgr] the card table of '{0}' cannot be read", ProfilePackage));
    return nullptr;
  }
  // The table is filled in place, so when reading throws halfway the partly filled table is
  // dropped and null is returned.
  auto profile = std::make_shared<MagicCardProfile>();
  try {
    JsonRecordReader::Read(*json, *profile, MagicCardProfile::RecordClass);
  } catch (const std::exception& e) {
    core::Log::error(core::format("[MagicCardMgr] the card table of '{0}' is damaged: {1}", ProfilePackage, e.what()));
    return nullptr;
  }
  return profile;
}

// ---- life ------------------------------------------------------------------------

void MagicCardMgr::onAwake() {
  // The listeners are registered before the table is requested, so a scan made during loading is
  // already caught and kept in mcID.
  gameIndex = 1;
  gameProfile = LoadGameProfile();
  RegisterCommondEvent();
  LoadProfile();
}

void MagicCardMgr::onDestroy() {
  // Set before anything is torn down, so an event or a pass raised while the game is ending is
  // ignored instead of starting another game.
  m_destroyed = true;
  EndRunningGame();
  // The field is emptied before the unload, so the manager no longer points at a package that is
  // going away.
  if (std::shared_ptr<engine::ContentPackage> package = std::exchange(mcProfileAssetBundle, nullptr))
    package->unload(true);
  UnregisterCommondEvent();
}

void MagicCardMgr::RegisterCommondEvent() {
  EventMgr& bus = EventMgr::Instance();
  for (const Listened& l : kListened) {
    // A listener is identified by its object and handler, so binding the same pair again gives one
    // that removes the earlier registration.
    auto listener = EventMgr::Listener::bind(this, l.handler);
    bus.RemoveEventListener(l.event, listener);   // registering again keeps one of each
    bus.AddEventListener(l.event, listener, EventSource::MagicCard);
  }
}

void MagicCardMgr::UnregisterCommondEvent() {
  EventMgr& bus = EventMgr::Instance();
  // An event another source created first is not dropped with MagicCard's: take ours off it too.
  for (const Listened& l : kListened) bus.RemoveEventListener(l.event, EventMgr::Listener::bind(this, l.handler));
  bus.RemoveEventsWithSource(EventSource::MagicCard);
}

void MagicCardMgr::LoadProfile() {
  // Loading may outlast the manager, so the callback holds only a weak reference.
  core::WeakRef<MagicCardMgr> self(this);
  Vesk::Loader::ResourcesLoadManager::Instance().LoadAssetBundle(
      ProfilePackage, false, EncryptDefine::mcProfile, [self](std::shared_ptr<engine::ContentPackage> package) {
        MagicCardMgr* manager = self.get();
        // Both tests are needed: the reference may be empty, or the object may still be reachable
        // after onDestroy has run. A package arriving then has no owner left to unload it, so it
        // is unloaded here.
        if (!manager || manager->m_destroyed) {
          if (package) package->unload(true);
          return;
        }
        manager->OnProfileLoaded(std::move(package));
      });
}

void MagicCardMgr::OnProfileLoaded(std::shared_ptr<engine::ContentPackage> package) {
  if (!package) {
    core::Log::error(core::format("[MagicCardMgr] '{0}' did not load: no card can be recognised", ProfilePackage));
    return;
  }
  // Kept even when the table inside cannot be read, so that onDestroy still unloads the package.
  mcProfileAssetBundle = package;
  mcProfile = ReadProfile(*package);
  // Replays the id scanned while loading. Without a readable table the id just stays stored.
  if (mcProfile && mcID) Scan(*mcID);
}

// ---- the bus ---------------------------------------------------------------------

void MagicCardMgr::OnQRCodeScanning(const ObjectArray& args) {
  if (m_destroyed) return;
  std::optional<std::string> id = scannedText(args);
  if (!id) {
    core::Log::error("[MagicCardMgr] \"QRCodeScanning\" came without a card id: ignored");
    return;
  }
  // Stored before the table check, so each scan during loading overwrites the one before and only
  // the last is replayed.
  mcID = *id;
  if (!mcProfile) return;   // picked up when the table arrives
  Scan(*id);
}

// Needs a loaded table; both callers check mcProfile first. Every scan returns to word mode, even
// one whose id is unknown.
void MagicCardMgr::Scan(const std::string& id) {
  isWordGame = true;
  mcData.reset();
  // The first entry with the id wins if the table holds duplicates. Entries are taken by reference
  // because their address is kept below.
  for (MagicCardVo& card : mcProfile->datas) {
    if (card.id == id) {
      // This shared pointer points at the card but owns the whole table, so the table lives as
      // long as the card is in use. The address stays valid only while datas is not resized.
      mcData = std::shared_ptr<MagicCardVo>(mcProfile, &card);
      break;
    }
  }
  if (!mcData) {
    core::Log::error(core::format(UnknownCardLog, id));
    TovikString::showAsToast(UnknownCardToast);
    return;
  }
  SwitchWordOrPhrase();
}

void MagicCardMgr::SwitchWordOrPhrase() {
  if (!mcData) return;
  // Exactly one mode is on, so the two cameras get opposite states. A camera that is not set is
  // skipped.
  if (engine::Camera* camera = cam_word.get()) camera->sceneObject().setActive(isWordGame);
  if (engine::Camera* camera = cam_phrase.get()) camera->sceneObject().setActive(!isWordGame);
  games.clear();
  if (isWordGame) {
    // Shares ownership in the same way as mcData: a game entry holding this word keeps the card's
    // table alive, even after mcData is reset by a later scan.
    auto word = std::shared_ptr<WordData>(mcData, &mcData->wordData);
    for (GameType type : gameProfile.wordGames) games.push_back(std::make_shared<MagicCardGameWordVo>(type, word));
  } else {
    auto phrase = std::shared_ptr<PhraseData>(mcData, &mcData->phraseData);
    for (GameType type : gameProfile.phraseGames)
      games.push_back(std::make_shared<MagicCardGamePhraseVo>(type, phrase));
  }
  // Also ends the game still running from the previous card or mode.
  StartGame(1);
}

void MagicCardMgr::OnMagicCardWordMode(const ObjectArray& args) {
  if (m_destroyed) return;
  auto word = EventArg<bool>(args, 0);
  if (!word) {
    core::Log::error("[MagicCardMgr] \"magicCardWordMode\" came without a mode: ignored");
    return;
  }
  // Without a recognised card there is no list to build: the switch waits for the next good scan.
  if (*word == isWordGame || !mcData) return;
  // The mode must change first, since SwitchWordOrPhrase reads it to pick the camera and the list.
  // Asking for the mode already on returned above, so it does not restart the card.
  isWordGame = *word;
  SwitchWordOrPhrase();
}

void MagicCardMgr::OnReceivedAnswer(const ObjectArray& args) {
  if (m_destroyed) return;
  auto answer = EventArg<float>(args, 0);
  if (!answer) {
    core::Log::error("[MagicCardMgr] \"speakedFromUI\" came without a score: ignored");
    return;
  }
  // Held by a local: a pass inside the call replaces the running game.
  if (std::shared_ptr<MagicCardGameBase> game = gameInstance) game->ReceivedAnswer(*answer);
}

void MagicCardMgr::OnIFLYTEKInitComplete(const ObjectArray& /*args*/) {
  if (m_destroyed) return;
  // The cast gives null for a phrase game and when no game is running, so the event is dropped in
  // both cases.
  if (auto word = std::dynamic_pointer_cast<MagicCardGameWordBase>(gameInstance)) word->IFLYTEKInitComplete();
}

// ---- the games -------------------------------------------------------------------

std::shared_ptr<MagicCardGameBaseVo> MagicCardMgr::currentGame() const {
  // With three entries, 1 to 3 are valid. Index 0 occurs too: passing with an empty list asks for
  // it.
  if (gameIndex < 1 || gameIndex > static_cast<int>(games.size())) return nullptr;
  return games[static_cast<std::size_t>(gameIndex - 1)];
}

// Builds a new object on each call, so an entry played again starts with fresh state.
std::shared_ptr<MagicCardGameBase> MagicCardMgr::CreateGameInstance() const {
  std::shared_ptr<MagicCardGameBaseVo> entry = currentGame();
  if (!entry) return nullptr;
  switch (entry->game) {
    case GameType::WordDirectRead: return std::make_shared<MagicCardGameWordDirectRead>();
    case GameType::WordFollowRead: return std::make_shared<MagicCardGameWordFollowRead>();
    case GameType::PhraseDirectRead: return std::make_shared<MagicCardGamePhraseDirectRead>();
    case GameType::PhraseFollowRead: return std::make_shared<MagicCardGamePhraseFollowRead>();
    default: return nullptr;
  }
}

void MagicCardMgr::StartGame(int index) {
  // Set before the lookups below, because currentGame and CreateGameInstance both read it. It
  // keeps the new value even when no game can be made.
  gameIndex = index;
  EndRunningGame();
  std::shared_ptr<MagicCardGameBaseVo> entry = currentGame();
  std::shared_ptr<MagicCardGameBase> game = CreateGameInstance();
  if (!game) {
    core::Log::error(core::format("[MagicCardMgr] the {0} list has no game {1} to play",
                                  isWordGame ? "word" : "phrase", index));
    return;
  }
  core::WeakRef<MagicCardMgr> self(this);
  // The manager owns the game and the game owns this callback, so the callback refers back weakly.
  game->OnPassGame = [self] {
    if (MagicCardMgr* manager = self.get(); manager && !manager->m_destroyed) manager->PassCurrentGame();
  };
  // Stored before the game starts, so a pass raised during its own start finds it as the running
  // game and can end it. The local pointer keeps the object alive through that call.
  gameInstance = game;
  if (isWordGame) {
    CardMoveMono3* monster = wordMonster.get();
    game->StartGame(entry, cam_word.get(), monster ? &monster->sceneObject() : nullptr);
  } else {
    game->StartGame(entry, cam_phrase.get(), phraseNPC.get());
  }
}

void MagicCardMgr::PassCurrentGame() {
  EndRunningGame();
  const int last = static_cast<int>(games.size());
  // With two entries, index 1 leads to 2, and index 2 gives min(2, 3) = 2, the same entry again.
  // StartGame's own call to EndRunningGame then finds nothing left to end.
  StartGame(std::min(last, gameIndex + 1));
}

void MagicCardMgr::EndRunningGame() {
  // The member is cleared before EndGame runs, so a call that reaches back here finds no running
  // game and returns instead of ending it twice.
  std::shared_ptr<MagicCardGameBase> game = std::exchange(gameInstance, nullptr);
  if (!game) return;
  game->EndGame();
  // The game may be the caller (a pass comes from inside its own step): it is released a frame later.
  const core::KeepAlive::Id kept = core::KeepAlive::hold(game);
  core::Dispatcher::main().post([kept] { core::KeepAlive::release(kept); });
}
