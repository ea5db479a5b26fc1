#pragma once
// MagicCardMgr: the MagicCard scene's behaviour. It loads the table of
// printed cards ("mc/magiccardprofile.ab"), turns a scanned card id
// ("QRCodeScanning") into a card, builds the card's game list for word or
// phrase mode (gameProfile) and runs one game at a time on the word stage
// (cam_word, wordMonster) or the phrase stage (cam_phrase, phraseNPC). The
// HUD's scores ("speakedFromUI") and the start of recording
// ("IFLYTEKInitComplete") go to the running game; the HUD's mode switch
// ("magicCardWordMode") restarts the card in the other mode.
//
// A scan before the table has arrived is kept and handled on arrival (only
// the last one). A scan of an id the table lacks is logged and toasted,
// forgets the card and leaves a running game playing, so scores still
// reach it; without a card a mode switch has nothing to build and does
// nothing. Passing a list's last game starts it again.
//
// A game the manager replaces is ended at once and released a frame later
// (it may be inside its own call when it passes). The listeners are of the
// source MagicCard; the manager's end unloads the table's package with what
// was loaded from it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exercises/magiccard/MagicCardGameProfile.h"
#include "exercises/magiccard/MagicCardProfile.h"
#include "framework/events/ObjectArray.h"
#include "platform/core/Object.h"
#include "platform/engine/Component.h"

class CardMoveMono3;

namespace engine {
class Camera;
class ContentPackage;
class SceneObject;
}  // namespace engine

namespace Vesk::MagicCard {
class MagicCardGameBase;
class MagicCardGameBaseVo;
}  // namespace Vesk::MagicCard

class MagicCardMgr : public engine::Component {
 public:
  static constexpr const char* ProfileResource = "magicCardGameProfile";
  static constexpr const char* ProfilePackage = "mc/magiccardprofile.ab";
  static constexpr const char* UnknownCardLog = "找不到对应的单词{0}";
  static constexpr const char* UnknownCardToast = "找不到对应的单词,请扫描其它卡片";

  MagicCardGameProfile gameProfile;                         // read when the behaviour is added
  core::WeakRef<engine::Camera> cam_word;
  core::WeakRef<engine::Camera> cam_phrase;
  core::WeakRef<CardMoveMono3> wordMonster;
  core::WeakRef<engine::SceneObject> phraseNPC;             // the speaker, with an animator
  std::shared_ptr<MagicCardProfile> mcProfile;              // null until loaded
  std::shared_ptr<engine::ContentPackage> mcProfileAssetBundle;
  std::vector<std::shared_ptr<Vesk::MagicCard::MagicCardGameBaseVo>> games;
  int gameIndex = 1;                                        // the running entry of games, from 1
  std::shared_ptr<Vesk::MagicCard::MagicCardGameBase> gameInstance;
  std::optional<std::string> mcID;                          // the last scanned id
  bool isWordGame = true;
  std::shared_ptr<MagicCardVo> mcData;                      // the recognised card (shares the table), or null

  /// games[gameIndex - 1], or null when there is no such entry.
  std::shared_ptr<Vesk::MagicCard::MagicCardGameBaseVo> currentGame() const;

  void LoadProfile();                                  // asks for the table's package
  void OnQRCodeScanning(const ObjectArray& args);      // "QRCodeScanning" [the card's id text]
  void SwitchWordOrPhrase();                           // the stage's camera, the list, its first game
  void OnMagicCardWordMode(const ObjectArray& args);   // "magicCardWordMode" [bool word mode]
  void StartGame(int index);                           // ends the running game, starts entry `index` (from 1)
  /// The game of currentGame's type, or null for a type the mode does not play.
  std::shared_ptr<Vesk::MagicCard::MagicCardGameBase> CreateGameInstance() const;
  void PassCurrentGame();                              // the next entry, or the last one again
  void OnReceivedAnswer(const ObjectArray& args);      // "speakedFromUI" [float]
  void OnIFLYTEKInitComplete(const ObjectArray& args); // "IFLYTEKInitComplete": a word game's head tip
  void RegisterCommondEvent();                         // the four listeners, source MagicCard
  void UnregisterCommondEvent();                       // every event of the source MagicCard

  /// The game lists of the built-in resource; empty lists (logged) when it is missing, damaged or strays.
  static MagicCardGameProfile LoadGameProfile();
  /// The table held by a loaded package: its first MagicCardProfile asset; null (logged) when it has none.
  static std::shared_ptr<MagicCardProfile> ReadProfile(const engine::ContentPackage& package);

 protected:
  void onAwake() override;
  void onDestroy() override;

 private:
  void OnProfileLoaded(std::shared_ptr<engine::ContentPackage> package);
  void Scan(const std::string& id);
  void EndRunningGame();                               // ended now, released a frame later

  bool m_destroyed = false;
};
