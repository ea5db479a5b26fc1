#pragma once
// Keys of the settings store (engine::Settings) and what they hold; a
// fresh install reads each key's default.
//
//   START_UP            text "Logined" once the login screen has shown (empty: first start)
//   ACCESS_TOKEN        bearer token text (empty after logout)
//   EXPIRE_AT           Unix seconds at which the access token expires (0; -2147483648 after logout)
//   REFRESH_TOKEN       refresh token text, as ACCESS_TOKEN
//   REFRESH_EXPIRE_AT   Unix seconds at which it expires, as EXPIRE_AT
//   LAST_SELECT_GRADE_ID  grade code last chosen (default 10)
//   LAST_CARD_INDEX     stem: the key is the grade code's decimal text + the
//                       stem ("3_last_card_index"): last card played (0)
//   LAST_Select_CARD_INDEX  stem likewise: card last chosen on the voice-replay map (0)
//   Record_TinyDiamond  count of tiny diamonds (0)
//   Card_GuideAni       stem: + the user's phone number; "guided" once the card guide has played
//   Quick_Game_Word     JSON array of at most 30 result records of quick-game words
//   Quick_Game_Phrase   the same for phrases
//   GIFT_NUM            unused
//
// Other keys: grade code + "_" + card id ("3_25") holds the JSON array of
// the result records of that card's recordings; a guide's own key holds
// "guided" or "camera" once that guide has been done or shown.

class PlayerPrefsDefine {
 public:
  static constexpr const char* START_UP = "startup";
  static constexpr const char* ACCESS_TOKEN = "access_token";
  static constexpr const char* EXPIRE_AT = "expire_at";
  static constexpr const char* REFRESH_TOKEN = "refresh_token";
  static constexpr const char* REFRESH_EXPIRE_AT = "refresh_expire_at";
  static constexpr const char* LAST_SELECT_GRADE_ID = "last_select_grade_id";
  static constexpr const char* LAST_CARD_INDEX = "_last_card_index";
  static constexpr const char* LAST_Select_CARD_INDEX = "_last_select_card_index";
  static constexpr const char* Record_TinyDiamond = "record_tinydiamond";
  static constexpr const char* Card_GuideAni = "Card_GuideAni";
  static constexpr const char* Quick_Game_Word = "Quick_Game_Word";
  static constexpr const char* Quick_Game_Phrase = "Quick_Game_Phrase";
  static constexpr const char* GIFT_NUM = "gift_num";
};
