// A lesson document from the content store, read the way the courseware
// player reads a download: gzip bytes (they start with the gzip magic)
// through FromGzip, anything else as text through FromText. Each input
// runs in an engine of its own, as a lesson runs in the game's.
//
// Promises checked: nothing is thrown; a failed read gives a reason and no
// timeline, and leaves no object behind; a built timeline gives no reason,
// holds a frame count within CoursewareLimits and can be walked (composites
// included) and destroyed.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "FuzzCheck.h"
#include "courseware/CoursewareDocument.h"
#include "courseware/CoursewareItems.h"
#include "platform/core/Object.h"
#include "platform/engine/Engine.h"

namespace {

CoursewareDocumentResult read(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b) return CoursewareDocument::FromGzip(bytes);
  return CoursewareDocument::FromText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  {
    engine::Engine engine;
    const std::size_t before = core::ObjectRegistry::instance().liveCount();
    CoursewareDocumentResult result = read(std::span<const std::uint8_t>(data, size));
    if (!result.ok()) {
      fuzz::require(!result.error.empty(), "a failed lesson gives a reason");
      fuzz::require(core::ObjectRegistry::instance().liveCount() == before, "a failed lesson leaves nothing built");
    } else {
      fuzz::require(result.error.empty(), "a built lesson gives no reason");
      const CoursewareTimeline& timeline = *result.timeline;
      fuzz::require(timeline.GetTotalFrame() >= 0 && timeline.GetTotalFrame() <= CoursewareLimits::kMaxTotalFrame,
                    "the frame count is within the limits");
      const auto behaviours = timeline.GetBehaviors<CoursewareBehavior>(true);
      fuzz::require(behaviours.size() <= CoursewareLimits::kMaxBehaviors, "the behaviours are within the limits");
      result.timeline.reset();
    }
    engine.runFrames(1);
  }
  fuzz::require(core::ObjectRegistry::instance().liveCount() == 0, "no object outlives the engine");
  return 0;
}
