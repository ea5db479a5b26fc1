/*
 * Holds what timed behaviours share: the id, the arithmetic on the frame range, the sort order and
 * the factory from a document's type code to a concrete class. Create passes the item to the
 * concrete constructor, which builds this base and then has ParseJson fill in range and target.
 * The base constructor leaves that call to the concrete class, because a virtual call made from
 * here would not reach the derived override. An end frame of kOpenEnd is a marker rather than a
 * position, so shifting and progress treat it separately.
 */
#include "courseware/CoursewareBehavior.h"

#include <algorithm>
#include <cstdint>
#include <random>

#include "courseware/CoursewareElement.h"
#include "courseware/behaviours/AudioBehaviors.h"
#include "courseware/behaviours/CameraBehaviors.h"
#include "courseware/behaviours/CharacterAnimationBehavior.h"
#include "courseware/behaviours/CharacterMotionBehaviors.h"
#include "courseware/behaviours/CompositeBehavior.h"
#include "courseware/behaviours/MovementBehaviors.h"
#include "courseware/behaviours/PropHandBehaviors.h"
#include "courseware/behaviours/ScreenMediaBehaviors.h"
#include "courseware/behaviours/VideoBehaviors.h"
#include "courseware/behaviours/VisibilityBehaviors.h"
#include "framework/utils/JsonDataExtension.h"

namespace {

/// A random version-4 GUID: 32 lower-case hexadecimal digits as 8-4-4-4-12.
std::string NewGuidText() {
  static std::mt19937_64 generator{std::random_device{}()};
  std::uint64_t high = generator();
  std::uint64_t low = generator();
  // Clears and sets bits 12 to 15, which the loop below prints as digit 12, the first of the third
  // group. The next line fixes the top two bits of the low word, so digit 16 is 8, 9, a or b.
  high = (high & ~std::uint64_t{0xF000}) | 0x4000;                               // version 4
  low = (low & ~(std::uint64_t{0xC} << 60)) | (std::uint64_t{0x8} << 60);       // variant 10xx
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) text += '-';
    std::uint64_t word = i < 16 ? high : low;
    // The highest four bits come first: digit 0 shifts by 60, digit 15 by 0, and digit 16 starts
    // again at 60 in the low word.
    int shift = (15 - (i % 16)) * 4;
    text += digits[(word >> shift) & 0xF];
  }
  return text;
}

/// a + b kept inside the 32-bit range.
int SaturatingAdd(int a, int b) {
  // The sum is taken in 64 bits because signed int overflow is undefined; INT_MAX + 10 comes back
  // as INT_MAX.
  std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

}  // namespace

CoursewareBehavior::CoursewareBehavior() : id(NewGuidText()) {}

CoursewareBehavior::CoursewareBehavior(const nlohmann::json& item)
    : id(JsonDataExtension::ContainsKey(item, "id") ? JsonDataExtension::ParseData<std::string>(item, "id", "")
                                                    : NewGuidText()) {}

// The initialisers read the parameter `element`, not the member of that name, which is still unset
// when elementId is built. A null element gives an empty id.
CoursewareBehavior::CoursewareBehavior(int startFrame, int endFrame, CoursewareElement* element)
    : startFrame(startFrame),
      endFrame(endFrame),
      elementId(element ? element->id : std::string()),
      element(element),
      id(NewGuidText()) {}

CoursewareBehavior::CoursewareBehavior(int startFrame, int endFrame, std::string elementId)
    : startFrame(startFrame), endFrame(endFrame), elementId(std::move(elementId)), id(NewGuidText()) {}

// Goes through the virtual getters, so a class that overrides its range is sorted by the
// overridden one. Frames 10 to 20 come before 10 to 30, and an open end comes after any earlier
// end with the same start.
int CoursewareBehavior::CompareTo(const CoursewareBehavior& other) const {
  int a = GetStartFrame(), b = other.GetStartFrame();
  if (a != b) return a < b ? -1 : 1;
  a = GetEndFrame();
  b = other.GetEndFrame();
  if (a != b) return a < b ? -1 : 1;
  return 0;
}

// Overwrites all three fields, with 0 or empty text for an absent key. The id is not read here, as
// the constructor has already set it.
void CoursewareBehavior::ParseJson(const nlohmann::json& item) {
  startFrame = JsonDataExtension::ParseData<int>(item, "frame", 0);
  endFrame = JsonDataExtension::ParseData<int>(item, "endFrame", 0);
  elementId = JsonDataExtension::ParseData<std::string>(item, "elementId", "");
}

void CoursewareBehavior::SetActive(bool active, int frame) {
  if (active) {
    Refresh(RefreshState::Drag, frame);
  } else {
    Stop(frame);
    // Set after Stop, which leaves the state at Sleep and would otherwise replace Hide.
    state = BehaviorState::Hide;
  }
}

void CoursewareBehavior::Shift(int offset) {
  startFrame = SaturatingAdd(startFrame, offset);
  // An open end stays open whatever the offset: 10 to kOpenEnd shifted by 5 becomes 15 to
  // kOpenEnd.
  if (endFrame != kOpenEnd) endFrame = std::min(SaturatingAdd(endFrame, offset), kOpenEnd);
}

void CoursewareBehavior::Shift(int offset, int maxEndFrame) {
  startFrame = SaturatingAdd(startFrame, offset);
  // Here an open end is not spared: with offset 5 and a limit of 300 it saturates and then becomes
  // 300. Only the end is limited, not the start.
  endFrame = std::min(SaturatingAdd(endFrame, offset), maxEndFrame);
}

// Replaces the end outright, so it can rise as well as fall; the only bound is 0, and startFrame
// is not consulted.
void CoursewareBehavior::ClampEndFrame(int frame) { endFrame = std::max(0, frame); }

float CoursewareBehavior::GetProgress(int frame) const {
  // Equal ends would divide by zero, and an open end has no length to measure against.
  if (endFrame == startFrame || endFrame == kOpenEnd) return 0.0f;
  // Doubles hold every int exactly and keep the differences from overflowing. In a range of 10 to
  // 30, frame 15 gives 0.25 and frame 50 is clamped to 1.
  double t = (static_cast<double>(frame) - startFrame) / (static_cast<double>(endFrame) - startFrame);
  return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

// The codes are those stored in documents, so a case must keep its number for existing documents
// to load. Callers have to test for null before using the result.
std::unique_ptr<CoursewareBehavior> CoursewareBehavior::Create(int type, const nlohmann::json& item) {
  switch (type) {
    case 1: return std::make_unique<HideElementBehavior>(item);
    case 2: return std::make_unique<KeyframeMoveBehavior>(item);
    case 3: return std::make_unique<CharacterAnimationBehavior>(item);
    case 4: return std::make_unique<AttachPoseBehavior>(item);
    case 6: return std::make_unique<ShowElementStickyBehavior>(item);
    case 7: return std::make_unique<ShowElementExclusiveBehavior>(item);
    case 9: return std::make_unique<ShowElementBehavior>(item);
    case 41: return std::make_unique<AnimalPathBehavior>(item);
    case 51: return std::make_unique<PickUpPropBehavior>(item);
    case 52: return std::make_unique<PutDownPropBehavior>(item);
    case 53: return std::make_unique<HandOverPropBehavior>(item);
    case 54: return std::make_unique<StopHandActionBehavior>(item);
    case 58: return std::make_unique<LookAtBehavior>(item);
    case 99: return std::make_unique<CompositeBehavior>(item);
    case 11: return std::make_unique<DialogueLineBehavior>(item);
    case 12: return std::make_unique<VolumeEnvelopeBehavior>(item);
    case 13: return std::make_unique<PlayAudioBehavior>(item);
    case 32: return std::make_unique<PlayVideoFileBehavior>(item);
    case 33: return std::make_unique<ScreenVideoBehavior>(item);
    case 34: return std::make_unique<FullScreenVideoBehavior>(item);
    case 39: return std::make_unique<FullScreenImageBehavior>(item);
    case 40: return std::make_unique<MarkedImageBehavior>(item);
    case 42: return std::make_unique<ScreenImageBehavior>(item);
    case 70: return std::make_unique<TextAreaBehavior>(item);
    case 80: return std::make_unique<FixedCameraBehavior>(item);
    case 81: return std::make_unique<PoseCameraBehavior>(item);
    case 82: return std::make_unique<PathCameraBehavior>(item);
    case 83: return std::make_unique<TrackCameraBehavior>(item);
    case 84: return std::make_unique<FollowCameraBehavior>(item);

    default:   // 5, 8, 10, 35 to 38, 55 to 57 and every other code: no class at all
      return nullptr;
  }
}
