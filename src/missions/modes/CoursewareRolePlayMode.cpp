/*
 * Supplies the role-play card's game type and guide; the play itself is inherited from
 * CoursewareDubbingMode.
 */
#include "missions/modes/CoursewareRolePlayMode.h"

GameType CoursewareRolePlayMode::GetGameType() const { return GameType::CoursewareRolePlay; }

std::string CoursewareRolePlayMode::GetGuideVideo() const { return GuideVideo; }

std::string CoursewareRolePlayMode::GetGuideKey() const { return GuideKey; }
