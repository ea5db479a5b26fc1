/*
 * Picks the reading mode for the current game's type, while loading and playing stay with
 * CoursewareCardMission. The base also calls CreateGameMode once per game at load and drops the
 * result, so it must do nothing beyond making the mode.
 */
#include "missions/cards/CoursewareReadMission.h"

#include <utility>

#include "missions/modes/CoursewareDirectReadMode.h"
#include "missions/modes/CoursewareFollowReadMode.h"

CoursewareReadMission::CoursewareReadMission(std::vector<GameType> gamesProfile, ContentRef<CoursewareData> cardData)
    : CoursewareCardMission(std::move(gamesProfile), std::move(cardData)) {}

std::shared_ptr<GameMode> CoursewareReadMission::CreateGameMode() {
  std::shared_ptr<GameItem> game = GetCurrentGame();
  if (!game) return nullptr;
  switch (game->game) {
    case GameType::CoursewareDirectRead: return std::make_shared<CoursewareDirectReadMode>();
    case GameType::CoursewareFollowRead: return std::make_shared<CoursewareFollowReadMode>();
    default: return nullptr;
  }
}
