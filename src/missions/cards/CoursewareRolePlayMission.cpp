/*
 * Supplies the role-play mode to CoursewareCardMission, which asks for it once per game at load as
 * a test and again when the game begins, so each call returns a fresh mode.
 */
#include "missions/cards/CoursewareRolePlayMission.h"

#include <utility>

#include "missions/modes/CoursewareRolePlayMode.h"

CoursewareRolePlayMission::CoursewareRolePlayMission(std::vector<GameType> gamesProfile,
                                                     ContentRef<CoursewareData> cardData)
    : CoursewareCardMission(std::move(gamesProfile), std::move(cardData)) {}

std::shared_ptr<GameMode> CoursewareRolePlayMission::CreateGameMode() {
  std::shared_ptr<GameItem> game = GetCurrentGame();
  if (!game || game->game != GameType::CoursewareRolePlay) return nullptr;
  return std::make_shared<CoursewareRolePlayMode>();
}
