/*
 * Brings the cached asset files in line with a downloaded list of hashes and reports the outcome
 * through a pending bool. Check() resets the state and fetches the list; entries whose cached copy
 * is missing or has another MD5 are queued, then loaded one at a time, each verified on disk
 * before the next starts. Loader callbacks hold the manager weakly and carry their run number,
 * which is tested before they touch any state. A run ends through Hide() or Fail(), which both
 * call Finish() to drop the popup and complete the result.
 */
#include "server/version/UpdateResMgr.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/loader/CachePath.h"
#include "framework/ui/TovikString.h"
#include "framework/ui/UIManager.h"
#include "framework/utils/JsonRecordReader.h"
#include "framework/utils/JsonText.h"
#include "framework/utils/NumberText.h"
#include "framework/utils/UtilsText.h"
#include "framework/utils/ValueFormatError.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "server/api/NetDefine.h"
#include "server/services/MD5Util.h"

namespace fs = std::filesystem;
using Vesk::Loader::CachePath;
using Vesk::Loader::ResourcesLoadManager;

std::shared_ptr<core::Pending<bool>> UpdateResMgr::Check() {
  // A call made while a run is going shares that run's result and starts nothing new.
  if (tcs && !tcs->isDone()) return tcs;
  tcs = core::Pending<bool>::create();
  // Callbacks capture this number, so IsCurrentRun() can tell those of an earlier run apart.
  ++m_run;
  Size = 0;
  Counter = 0;
  assetFileInfos.clear();
  assetFileIndex = 0;
  loadedSize = 0;
  totalSize = 0;
  m_listRetries = 0;
  m_fileRetries = 0;
  m_refused = false;
  // A popup of its own: the one of an earlier check was disposed when it ended.
  UI_UpdateResPopup = ViewCom::UI_UpdateResPopup::CreateInstance();
  if (!UI_UpdateResPopup) core::Log::error("[UpdateResMgr] no update popup component; the update runs unseen");
  LoadAssetFileList();
  return tcs;
}

void UpdateResMgr::LoadAssetFileList() {
  assetFileInfos.clear();
  core::WeakRef<UpdateResMgr> self(this);
  const int run = m_run;
  ResourcesLoadManager::Instance().LoadText(AssetFileListPath, false, false, [self, run](std::string text) {
    UpdateResMgr* mgr = self.get();
    if (mgr && mgr->IsCurrentRun(run)) mgr->OnAssetFileList(text);
  });
}

// Takes the list, or retries it. An empty text and an unreadable list share one counter, so the
// list is requested at most 1 + MaxRetryCount times before Fail() shows the message of the last
// problem.
void UpdateResMgr::OnAssetFileList(const std::string& text) {
  // An empty text is what the loader hands over when the download failed.
  const char* problem = text.empty() ? NetDefine::NET_ERROR_MSG : nullptr;
  // Read into a local list, so one that fails halfway leaves no entries in assetFileInfos.
  std::vector<AssetFileInfo> list;
  if (!problem) {
    try {
      const std::string json = Utils::GetUTF8String(text);
      JsonText parsed = JsonText::Parse(json);
      // The parser reports its problem as a value; throwing it here sends all unreadable lists
      // through the one catch below.
      if (parsed.problem != JsonText::Problem::None) throw ValueFormatError(parsed.detail);
      const nlohmann::json& value = parsed.value;
      if (!value.is_array()) throw ValueFormatError("the list is not an array");
      JsonRecordReader::Read(value, list, AssetFileListPath);
    } catch (const std::exception& e) {
      core::Log::error(core::format("[UpdateResMgr] {0} cannot be read: {1}", AssetFileListPath, e.what()));
      problem = NetDefine::ASSET_ERROR_MSG;
    }
  }
  if (problem) {
    if (m_listRetries < MaxRetryCount) {
      ++m_listRetries;
      LoadAssetFileList();
    } else {
      Fail(problem);
    }
    return;
  }

  for (AssetFileInfo& info : list) {
    // Every path of the list comes from outside: nothing is read, written
    // or deleted for one that would leave the cache.
    const std::string why = CachePath::Problem(info.url);
    if (!why.empty()) {
      core::Log::error(core::format("[UpdateResMgr] refused entry '{0}': {1}", info.url, why));
      // The other entries are still updated, but this flag makes Hide() complete the run with
      // false.
      m_refused = true;
      continue;
    }
    // IsCurrent() also deletes a copy that does not match, so this test changes the cache as well
    // as reading it.
    if (!IsCurrent(info)) assetFileInfos.push_back(std::move(info));
  }
  // The popup has not been shown yet, but Hide() is still needed to dispose it and complete the
  // result.
  if (assetFileInfos.empty()) {
    core::Log::info("没有Asset需要更新");
    Hide();
    return;
  }
  Show();
  assetFileIndex = 0;
  loadedSize = 0;
  // Adds to the 0 set by Check(). A run gets here at most once, since list retries return earlier.
  for (const AssetFileInfo& info : assetFileInfos) totalSize += static_cast<float>(info.size);
  LoadAssetFile();
}

// Loads the entry at assetFileIndex, or ends the run once the index has passed the last one.
// OnAssetFileLoaded() calls it again, with the index moved on after a success and unchanged for a
// retry, so one file is in flight at a time.
void UpdateResMgr::LoadAssetFile() {
  if (assetFileIndex == static_cast<int>(assetFileInfos.size())) {
    assetFileInfos.clear();
    core::Log::info("资源更新完成");
    Hide();
    return;
  }
  const AssetFileInfo& info = assetFileInfos[assetFileIndex];
  core::WeakRef<UpdateResMgr> self(this);
  const int run = m_run;
  ResourcesLoadManager::Instance().LoadBytes(
      info.url, true, info.multiPlatform,
      [self, run](Vesk::Loader::Bytes bytes) {
        UpdateResMgr* mgr = self.get();
        if (mgr && mgr->IsCurrentRun(run)) mgr->OnAssetFileLoaded(bytes);
      },
      [self, run](float progress, float speed) {
        UpdateResMgr* mgr = self.get();
        if (mgr && mgr->IsCurrentRun(run)) mgr->OnProgress(progress, speed);
      });
}

// The hash of the file on disk decides, not the bytes handed over; those only choose the message
// when the retries are used up.
void UpdateResMgr::OnAssetFileLoaded(const Vesk::Loader::Bytes& bytes) {
  const AssetFileInfo& info = assetFileInfos[assetFileIndex];
  const std::string path = CachedCopy(info);
  std::error_code ec;
  bool current = false;
  if (fs::exists(path, ec)) {
    try {
      // A copy that cannot be read leaves current false and takes the same retry path as a wrong
      // one.
      current = GetMD5HashFromFile(path) == info.hash;
    } catch (const std::exception& e) {
      core::Log::error(core::format("[UpdateResMgr] {0}", e.what()));
    }
  }
  if (current) {
    loadedSize += static_cast<float>(info.size);
    ++assetFileIndex;
    // Retries are counted per file, so the next one starts with its full number.
    m_fileRetries = 0;
    // The loader's last report comes before the end of a file: show the file as done.
    const float share = totalSize > 0 ? loadedSize / totalSize
                                      : static_cast<float>(assetFileIndex) / static_cast<float>(assetFileInfos.size());
    ShowPercent(share * 100);
    LoadAssetFile();
    return;
  }
  // Removed before the retry, and also before a final failure, so that a wrong copy does not stay
  // in the cache.
  DeleteCachedCopy(path);
  core::Log::error(core::format("{0}更新失败", info.url));
  if (m_fileRetries < MaxRetryCount) {
    ++m_fileRetries;
    LoadAssetFile();
    return;
  }
  // Nothing arrived: the network; something else arrived: the content.
  Fail(bytes.empty() ? NetDefine::NET_ERROR_MSG : NetDefine::ASSET_ERROR_MSG);
}

// Turns the progress of one file into that of the whole run. With sizes 30 and 70 and the second
// file half done, (30 + 35) / 100 gives 65 percent; without sizes, (1 + 0.5) / 2 gives 75.
void UpdateResMgr::OnProgress(float progress, float downloadSpeed) {
  const AssetFileInfo& info = assetFileInfos[assetFileIndex];
  // Without sizes in the list each file counts the same.
  const float percent =
      totalSize > 0 ? (loadedSize + static_cast<float>(info.size) * progress) / totalSize * 100
                    : (static_cast<float>(assetFileIndex) + progress) / static_cast<float>(assetFileInfos.size()) * 100;
  ShowPercent(percent);
  Size += downloadSpeed;
  Counter += 1;
  // The mean of all speed reports of the run, each with the same weight. Counter was just raised,
  // so it is never zero here.
  const float mean = Size / Counter;
  if (ViewCom::UI_UpdateResPopup* popup = UI_UpdateResPopup.get(); popup && popup->NetSpeed)
    popup->NetSpeed->setText(NumberText::formatFloat(mean, "F1") + "MB/S");
  core::Log::info(core::format("progress {0},speed {1}  {2}", percent, downloadSpeed, mean));
}

void UpdateResMgr::ShowPercent(float percent) {
  ViewCom::UI_UpdateResPopup* popup = UI_UpdateResPopup.get();
  if (!popup || !popup->ProgressLoader || !popup->ProgressLoader->Mask) return;
  gui::UIImage* mask = popup->ProgressLoader->Mask;
  // The bar only moves forward. A retried file reports low progress again, and those values change
  // neither the bar nor the text until they pass the old mark.
  if (mask->fillAmount() >= percent / 100) return;
  mask->setFillAmount(percent / 100);
  if (popup->Progress) popup->Progress->setText(NumberText::formatFloat(percent, "F2") + "%");
}

void UpdateResMgr::Show() {
  ViewCom::UI_UpdateResPopup* popup = UI_UpdateResPopup.get();
  if (!popup) return;
  // The bar must start from 0, because ShowPercent() ignores values that do not exceed the current
  // fill.
  if (popup->ProgressLoader && popup->ProgressLoader->Mask) popup->ProgressLoader->Mask->setFillAmount(0);
  popup->makeFullScreen();
  UIManager::Instance().add(popup, EUIDepth::top);
}

// Ends a run whose queue is empty or finished. The result is true only if no entry was refused.
void UpdateResMgr::Hide() {
  Finish(!m_refused);
  if (m_refused) TovikString::showAsToast(NetDefine::ASSET_ERROR_MSG);
}

void UpdateResMgr::Fail(const char* message) {
  Finish(false);
  TovikString::showAsToast(message);
}

void UpdateResMgr::Finish(bool result) {
  if (ViewCom::UI_UpdateResPopup* popup = UI_UpdateResPopup.get()) {
    UIManager::Instance().remove(popup);
    popup->dispose();
  }
  UI_UpdateResPopup = nullptr;
  // Completed last, so whoever continues from the result finds the popup already gone.
  tcs->complete(result);
}

// Tells whether the cached copy can stay, and deletes it if not. The hashes are compared as text,
// so the list must give them in lower-case hex, as MD5Encrypt writes them.
bool UpdateResMgr::IsCurrent(const AssetFileInfo& info) {
  const std::string path = CachedCopy(info);
  std::error_code ec;
  if (!fs::exists(path, ec)) return false;
  try {
    if (GetMD5HashFromFile(path) == info.hash) return true;
  } catch (const std::exception& e) {
    // A copy that cannot be read is no better than a wrong one.
    core::Log::warning(core::format("[UpdateResMgr] {0}", e.what()));
  }
  DeleteCachedCopy(path);
  return false;
}

std::string UpdateResMgr::CachedCopy(const AssetFileInfo& info) { return CachePath::Root() + "/" + info.url; }

void UpdateResMgr::DeleteCachedCopy(const std::string& path) {
  std::error_code ec;
  // A file that is not there needs no deleting and logs no error.
  if (!fs::exists(path, ec)) return;
  if (!fs::remove(path, ec) || ec)
    core::Log::error(core::format("[UpdateResMgr] {0} cannot be deleted: {1}", path, ec.message()));
}

// Opened in binary mode so that no line-end translation changes the bytes being hashed. Failures
// to open and to read both leave as runtime_error, which the callers catch and treat as a copy
// that does not match.
std::string UpdateResMgr::GetMD5HashFromFile(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) throw std::runtime_error("GetMD5HashFromFile() fail,error:cannot open " + fileName);
  try {
    return MD5Util::MD5Encrypt(file);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("GetMD5HashFromFile() fail,error:") + e.what());
  }
}
