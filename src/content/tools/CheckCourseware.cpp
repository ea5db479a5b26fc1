/*
 * Checks courseware documents in a chain driven by callbacks: a text arrives, its elements load,
 * the result is logged, the elements unload and the next name starts. The front of coursewareNames
 * is the document in progress, and it is removed when that document fails to parse or has finished
 * unloading. A single named document stays loaded after its result is logged.
 */
#include "content/tools/CheckCourseware.h"

#include <any>

#include "content/loader/ResourcesLoadManager.h"
#include "courseware/CoursewareDocument.h"
#include "courseware/CoursewareTimeline.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/utils/UtilsText.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace {
constexpr int kLastGrade = 6;
constexpr int kTerms = 2;
constexpr int kUnits = 6;
}  // namespace

CheckCourseware::CheckCourseware() = default;
CheckCourseware::~CheckCourseware() = default;

// The start term and unit apply just to the start grade and term; later ones begin at 1.
// MakeNames(5, 2, 4) gives g5_v2_u4_1 to g5_v2_u6_1, then g6_v1_u1_1 to g6_v1_u6_1, nine names. A
// start beyond the course gives an empty list.
std::vector<std::string> CheckCourseware::MakeNames(int startGrade, int startSemester, int startUnit) {
  std::vector<std::string> names;
  for (int grade = startGrade; grade <= kLastGrade; ++grade) {
    const int firstTerm = grade == startGrade ? startSemester : 1;
    for (int term = firstTerm; term <= kTerms; ++term) {
      if (grade == kLastGrade && term == 2) continue;   // the course ends with grade 6's first term
      const int firstUnit = grade == startGrade && term == startSemester ? startUnit : 1;
      for (int unit = firstUnit; unit <= kUnits; ++unit) names.push_back(core::format("g{0}_v{1}_u{2}_1", grade, term, unit));
    }
  }
  return names;
}

void CheckCourseware::onStart() {
  coursewareNames.clear();
  if (singleCoursewareName.empty()) {
    coursewareNames = MakeNames(startGrade, startSemester, startUnit);
  } else {
    coursewareNames.push_back(singleCoursewareName);
  }
  core::Log::info(core::format("{0}", coursewareNames.size()));
  EventMgr& events = EventMgr::Instance();
  // The listeners are in place before the first load, so its completion event cannot be missed.
  events.AddEventListener(EventDefine::LOAD_ALL_ELEMENTS_ASSET_COMPLETED,
                          EventMgr::Listener::bind(this, &CheckCourseware::OnLoadAllCompleted), EventSource::Courseware);
  events.AddEventListener(EventDefine::UNLOAD_ALL_ELEMENTS_ASSET_COMPLETED,
                          EventMgr::Listener::bind(this, &CheckCourseware::OnUnloadAllCompleted), EventSource::Courseware);
  m_listening = true;
  if (!coursewareNames.empty()) LoadCourseware();
}

void CheckCourseware::onUpdate() { m_retired.clear(); }

void CheckCourseware::onDestroy() {
  // The flag covers a component destroyed before onStart ran, which has no listeners to remove.
  if (m_listening) {
    EventMgr& events = EventMgr::Instance();
    events.RemoveEventListener(EventDefine::LOAD_ALL_ELEMENTS_ASSET_COMPLETED,
                               EventMgr::Listener::bind(this, &CheckCourseware::OnLoadAllCompleted));
    events.RemoveEventListener(EventDefine::UNLOAD_ALL_ELEMENTS_ASSET_COMPLETED,
                               EventMgr::Listener::bind(this, &CheckCourseware::OnUnloadAllCompleted));
    m_listening = false;
  }
  m_retired.clear();
  courseware.reset();
}

// Needs a non-empty list. The download can outlive this component, so the callback holds a weak
// reference, and it carries its own copy of the name to match the answer to its request.
void CheckCourseware::LoadCourseware() {
  const std::string name = coursewareNames.front();
  core::WeakRef<CheckCourseware> self(this);
  Vesk::Loader::ResourcesLoadManager::Instance().LoadText(
      core::format("courseware/{0}", name), false, true, [self, name](std::string text) {
        if (auto* check = self.get()) check->OnDocumentText(name, text);
      });
}

// A set courseware means this document was already accepted, so a second answer for the same name
// is dropped.
void CheckCourseware::OnDocumentText(const std::string& name, const std::string& text) {
  // Only the answer for the document being checked counts.
  if (coursewareNames.empty() || coursewareNames.front() != name || courseware) return;
  const std::string json = Utils::GetUTF8String(text);
  CoursewareDocumentResult result;
  if (!json.empty()) result = CoursewareDocument::FromText(json);
  if (!result.ok()) {
    core::Log::error(core::format("{0} LoadFailed", name));
    NextCourseware();
    return;
  }
  // Stored before the load starts, because OnLoadAllCompleted ignores events while courseware is
  // null.
  courseware = std::move(result.timeline);
  courseware->LoadElements(0);
}

void CheckCourseware::OnLoadAllCompleted(const ObjectArray& args) {
  if (!courseware || coursewareNames.empty()) return;
  // A missing argument or one that is not a bool yields null and counts as a failed load.
  const bool* loaded = args.empty() ? nullptr : std::any_cast<bool>(&args[0]);
  const std::string& name = coursewareNames.front();
  if (loaded && *loaded) {
    core::Log::info(core::format("{0} LoadSuccessed", name));
  } else {
    core::Log::error(core::format("{0} LoadFailed", name));
  }
  // UnloadElements leads to the event that erases the first name, so the reference `name` must not
  // be used after this call.
  if (singleCoursewareName.empty()) courseware->UnloadElements();
}

void CheckCourseware::OnUnloadAllCompleted(const ObjectArray&) {
  if (!courseware || coursewareNames.empty()) return;
  // Retire comes first: it empties courseware, and OnDocumentText would reject the next document
  // while one is still set.
  Retire();
  NextCourseware();
}

void CheckCourseware::NextCourseware() {
  if (!coursewareNames.empty()) coursewareNames.erase(coursewareNames.begin());
  if (!coursewareNames.empty()) {
    LoadCourseware();
  } else {
    core::Log::info("Check Over!!!");
  }
}

void CheckCourseware::Retire() {
  // The move leaves courseware null at once, while the object itself lives until onUpdate clears
  // the list, as this runs inside an event it raised.
  if (courseware) m_retired.push_back(std::move(courseware));
}
