#pragma once
// The resource update, run before the home screen checks the login: it
// reads the list "assetfilelist" (a JSON array of AssetFileInfo) from the
// content store, compares the cached copy of each listed file (persistent
// data folder + "/" + url) with the listed MD5 by exact text (the list
// holds lower-case hex), deletes copies that differ or cannot be read, and
// downloads the missing files one after another behind a progress popup
// (percentage, mean download speed). The popup is shown only when there is
// something to download.
//
// Check() completes with true once every listed file is current. It
// completes with false, after hiding its popup and showing the network or
// content error as a toast, when the list stays unreadable or a file keeps
// failing after MaxRetryCount retries each, or when an entry names a path
// that would leave the cache (such an entry is logged and skipped: nothing
// is read, written or deleted for it). Each check builds its own popup and
// starts its sums from 0; a Check while one runs answers that one's result.
// With a total size of 0 the progress counts files. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "content/AssetFileInfo.h"
#include "content/loader/ResourcesLoadManager.h"
#include "framework/singleton/Singletion.h"
#include "platform/core/Object.h"
#include "platform/core/Pending.h"
#include "ui/ViewCom/UI_UpdateResPopup.h"

class UpdateResMgr : public Singletion<UpdateResMgr>, public core::Object {
 public:
  static constexpr int MaxRetryCount = 3;            // further tries of the list and of each file
  static constexpr const char* AssetFileListPath = "assetfilelist";

  UpdateResMgr() = default;

  /// Starts the update (or joins the one running); the result completes true when every file is current.
  std::shared_ptr<core::Pending<bool>> Check();
  /// Lower-case hex MD5 of the file's bytes; throws std::runtime_error "GetMD5HashFromFile() fail,error:" + cause.
  static std::string GetMD5HashFromFile(const std::string& fileName);

  std::shared_ptr<core::Pending<bool>> tcs;                        // the result of the current check
  core::WeakRef<ViewCom::UI_UpdateResPopup> UI_UpdateResPopup;     // this check's popup
  float Size = 0;                                                  // sum of the reported speeds (MB/s)
  float Counter = 0;                                               // number of progress reports
  std::vector<AssetFileInfo> assetFileInfos;                       // the files to download, in list order
  int assetFileIndex = 0;                                          // the file being downloaded
  float loadedSize = 0;                                            // sum of `size` of the files done
  float totalSize = 0;                                             // sum of `size` of the files to download

 private:
  void LoadAssetFileList();
  void OnAssetFileList(const std::string& text);
  void LoadAssetFile();
  void OnAssetFileLoaded(const Vesk::Loader::Bytes& bytes);
  void OnProgress(float progress, float downloadSpeed);
  void ShowPercent(float percent);                   // the bar never moves back
  void Show();
  void Hide();                                       // the end of a check that got through the list
  void Fail(const char* message);                    // the end of a check that gave up
  void Finish(bool result);

  /// Whether the entry's cached copy is current; a stale or unreadable copy is deleted.
  bool IsCurrent(const AssetFileInfo& info);
  static std::string CachedCopy(const AssetFileInfo& info);
  static void DeleteCachedCopy(const std::string& path);
  bool IsCurrentRun(int run) const { return run == m_run && tcs && !tcs->isDone(); }

  int m_run = 0;              // which check a loader callback belongs to
  int m_listRetries = 0;
  int m_fileRetries = 0;
  bool m_refused = false;     // an entry named a path outside the cache
};
