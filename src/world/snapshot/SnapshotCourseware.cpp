/*
 * Plays a courseware document on a repeating timer and saves the screen for selected frames. Load
 * fetches the text, OnDocumentText turns it into a timeline and asks for its elements, and the
 * load event leads to OnLoadAllElementsComplete, which prepares the folders and starts the timer.
 * Each tick of UpdateTimer steps one frame and may start a routine that reads the screen at the
 * end of that frame. A failure before playing starts sets m_done and leaves the timer unstarted.
 */
#include "world/snapshot/SnapshotCourseware.h"

#include <any>
#include <filesystem>

#include "content/loader/ResourcesLoadManager.h"
#include "courseware/CoursewareDocument.h"
#include "courseware/CoursewareTimeline.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/utils/UtilsText.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Screen.h"
#include "platform/gui/FrameReader.h"
#include "world/snapshot/SnapshotFolders.h"

// Constructor and destructor are defined here because the header only forward-declares
// CoursewareTimeline, and the unique_ptr needs the complete type to delete it.
SnapshotCourseware::SnapshotCourseware() = default;
SnapshotCourseware::~SnapshotCourseware() = default;

void SnapshotCourseware::onStart() {
  // Registered before Load, so the event cannot be raised before anyone listens.
  EventMgr::Instance().AddEventListener(
      EventDefine::LOAD_ALL_ELEMENTS_ASSET_COMPLETED,
      EventMgr::Listener::bind(this, &SnapshotCourseware::OnLoadAllElementsComplete), EventSource::Courseware);
  m_listening = true;
  Load();
}

void SnapshotCourseware::onDestroy() {
  if (m_listening) {
    // The same event and the same bound method as in onStart are named here, so that the removal
    // matches the registration.
    EventMgr::Instance().RemoveEventListener(
        EventDefine::LOAD_ALL_ELEMENTS_ASSET_COMPLETED,
        EventMgr::Listener::bind(this, &SnapshotCourseware::OnLoadAllElementsComplete));
    m_listening = false;
  }
  TimerStop();
  courseware.reset();
}

void SnapshotCourseware::Load() {
  core::WeakRef<SnapshotCourseware> self(this);
  Vesk::Loader::ResourcesLoadManager::Instance().LoadText(
      core::format("courseware/{0}", singleCoursewareName), false, true, [self](std::string text) {
        if (auto* tool = self.get()) tool->OnDocumentText(text);
      });
}

void SnapshotCourseware::OnDocumentText(const std::string& text) {
  const std::string json = Utils::GetUTF8String(text);
  CoursewareDocumentResult result;
  if (!json.empty()) result = CoursewareDocument::FromText(json);
  if (!result.ok()) {
    // Such a document never raises the load event: it fails here.
    core::Log::error(core::format("{0} LoadFailed", singleCoursewareName));
    m_done = true;
    return;
  }
  // Stored before LoadElements is called, because the event handler ignores the event while
  // courseware is empty.
  courseware = std::move(result.timeline);
  courseware->LoadElements(0);
}

void SnapshotCourseware::OnLoadAllElementsComplete(const ObjectArray& args) {
  // An event that comes again while the timer exists is ignored; otherwise the folders would be
  // emptied in the middle of the run.
  if (!courseware || m_done || timer) return;
  // The pointer form of any_cast gives null for a value of another type instead of throwing, so a
  // missing or foreign argument counts as a failed load.
  const bool* loaded = args.empty() ? nullptr : std::any_cast<bool>(&args[0]);
  if (!loaded || !*loaded) {
    core::Log::error(core::format("{0} LoadFailed", singleCoursewareName));
    m_done = true;
    return;
  }
  courseware->RefreshInit();
  // With enablePage 0 the document is only played: no folder is touched and no picture is taken.
  if (enablePage != 0 && !MakeFolders()) {
    m_done = true;
    return;
  }
  TimerStart();
  if (enablePage != 0) core::Log::info(core::format("{0} Start Snapshot", singleCoursewareName));
}

bool SnapshotCourseware::MakeFolders() {
  // The folder is emptied: a name that is not one plain file name could empty the root or a folder outside it.
  if (!SnapshotFolders::IsPlainName(singleCoursewareName)) {
    core::Log::error(
        core::format("\"{0}\" is no plain courseware name: no snapshot is taken", singleCoursewareName));
    return false;
  }
  if (page < 1) {
    core::Log::error(core::format("{0}: page {1} leaves no sub-folder: no snapshot is taken", singleCoursewareName,
                                  page));
    return false;
  }
  dir = SnapshotFolders::Root() + "/" + singleCoursewareName;
  std::error_code error;
  // The error_code form reports a failure in error instead of throwing; the loop below then makes
  // no folder and the failure is logged once.
  std::filesystem::remove_all(dir, error);
  // With page 3 this makes sub-folders 1, 2 and 3, including those above enablePage that stay
  // empty.
  for (int i = 1; i <= page && !error; ++i) std::filesystem::create_directories(core::format("{0}/{1}", dir, i), error);
  if (error) {
    core::Log::error(core::format("cannot make the folders of {0}: {1}", dir, error.message()));
    return false;
  }
  return true;
}

void SnapshotCourseware::TimerStart() {
  if (timer) {
    timer->Resume();
    return;
  }
  core::WeakRef<SnapshotCourseware> self(this);
  timer = Timer::Register(
      0.1f, [self] {
        if (auto* tool = self.get()) tool->UpdateTimer();
      },
      true, nullptr, false, this);
}

void SnapshotCourseware::TimerStop() {
  Timer::Cancel(timer);
  timer.reset();
}

void SnapshotCourseware::UpdateTimer() {
  if (!courseware) return;
  // Checked before stepping, so the last frame was already shown, and photographed if selected, on
  // the tick before.
  if (courseware->IsAtEnd()) {
    core::Log::info(core::format("{0} Snapshot Over!!!", singleCoursewareName));
    TimerStop();
    m_done = true;
    return;
  }
  courseware->StepFrame(false);
  courseware->RefreshPlay(RefreshState::Play);
  // Reached with such a page only when enablePage is 0, since MakeFolders refuses it otherwise;
  // the remainder below would divide by zero.
  if (page < 1) return;
  const int frame = courseware->GetCurrentFrame();
  const int r = frame % page;
  // With page 3 and enablePage 1, frame 6 has remainder 0 and goes to sub-folder 1, while frame 7
  // has remainder 1 and is skipped because 2 is above 1.
  if (r + 1 <= enablePage) {
    startRoutine(CaptureAtEndOfFrame(core::format("{0}/{1}", dir, r + 1),
                                     core::format("{0}_{1}", singleCoursewareName, frame), onPictureWritten));
  }
}

// Static and with parameters taken by value: the routine outlives the call that starts it, so it
// keeps its own copies of the folder, the name and the callback and does not touch the component.
engine::Routine SnapshotCourseware::CaptureAtEndOfFrame(std::string folder, std::string fileName,
                                                        std::function<void(const std::string&)> written) {
  // What the frame shows is final only at its end.
  co_await engine::waitEndOfFrame();
  gui::FrameReader* reader = gui::FrameReader::current();
  const engine::Screen& screen = engine::Screen::current();
  std::shared_ptr<engine::Texture> picture =
      reader ? reader->readScreen(0, 0, screen.width(), screen.height(), engine::TextureFormat::RGB24) : nullptr;
  if (!picture) {
    // Only this picture is lost; the timer keeps playing the document.
    core::Log::error(core::format("{0}/{1}: the screen could not be read", folder, fileName));
    co_return;
  }
  if (SnapshotFolders::WritePNG(folder, fileName, picture) && written) written(folder + "/" + fileName + ".png");
}
