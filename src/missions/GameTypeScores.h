#pragma once
// The result of an ability card: the share of right answers (0 to 1) of
// each game type it played. It travels as the payload of
// "openMissionCompletedUI"; a game type the card did not play is absent
// and counts as 0.

#include <map>

#include "missions/GameType.h"

using GameTypeScores = std::map<GameType, float>;
