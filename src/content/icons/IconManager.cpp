/*
 * Turns an icon address into a checked cache key and answers the request from the pool, from a
 * load already running, from the file on disk or through the download queue, tried in that order.
 * LoadLocal and DownloadIcons both end in Finish, which pools the picture and answers every
 * request waiting for its key. A separate routine sweeps the pool at intervals. The routines and
 * their callers share _items, m_loading and _pool without a lock, so they have to run on one
 * thread, and what was true before a co_await must be looked up again after it.
 */
#include "content/icons/IconManager.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <span>

#include "content/loader/ResourcesLoadManager.h"
#include "framework/utils/PathCheck.h"
#include "framework/utils/UtilsFile.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ImageCodec.h"
#include "platform/net/HttpClient.h"

namespace {

constexpr std::size_t kSweepTarget = 8;   // a sweep stops freeing at this many entries

// Empty parts are kept: "a//b" gives "a", "" and "b", and an empty text gives one empty part. The
// result therefore holds at least one part, and callers may use back() without a check.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

std::string localPath(const std::string& key) { return engine::AppEnvironment::persistentDataPath() + "/" + key; }

/// Whether `key` may name a file below the persistent data folder; else the reason.
bool safeKey(const std::string& key, std::string& reason) {
  if (key.empty() || key.front() == '/' || key.back() == '/') {
    reason = "not a file path";
  } else if (key.find('\\') != std::string::npos || key.find('\0') != std::string::npos) {
    reason = "a backslash or NUL in the path";
  } else {
    // Only a whole part equal to ".." is refused, so a name such as "a..b.png" passes. A last part
    // of "." would name the folder itself and not a file.
    auto parts = split(key, '/');
    if (std::any_of(parts.begin(), parts.end(), [](const std::string& p) { return p == ".."; }) ||
        parts.back() == ".") {
      reason = "\"..\" in the path";
    } else if (!PathCheck::isWithin(engine::AppEnvironment::persistentDataPath(), localPath(key))) {
      reason = "the path leaves the data folder";
    } else {
      return true;
    }
  }
  return false;
}

/// Whether `url` begins with `scheme` and "://" (any case, as schemes are).
bool hasScheme(const std::string& url, const std::string& scheme) {
  // The length test comes first because compare() throws when its start lies beyond the end, and
  // the std::equal below reads scheme.size() characters of the url. For "http" against an https
  // address, the three characters after the scheme are "s:/", so the longer scheme is not mistaken
  // for the shorter one.
  if (url.size() < scheme.size() + 3 || url.compare(scheme.size(), 3, "://") != 0) return false;
  return std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes; hence the casts.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

/// Sets isRemote and URI of the item from its url; false (with the error text) when it cannot be cached.
bool resolveKey(LoadItem& item, std::string& error) {
  std::string key = item.url;
  // Only these schemes go out as they are; anything else is a path under the asset root.
  item.isRemote = hasScheme(item.url, "http") || hasScheme(item.url, "https");
  if (item.isRemote) {
    auto parts = split(item.url, '/');
    if (parts.size() < 2) {
      error = "icon address without folder and file name: " + item.url;
      return false;
    }
    // Only the last two parts count: an address ending in "/img/cat.png" gets the key
    // "UIIcon/img/cat.png". One that ends in a slash gives an empty file name, which safeKey
    // refuses.
    key = "UIIcon/" + parts[parts.size() - 2] + "/" + parts.back();
  }
  std::string reason;
  if (!safeKey(key, reason)) {
    error = "icon path refused (" + reason + "): " + item.url;
    return false;
  }
  item.URI = std::move(key);
  return true;
}

/// "file://" and the absolute path, escaped so that "?", "#", "%" and blanks stay part of the file name.
std::string fileUrl(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  // A file url has no current folder to start from, so a relative data path is made absolute
  // first.
  std::string absolute = std::filesystem::absolute(path).generic_string();
  std::string url = "file://";
  // Read as unsigned char, since a negative value would index outside the hex table. A blank
  // (0x20) has the halves 2 and 0 and becomes "%20"; a "%" becomes "%25". Each byte of a
  // multi-byte character is escaped by itself.
  for (unsigned char c : absolute) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (plain || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

/// A picture's GET; `ownFile` only for the cache file the manager itself named.
net::HttpRequest get(std::string url, bool ownFile) {
  net::HttpRequest request;
  request.url = std::move(url);
  request.kind = net::BodyKind::Picture;
  request.allowFiles = ownFile;
  return request;
}

/// The picture in a reply, or the reason there is none (an error page is never a picture).
std::shared_ptr<engine::Texture> pictureOf(const net::HttpResponse& reply, const std::string& name, std::string& error) {
  if (!reply.received) {
    error = reply.error.empty() ? "no response" : reply.error;
    return nullptr;
  }
  if (reply.status < 200 || reply.status >= 300) {
    error = "HTTP/1.1 " + std::to_string(reply.status) + (reply.statusText.empty() ? "" : " " + reply.statusText);
    return nullptr;
  }
  auto texture = std::make_shared<engine::Texture>();
  std::string reason;
  // A view of the reply's own bytes, not a copy, so the reply has to outlive the decoding.
  auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(reply.body.data()), reply.body.size());
  if (!engine::ImageCodec::decode(bytes, *texture, &reason)) {
    error = "not a picture: " + reason;
    return nullptr;
  }
  texture->name = name;
  return texture;
}

/// Runs a caller's callback; what it throws is logged, so that one caller cannot stop the cache.
/// Takes its own copy of the callback: a callback may clear the item it came from.
template <class Callback, class Arg>
void notify(Callback callback, const Arg& arg, const std::string& key) {
  // A cancelled request has empty callbacks; calling an empty std::function would throw and be
  // logged as a failed callback.
  if (!callback) return;
  try {
    callback(arg);
  } catch (const std::exception& e) {
    core::Log::error(core::format("[IconManager] callback of {0} failed: {1}", key, e.what()));
  }
}

}  // namespace

IconManager& IconManager::inst() {
  core::registerResetOnce(s_resetRegistered, [] { _instance.reset(); });
  // A manager already being destroyed counts as none, so a late caller gets a new one and not the
  // dying object.
  if (IconManager* manager = _instance.get(); manager && !manager->isDestroying()) return *manager;
  engine::SceneObject& object = engine::createObject("IconManager");
  object.setSurvivesSceneLoads(true);
  IconManager& manager = object.addComponent<IconManager>();
  _instance = &manager;
  return manager;
}

void IconManager::onAwake() { startRoutine(CheckPool()); }

// The returned item may already be answered: a refused address or a pooled picture calls back
// before the caller holds the item. These direct calls do not go through notify, so an exception
// from the callback reaches the caller.
std::shared_ptr<LoadItem> IconManager::LoadIcon(const std::string& url, LoadCompleteCallback onSuccess,
                                                LoadErrorCallback onFail) {
  auto item = std::make_shared<LoadItem>();
  item->url = url;
  item->onSuccess = std::move(onSuccess);
  item->onFail = std::move(onFail);
  item->index = countIndex++;

  std::string error;
  if (!resolveKey(*item, error)) {
    core::Log::error(error);
    if (item->onFail) item->onFail(error);
    return item;
  }
  if (auto pooled = _pool.find(item->URI); pooled != _pool.end()) {
    if (item->onSuccess) {
      // Counted before the call, so a callback that gives the picture back at once finds its own
      // user to subtract. Without onSuccess nobody would give it back, so nothing is counted.
      ++pooled->second->refCount;
      item->onSuccess(pooled->second);
    }
    return item;
  }
  if (auto loading = m_loading.find(item->URI); loading != m_loading.end()) {
    item->isLocal = loading->second.front()->isLocal;
    loading->second.push_back(item);
    return item;
  }
  std::error_code ec;
  // The error_code overload does not throw; a missing or unreadable path simply gives false, and
  // the request goes on to the download queue.
  if (std::filesystem::is_regular_file(localPath(item->URI), ec)) {
    item->isLocal = true;
    // Entered before the routine starts, so that later requests for this key join the read and do
    // not start a second one.
    m_loading[item->URI].push_back(item);
    startRoutine(LoadLocal(item));
    return item;
  }
  // A queued key is not in m_loading yet, so a second request for it is queued too; DownloadIcons
  // sorts that out when its turn comes.
  _items.push_back(item);
  if (!_started) startRoutine(DownloadIcons());
  return item;
}

// The item is taken by value because the routine outlives LoadIcon's call; a reference would
// dangle after the first wait.
engine::Routine IconManager::LoadLocal(std::shared_ptr<LoadItem> item) {
  auto transfer = net::HttpClient::instance().send(get(fileUrl(localPath(item->URI)), true));
  co_await transfer;
  std::string error;
  auto texture = pictureOf(transfer->response(), item->URI, error);
  Finish(item->URI, std::move(texture), error);
}

engine::Routine IconManager::DownloadIcons() {
  _started = true;
  // Sorted anew on each round, as requests can arrive or be cancelled while a download is awaited.
  // The stable sort keeps cancelled requests, which share one number, in their order.
  while (!_items.empty()) {
    // A cancelled request has been given the highest number since it was queued.
    std::stable_sort(_items.begin(), _items.end(), [](const auto& a, const auto& b) { return a->index < b->index; });
    auto item = _items.front();
    _items.erase(_items.begin());

    // An earlier request for the same key may have been downloaded while this one was queued. With
    // two requests for one new picture, the first downloads it and the second is answered here.
    if (auto pooled = _pool.find(item->URI); pooled != _pool.end()) {
      if (item->onSuccess) {
        ++pooled->second->refCount;
        notify(item->onSuccess, pooled->second, item->URI);
      }
      continue;
    }
    // A read of the local copy may have begun for this key since the request was queued; Finish
    // will then answer this one along with it.
    if (auto loading = m_loading.find(item->URI); loading != m_loading.end()) {
      loading->second.push_back(item);
      continue;
    }
    m_loading[item->URI].push_back(item);
    std::string address = item->isRemote ? item->url : Vesk::Loader::ResourcesLoadManager::AssetRootUrl() + item->url;
    auto transfer = net::HttpClient::instance().send(get(address, false));
    co_await transfer;

    const net::HttpResponse& reply = transfer->response();
    std::string error;
    auto texture = pictureOf(reply, item->URI, error);
    // Written only after the bytes have decoded, so an error page never becomes a local copy. A
    // file that already exists is left as it is.
    if (texture) {
      std::string path = localPath(item->URI);
      std::error_code ec;
      if (!std::filesystem::exists(path, ec))
        Utils::PersistenceToLocal(std::span(reinterpret_cast<const std::uint8_t*>(reply.body.data()), reply.body.size()),
                                  path);
      core::Log::info(item->URI);
    }
    Finish(item->URI, std::move(texture), error);
  }
  // There is no wait between the last look at _items and this line, so no request can be queued in
  // between and be left without a routine.
  _started = false;
}

void IconManager::Finish(const std::string& key, std::shared_ptr<engine::Texture> texture, const std::string& error) {
  // The list is taken out and the key erased before any callback runs. A callback may call
  // LoadIcon again, which would otherwise join a load that has ended, or change the list during
  // the loop.
  auto waiting = std::move(m_loading[key]);
  m_loading.erase(key);
  if (!texture) {
    for (const auto& item : waiting) notify(item->onFail, error, key);
    return;
  }
  auto shared = gui::Texture::of(std::move(texture));
  // Pooled before the callbacks, so one that asks for the same key is served from the pool. If
  // every waiting request was cancelled, the picture stays here with 0 users until a sweep.
  _pool[key] = shared;
  for (const auto& item : waiting) {
    if (!item->onSuccess) continue;   // cancelled: nobody to count
    ++shared->refCount;
    notify(item->onSuccess, shared, key);
  }
}

engine::Routine IconManager::CheckPool() {
  for (;;) {
    co_await engine::waitSeconds(POOL_CHECK_TIME);
    SweepPool();
  }
}

// With 50 entries of which 45 are unused, 42 are freed and 8 stay; with only 10 unused, 40 stay.
// Pictures go in key order, not by age.
void IconManager::SweepPool() {
  std::size_t count = _pool.size();
  if (count <= static_cast<std::size_t>(MAX_POOL_SIZE)) return;
  std::vector<std::string> freed;
  for (auto& [key, texture] : _pool) {
    if (count <= kSweepTarget) break;
    if (texture->refCount != 0) continue;
    // Erasing here would invalidate the loop's iterator, so keys are collected, and count stands
    // in for the pool's future size.
    freed.push_back(key);
    texture->native.reset();
    --count;
  }
  for (const auto& key : freed) _pool.erase(key);
}
