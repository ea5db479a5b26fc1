#pragma once
// CoursewareReadMission: the mission of a scene card. Its games read the
// lesson's lines: CoursewareFollowRead (15) hears each line and repeats it,
// CoursewareDirectRead (16) reads it alone. Other game types have no mode
// here and are left out at load.

#include <memory>
#include <vector>

#include "missions/cards/CoursewareCardMission.h"

class CoursewareReadMission : public CoursewareCardMission {
 public:
  CoursewareReadMission(std::vector<GameType> gamesProfile, ContentRef<CoursewareData> cardData);

  std::shared_ptr<GameMode> CreateGameMode() override;   // the reading mode of the current game's type
};
