#pragma once
// The top HUD's command: how the course map, the missions, the exercises,
// the world's vehicles and monsters and the reward effects reach the HUD,
// whether or not its window is open. One instance (inst) for the run.
//
// Two kinds of operation: model operations change TopModel (or the
// account record, UserInfo) and, where said, ask for a redraw (the open
// view redraws in the next frame); view operations act on the open HUD
// view and do nothing while the HUD is closed.
//
// Coins and diamonds: SetMoney uploads amounts to add; the displayed
// totals are the account's and change only when the server's reply gives
// the new ones. IsCoinFull turns the account's coins into diamonds
// locally, Rate coins each, for the coin-to-diamond effect to upload.

#include <any>
#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "framework/module/ModuleType.h"
#include "hud/top/TopProxy.h"
#include "platform/core/Object.h"
#include "ui/ViewCom/UI_FenShuRongQi.h"

class TopCmd : public TopProxy {
 public:
  TopCmd() : TopProxy(false) {}
  static TopCmd& inst();                               // made on first use, reset with the statics

  static constexpr int Rate = 500;                     // coins that make one diamond
  core::WeakRef<ViewCom::UI_FenShuRongQi> Score;       // the score result floating now ("分数容器"), or empty
  int m_diamond = 0;                                   // diamonds of the last upload; kept, never read
  int m_coin = 0;                                      // coins of the last upload; kept, never read

  // Card and spoken answers
  void SetWord(ContentRef<WordData> wordData, ContentRef<MapNode> cardVo);              // clears the answers; no redraw
  void SetSentence(ContentRef<PhraseData> phraseData, ContentRef<MapNode> cardVo);      // the same for a phrase
  void SetCourse(ContentRef<CoursewareData> courseData, ContentRef<MapNode> cardVo);    // the same for a courseware
  void AddIseData(bool result, float score, std::string resTxt, const std::any& urlObj,
                  std::string sourceUrl);              // TopModel::AddIseData
  void SaveData();                                     // TopModel::SaveData

  // Lives and the enemy
  void SetDecreaseLife(float life, float totalLife);   // forwarded to the six game commands in order, kept; redraw
  int GetLife();                                       // CurrentLife cut toward zero
  void AddLife(int num);                               // view: a heart flies to the next slot, then the lives grow
  void SetLifeVisible(int index);                      // view: "IsGame" to "默认" (0), "否" (1) or "是"
  void SetEnmeyLife(float life, bool visible);         // the enemy's blood bar; redraw
  void PLayBlood();                                    // view: the blood flash once

  // Coins and diamonds
  int IsCoinFull();                                    // the account's whole batches of Rate coins become diamonds; their count
  void AddCoin(glm::vec3 start, int num, std::function<void()> callback);   // from a world point to the coin counter
  void AddCoin(glm::vec2 start, glm::vec2 end, int num, std::function<void()> callback);   // pays and flies num coins
  void SetMoney(int diamond, int coin);                // uploads amounts to add (one upload at a time, never resent)
  void SetDiamond(int DiamondNum);                     // counts them; not 0: uploads and the view's diamond effect
  void DecreaseDiamond(int num);                       // the account's diamonds on this device only; redraw
  int GetCoin();                                       // CoinNum
  int GetDiamond();                                    // DiamondNum
  int GetGift();                                       // GiftNum
  glm::vec2 GetCoinPos();                              // "CoinIcon" within the HUD; (0, 0) with the HUD closed
  glm::vec2 GetDiamondPos();                           // "DiamondIcon" within the HUD; (0, 0) with the HUD closed

  // Score result, titles and the view
  void ShowScoreResult(float score, glm::vec3 start);  // at the world point's UI position, or (1173, 254) when its x is 0
  void ShowScoreRes(float score, glm::vec2 start);     // floats the score's level on the top layer, replacing an earlier one
  void SetCardTips(std::string contentEN, std::string contentCN, glm::vec3 pos, bool boo);   // view: the big title
  void StartCountDown();                               // view: "Page" back to "默认" 2 s later
  void BackMap();                                      // view: as the back button (pause, exit popup)
  void CLoseGameUI(const ModuleType& type);            // view: opens that game window, closes the others
  void execute() { refresh(); }                        // redraw request
};
