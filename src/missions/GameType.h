#pragma once
// The games a card mission plays, one game mode each. The values are the
// ones the content packages store in the game lists of GameProfile and
// the exercise events carry, so they must never be renumbered.

#include <cstdint>

enum class GameType : std::int32_t {
  AbilityWordDirectRead = 0,
  AbilityPhraseDirectRead = 1,
  AbilityWordTranslateRead = 2,
  AbilityPhraseTranslateRead = 3,
  WordFollowRead = 4,
  WordDirectRead = 5,
  WordReviewRead = 6,
  WordFillBlank = 7,
  WordFillBlankWithTeleprompter = 8,
  PhraseFollowRead = 9,
  PhraseDirectRead = 10,
  PhraseTranslateRead = 11,
  PhraseReviewRead = 12,
  TranslationPhrase = 13,
  TranslationWord = 14,
  CoursewareFollowRead = 15,
  CoursewareDirectRead = 16,
  CoursewareRolePlay = 17,
  CoursewareRecite = 18
};
