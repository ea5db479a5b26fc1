#pragma once
// CourseMgr: the Course scene's behaviour that turns the card the child
// picked on the course map into a card mission and keeps that one mission
// connected to the HUD's bus events (source Course). It holds at most one
// mission: a new card first unloads the held one, and the new mission
// loads only once that unload has called back, so two card scenes never
// overlap. A card while an unload is still under way replaces the one
// waiting: only the newest loads. A card of a kind without a mission
// unloads the held one and goes back to the course map.
//
// The game lists come from the built-in data resource "gameProfile"
// (assets/gameProfile.json); a missing or damaged one is logged and leaves
// every list empty. A bus argument of another kind than the event's layout
// is logged and the event ignored; events other than the card selection do
// nothing while no loaded mission is held.

#include <cstdint>
#include <memory>

#include "content/GameProfile.h"
#include "framework/events/ObjectArray.h"
#include "platform/engine/Component.h"

class CardMission;

class CourseMgr : public engine::Component {
 public:
  static constexpr const char* ProfileResource = "gameProfile";

  GameProfile gameProfile;                      // read when the behaviour is added
  std::shared_ptr<CardMission> cardMission;     // the current mission; during a switch the one waiting to load

  void OnSelectedCard(const ObjectArray& args);     // "selectedCardFromUI" [ContentRef<MapNode>]
  void onStartMission(const ObjectArray& args);     // "missionStart" [bool]
  void OnReceivedAnswer(const ObjectArray& args);   // "speakedFromUI" [float]
  void OnPause(const ObjectArray& args);            // "missionPause"
  void OnPlay(const ObjectArray& args);             // "missionPlay"
  void OnExit(const ObjectArray& args);             // "missionExit": never-ending panel until unloaded
  void RegisterCommondEvent();                      // the six listeners, source Course
  void UnregisterCommondEvent();                    // every event of the sources Course and Courseware

  bool IsSwitching() const { return m_unloading; }  // an unload is under way; cardMission has not loaded

  /// The game lists of the built-in resource; empty lists (logged) when it is missing or damaged.
  static GameProfile LoadGameProfile();

 protected:
  void onAwake() override;
  void onStart() override;
  void onDestroy() override;

 private:
  std::shared_ptr<CardMission> LoadedMission() const;   // cardMission once it has loaded, else none
  void Replace(std::shared_ptr<CardMission> next);
  void StartUnload(std::shared_ptr<CardMission> leaving);
  void OnUnloaded(std::uint64_t unload);

  bool m_unloading = false;
  bool m_hidePanelAfterUnload = false;          // an exit came while the unload ran
  bool m_destroyed = false;
  std::uint64_t m_unloadCount = 0;              // names the unload a callback belongs to
};
