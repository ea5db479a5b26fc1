#pragma once
// The top HUD's model: the card being played with its word, phrase or
// courseware, the spoken answers recorded since the card was set, what
// passed through this HUD (coins, gifts, diamonds), the lives and the
// enemy's blood bar. It lives for the whole run, so it keeps its content
// records by ContentRef: the card of a replaced course map reads as absent.
// The account's totals are not here; they are UserInfo's.
//
// The stored answers of a card (SaveData) are a JSON array under the key
// "<grade id>_<card id>" ("31_7"), one object per answer in the order they
// were recorded, with exactly the keys Result (bool), Score (int), RefTxt,
// Url (string or null) and SourceUrl (string). IseData keeps an unset text
// as "", which is written as null for RefTxt and Url: the voice replay reads
// both forms back the same way.

#include <any>
#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/CoursewareData.h"
#include "content/MapNode.h"
#include "content/PhraseData.h"
#include "content/WordData.h"
#include "framework/proxy/IModel.h"
#include "server/api/catalogue/GetMyGiftsRequest.h"
#include "speech/IseData.h"

class TopModel : public IModel {
 public:
  ContentRef<MapNode> CurrentCard;                // absent until a setter names one
  ContentRef<WordData> CurrentWord;               // the word last set
  ContentRef<PhraseData> CurrentSentence;         // the phrase last set
  ContentRef<CoursewareData> CurrentCourse;       // the courseware last set
  std::vector<IseData> iseDatas;                  // answers since the card was set, in order
  int CoinNum = 0;                                // coins paid through AddCoin since the HUD opened
  int GiftNum = 0;                                // only ever set to 0
  int DiamondNum = 0;                             // diamonds added through SetDiamond since the HUD opened
  float CurrentLife = 0;                          // lives left, shown as hearts
  float TotalLife = 100;                          // lives at the start; 100 until the first SetDecreaseLife
  std::vector<Vesk::API::MyGiftVo> myGiftVos;     // never used by the HUD
  float EnemyLife = 0;                            // the enemy's blood bar
  bool IsEnemyBloodVisible = false;

  /// Appends one answer: score cut toward zero; Url the clip's name when urlObj holds an engine audio
  /// clip (shared_ptr), else the text it holds (std::string or const char*) when not empty, else unset.
  void AddIseData(bool result, float score, std::string resTxt, const std::any& urlObj, std::string sourceUrl);
  /// Writes iseDatas under the current card's key (replacing what it held; "[]" without answers), then clears it.
  void SaveData();

  static std::string StoredKey(int gradeId, int cardId);          // "31_7"
  static std::string StoredText(const std::vector<IseData>& list);   // the stored JSON text of a list
};
