/*
 * Supplies the recitation's game type and guide; everything else is inherited from
 * CoursewareDubbingMode.
 */
#include "missions/modes/CoursewareReciteMode.h"

GameType CoursewareReciteMode::GetGameType() const { return GameType::CoursewareRecite; }

std::string CoursewareReciteMode::GetGuideVideo() const { return GuideVideo; }

std::string CoursewareReciteMode::GetGuideKey() const { return GuideKey; }
