#pragma once
// Reading a courseware document into a timeline. The content store keeps
// documents as gzip-compressed UTF-8 JSON; the courseware missions fetch
// one by its `url` with every ".txt" removed. A malformed document (not JSON,
// which a NUL byte anywhere makes it; a number out of range; not an object,
// an item without an integer "type", an NPC item without "elementId", a
// value that does not convert, a keyframe item with too few poses) or one
// beyond CoursewareLimits (CoursewareItems.h: the nesting of its text and
// of its composites, "totalFrame", the number of elements and behaviours)
// gives a failed result with the reason, logged at error level once:
// nothing is thrown and no timeline is left, so a bad
// download never escapes into the resource manager's queue and the caller
// takes its failed-card path.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "courseware/CoursewareTimeline.h"

/// A built timeline, or the reason why there is none.
struct CoursewareDocumentResult {
  std::unique_ptr<CoursewareTimeline> timeline;   // null on failure
  std::string error;                              // empty on success

  bool ok() const { return timeline != nullptr; }
};

class CoursewareDocument {
 public:
  using Callback = std::function<void(CoursewareDocumentResult)>;

  /// Builds from a parsed document.
  static CoursewareDocumentResult FromJson(const nlohmann::json& document);
  /// Parses UTF-8 JSON text and builds from it.
  static CoursewareDocumentResult FromText(std::string_view text);
  /// Decompresses gzip bytes, then FromText.
  static CoursewareDocumentResult FromGzip(std::span<const std::uint8_t> bytes);
  /// The store path of a courseware's `url`: every ".txt" in it removed (left to right, in one pass).
  static std::string DocumentPath(const std::string& url);
  /// Fetches the document of `url` through the resource manager (gzipped,
  /// not saved) and delivers the result on the main thread; an empty or
  /// failed download is a failed result.
  static void Load(const std::string& url, Callback onLoaded);
};
