#pragma once
// The icon cache: one shared picture per address for every UI loader that
// shows it, counted by reference. A picture is read from its local copy
// under the persistent data folder when there is one, else downloaded (one
// download at a time, in request order) and kept as a local copy for the
// next run. Every few seconds an idle sweep frees unused pictures once the
// pool has grown too big.
//
// Counting: a pooled picture starts at 0 users and gains one for every
// success delivered to a caller; callers give it back (refCount - 1) when
// they let go. A request nobody waits for any more adds nothing, so its
// picture can be swept.
//
// Addresses holding "http" are fetched as given and kept as
// "UIIcon/{last folder}/{file name}"; any other address is a path in the
// content store, fetched from its root and kept under the same path. A key
// that could lead out of the persistent data folder (absolute, "..", a
// backslash, a NUL) is refused with onFail before anything is read or
// written. While a key is being loaded, further requests for it wait for
// that load and share its result.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/icons/LoadItem.h"
#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/gui/UILoader.h"

class IconManager : public engine::Component {
 public:
  static constexpr int POOL_CHECK_TIME = 30;   // seconds between sweeps
  static constexpr int MAX_POOL_SIZE = 40;     // a sweep frees pictures only above this many

  /// The one manager, on the scene object "IconManager" that survives scene loads; made on first use.
  static IconManager& inst();

  /// Asks for the picture at `url`; a pooled one is delivered before this returns. Never throws for a bad url.
  std::shared_ptr<LoadItem> LoadIcon(const std::string& url, LoadCompleteCallback onSuccess, LoadErrorCallback onFail);

  /// One pass of the idle sweep: above MAX_POOL_SIZE entries, frees unused pictures down to 8 entries.
  void SweepPool();

  /// Whether a transfer is in flight: a download queued or under way, or a local copy being read.
  /// Whoever empties the data folder waits while this holds, as downloads write their copies there.
  bool busy() const { return _started || !_items.empty() || !m_loading.empty(); }

  int countIndex = 0;                                          // the number of the next request
  std::vector<std::shared_ptr<LoadItem>> _items;               // waiting for a download
  bool _started = false;                                       // the download routine is running
  std::map<std::string, std::shared_ptr<gui::Texture>> _pool;  // shared pictures by key

 protected:
  void onAwake() override;

 private:
  engine::Routine DownloadIcons();                             // works through _items one at a time
  engine::Routine LoadLocal(std::shared_ptr<LoadItem> item);   // reads the local copy of one key
  engine::Routine CheckPool();                                 // SweepPool every POOL_CHECK_TIME seconds

  /// Pools a loaded picture (or not, on failure) and tells everybody waiting for that key.
  void Finish(const std::string& key, std::shared_ptr<engine::Texture> texture, const std::string& error);

  static inline core::WeakRef<IconManager> _instance;
  static inline bool s_resetRegistered = false;

  // Keys being loaded now, with every request waiting for them (the one that started the load first).
  std::map<std::string, std::vector<std::shared_ptr<LoadItem>>> m_loading;
};
