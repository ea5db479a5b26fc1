/*
 * Supplies the recite mode and leaves the rest to CoursewareCardMission. A null answer makes the
 * base's BuildGames drop the game at load and BeginGame give up on it.
 */
#include "missions/cards/CoursewareReciteMission.h"

#include <utility>

#include "missions/modes/CoursewareReciteMode.h"

CoursewareReciteMission::CoursewareReciteMission(std::vector<GameType> gamesProfile,
                                                 ContentRef<CoursewareData> cardData)
    : CoursewareCardMission(std::move(gamesProfile), std::move(cardData)) {}

std::shared_ptr<GameMode> CoursewareReciteMission::CreateGameMode() {
  std::shared_ptr<GameItem> game = GetCurrentGame();
  if (!game || game->game != GameType::CoursewareRecite) return nullptr;
  return std::make_shared<CoursewareReciteMode>();
}
