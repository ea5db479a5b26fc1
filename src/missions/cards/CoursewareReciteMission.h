#pragma once
// CoursewareReciteMission: a courseware card whose game CoursewareRecite
// (18) has the child dub the lesson from memory; other game types have no
// mode here and are left out at load. No card kind of the course map makes
// it yet.

#include <memory>
#include <vector>

#include "missions/cards/CoursewareCardMission.h"

class CoursewareReciteMission : public CoursewareCardMission {
 public:
  CoursewareReciteMission(std::vector<GameType> gamesProfile, ContentRef<CoursewareData> cardData);

  std::shared_ptr<GameMode> CreateGameMode() override;   // the recite mode for type 18, else none
};
