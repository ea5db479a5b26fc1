#pragma once
// A content store on loopback for the loader's tests: files are served
// under the paths the game asks for, the persistent data folder and the
// temporary cache are fresh folders, and the asset root points at the
// server.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "content/loader/ResourcesLoadManager.h"
#include "platform/engine/AppEnvironment.h"
#include "server/api/AppConfig.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

class ContentStoreTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::AppEnvironment::setPersistentDataPath(data.path());
    engine::AppEnvironment::setTemporaryCachePath(temporary.path());
    AppConfig::Configure("", "", server.baseUrl() + "/store/");
  }

  Vesk::Loader::ResourcesLoadManager& manager() { return Vesk::Loader::ResourcesLoadManager::Instance(); }

  /// Serves `bytes` as the store's file `path` (below the asset root).
  void serve(const std::string& path, const std::string& bytes, int status = 200) {
    server.reply("GET", "/store/" + path, status, bytes, {{"Content-Type", "application/octet-stream"}});
  }
  /// Serves every file below `root` under its path relative to `root` (a whole store folder).
  void serveFolder(const std::filesystem::path& root) {
    ASSERT_TRUE(std::filesystem::is_regular_file(root / "assetfilelist")) << root << " is not a store: build it first";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      serve(std::filesystem::relative(entry.path(), root).generic_string(),
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
  }
  std::size_t fetches(const std::string& path) const { return server.requestCount("/store/" + path); }

  /// Steps frames until `done` is set (waiting in real time while transfers are in flight).
  void until(const bool& done) { ASSERT_TRUE(eng().runUntil([&] { return done; })); }
  /// Steps frames until the queue is idle.
  void drain() { ASSERT_TRUE(eng().runUntil([&] { return !manager().busy() && manager().queued() == 0; })); }

  std::string cached(const std::string& path) const { return data / path; }

  TempFolder data;
  TempFolder temporary;
  LoopbackServer server;
};
