#pragma once
// What the wheel makes of the server's award list. Only diamonds are paid
// out on the wheel, so every other award becomes a diamond award or an
// empty sector by its place: sectors 2 and 6 are empty, the others take the
// heaviest diamond award when their own weight is 6 or more, else the
// second heaviest (an award with no such diamond award to become is an
// empty sector too). Also the wheel's number from a card's tid, and the
// number asked for when a wheel has no awards.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/api/catalogue/GetTurntableRequest.h"

namespace CompassAwards {

constexpr int Diamond = 1;                             // gift_type of a diamond award
constexpr int EmptyWeight = 50;                        // the weight of an empty sector

/// The sectors of `awards`, in order: diamond awards as they are, the others converted or absent.
std::vector<std::optional<Vesk::API::TurntableAwardVo>> ToSectors(const std::vector<Vesk::API::TurntableAwardVo>& awards);

/// The wheel's number: tid read as a whole number (an optional sign, then digits only); none otherwise.
std::optional<int> WheelNumber(std::string_view tid);

/// tid with its last character replaced by "1" ("1040" -> "1041"); "" for an empty tid.
std::string FallbackTid(std::string_view tid);

}  // namespace CompassAwards
