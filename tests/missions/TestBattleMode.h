#pragma once
// TestBattleMode: a test double of a concrete monster battle, small enough
// to read at a glance, for the tests of the battle base, the missions and
// the course. It has `targets` targets and is complete once that many
// answers have passed (a failed answer keeps the same target).
//
//   StartGame    waits for the guide (marked seen first unless guideSeen is
//                false), then Playing, the idle chain and "triggerGame"
//                [GameType, the target's record].
//   NextTurn     nothing while paused or stopped; else the result line,
//                then either Finishing and FinishGame after finishDelay, or
//                Playing, the idle chain anew and "triggerGame" again.
//   EndGame      the base's release, then "endGame" (once per mode).
//   OnIdleAttack a life through HitLife; the idle chain again while alive.
//
// Every hook notes its name in `calls`, in order; count(name) reads them.
// `turns` counts the NextTurns that went on (not those that returned).

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "missions/core/BattleGameMode.h"
#include "missions/core/GameItem.h"
#include "platform/engine/Settings.h"
#include "world/guide/GuideCameraMgr.h"
#include "world/vehicle/Vehicle.h"

class TestBattleMode : public BattleGameMode {
 public:
  explicit TestBattleMode(int targets = 1, GameType type = GameType::WordDirectRead) : targets(targets), type(type) {}

  int targets;
  GameType type;                                   // until Init, then the item's
  bool guideSeen = true;                           // StartGame marks the guide seen, so it goes on at once
  float finishDelay = 1.0f;                        // seconds from the winning NextTurn to FinishGame
  std::string guideKey = "WordDirectRead";
  std::string guideVideo = "guide/word_direct_read.mp4";
  std::shared_ptr<GameItem> item;                  // from Init
  glm::vec3 monsterPosition{0.0f};                 // from Init; coins and the score fly from here
  bool awake = false;                              // StartGame's argument
  int turns = 0;                                   // NextTurns that went on

  std::vector<std::string> calls;                  // hook names, in order

  int count(const std::string& hook) const { return static_cast<int>(std::count(calls.begin(), calls.end(), hook)); }

  // The base's protected helpers, for tests that drive them directly.
  using BattleGameMode::CoinsFor;
  using BattleGameMode::FinishGame;
  using BattleGameMode::HitLife;
  using BattleGameMode::StartIdleTimer;
  using BattleGameMode::StopIdleTimer;

  GameType GetGameType() const override { return type; }
  std::string GetGuideVideo() const override { return guideVideo; }
  std::string GetGuideKey() const override { return guideKey; }
  bool IsComplete() const override { return correctCount >= targets; }
  std::string GetEncounterLine() const override { return "Dialogs/前方发现破坏兽!"; }

  void Init(Vehicle* v, std::shared_ptr<GameItem> gameItem, bool last, glm::vec3 position, glm::quat) override {
    calls.push_back("Init");
    vehicle = v;
    item = std::move(gameItem);
    if (item) type = item->game;
    isLastGame = last;
    monsterPosition = position;
  }

  void StartGame(bool isAwakeGame) override {
    calls.push_back("StartGame");
    awake = isAwakeGame;
    if (guideSeen) engine::Settings::setString(guideKey, GuideCameraMgr::ShownValue);
    AwaitGuide([this] {
      calls.push_back("GuideDone");
      state = BattleState::Playing;
      StartIdleTimer();
      RaiseTrigger();
    });
  }

  void EndGame() override {
    calls.push_back("EndGame");
    const bool first = !HasEnded();
    BattleGameMode::EndGame();
    if (first) EventMgr::Instance().TriggerEvent(EventDefine::END_GAME);
  }

  /// The record of the current target, as "triggerGame" carries it; empty when the item holds none.
  std::any TargetRecord() const {
    const auto pick = [this](const auto& list) -> std::any {
      if (list.empty()) return {};
      return list[static_cast<std::size_t>(correctCount) % list.size()];
    };
    if (auto* word = dynamic_cast<WordGameItem*>(item.get())) return word->data;
    if (auto* words = dynamic_cast<WordListGameItem*>(item.get())) return pick(words->datas);
    if (auto* phrase = dynamic_cast<PhraseGameItem*>(item.get())) return phrase->data;
    if (auto* phrases = dynamic_cast<PhraseListGameItem*>(item.get())) return pick(phrases->datas);
    return {};
  }

 protected:
  std::string GetInstructionLine() const override { return "Dialogs/自己读"; }

  void AttackMonster() override {
    calls.push_back("AttackMonster");
    StopIdleTimer();
    AddCoins(monsterPosition);
    ShowScore(monsterPosition);
  }
  void MonsterStrikesBack() override {
    calls.push_back("MonsterStrikesBack");
    StopIdleTimer();
  }
  void RetrySpeech() override { calls.push_back("RetrySpeech"); }

  void NextTurn() override {
    calls.push_back("NextTurn");
    if (isPaused || IsStopped()) return;
    ++turns;
    PlayResultLine();
    if (IsComplete()) {
      state = BattleState::Finishing;
      StopIdleTimer();
      After(finishDelay, [this] { FinishGame(); });
      return;
    }
    state = BattleState::Playing;
    StopIdleTimer();
    StartIdleTimer();
    RaiseTrigger();
  }

  void OnIdleTaunt() override {
    calls.push_back("OnIdleTaunt");
    BattleGameMode::OnIdleTaunt();
  }
  void OnIdleAttack() override {
    calls.push_back("OnIdleAttack");
    BattleGameMode::OnIdleAttack();
    if (HitLife(GetLifeDamage(), GetAttackDuration())) StartIdleTimer();
  }
  void OnOutOfLives() override { calls.push_back("OnOutOfLives"); }

 private:
  void RaiseTrigger() {
    std::any record = TargetRecord();
    ObjectArray args{GetGameType()};
    if (record.has_value()) args.push_back(std::move(record));
    EventMgr::Instance().TriggerEvent(EventDefine::TRIGGER_GAME, args);
  }
};
