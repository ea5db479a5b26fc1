#pragma once
// CoursewareRolePlayMission: the mission of a role-play card, and of a
// challenge card, which plays the same way. Its game CoursewareRolePlay (17)
// has the child dub the lesson's lines; other game types have no mode here
// and are left out at load.

#include <memory>
#include <vector>

#include "missions/cards/CoursewareCardMission.h"

class CoursewareRolePlayMission : public CoursewareCardMission {
 public:
  CoursewareRolePlayMission(std::vector<GameType> gamesProfile, ContentRef<CoursewareData> cardData);

  std::shared_ptr<GameMode> CreateGameMode() override;   // the role-play mode for type 17, else none
};
