#include "courseware/CoursewareDocument.h"

#include <exception>
#include <string>

#include "content/loader/FileLoadRequests.h"
#include "courseware/CoursewareItems.h"
#include "content/loader/ResourcesLoadManager.h"
#include "framework/utils/JsonText.h"
#include "platform/core/Log.h"

namespace {

// Every failure is logged once, with its reason, where it is found.
CoursewareDocumentResult Failed(std::string reason) {
  core::Log::error(reason);
  CoursewareDocumentResult result;
  result.error = std::move(reason);
  return result;
}

// Whether arrays and objects in `text` sit inside one another deeper than
// `limit`. Counted on the raw text, before the parser sees it, so that no
// step after it (a copy, a comparison, the reading of composites) meets a
// depth that would recurse for each level. Brackets inside strings do not
// count; text that is not JSON is left for the parser to report.
bool NestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

CoursewareDocumentResult CoursewareDocument::FromJson(const nlohmann::json& document) {
  try {
    CoursewareDocumentResult result;
    result.timeline = std::make_unique<CoursewareTimeline>(document);
    return result;
  } catch (const std::exception& error) {
    return Failed(error.what());
  } catch (...) {
    return Failed("unreadable courseware document");
  }
}

CoursewareDocumentResult CoursewareDocument::FromText(std::string_view text) {
  if (NestsDeeperThan(text, CoursewareLimits::kMaxTextDepth))
    return Failed("courseware document nests deeper than " + std::to_string(CoursewareLimits::kMaxTextDepth) +
                  " levels of arrays and objects");
  JsonText parsed = JsonText::Parse(text);
  if (parsed.problem == JsonText::Problem::OutOfRange)
    return Failed("courseware document holds a number out of range: " + parsed.detail);
  if (parsed.problem != JsonText::Problem::None) return Failed("courseware document is not JSON: " + parsed.detail);
  return FromJson(parsed.value);
}

CoursewareDocumentResult CoursewareDocument::FromGzip(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> plain;
  try {
    plain = Vesk::Loader::TextLoadRequest::Gunzip(bytes);
  } catch (const std::exception& error) {
    return Failed(error.what());
  }
  return FromText(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
}

std::string CoursewareDocument::DocumentPath(const std::string& url) {
  // Every ".txt", wherever it stands, in one pass from the left: the store keeps the document under the
  // name without any of them, and what a removal joins together is not looked at again.
  constexpr std::string_view ending = ".txt";
  std::string path;
  path.reserve(url.size());
  std::size_t from = 0;
  for (std::size_t at = url.find(ending); at != std::string::npos; at = url.find(ending, from)) {
    path.append(url, from, at - from);
    from = at + ending.size();
  }
  path.append(url, from, std::string::npos);
  return path;
}

void CoursewareDocument::Load(const std::string& url, Callback onLoaded) {
  std::string path = DocumentPath(url);
  Vesk::Loader::ResourcesLoadManager::Instance().LoadText(
      path, false, true, [path, onLoaded = std::move(onLoaded)](std::string text) {
        CoursewareDocumentResult result;
        if (text.empty()) {
          std::string reason = "courseware document could not be loaded: ";
          reason += path;
          result = Failed(std::move(reason));
        } else {
          result = FromText(text);
        }
        if (onLoaded) onLoaded(std::move(result));
      });
}
