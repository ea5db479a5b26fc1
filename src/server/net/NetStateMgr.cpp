/*
 * Answers reachability from the HTTP client and runs the probe as a routine that polls it between
 * waits, so the main thread is not blocked.
 */
#include "server/net/NetStateMgr.h"

#include <memory>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PingProbe.h"
#include "server/net/PingSettings.h"

void NetStateMgr::onAwake() {
  MonoSingletionName = "NetStateMgr";
  sceneObject().setName("NetStateMgr");
  sceneObject().setSurvivesSceneLoads(true);
}

bool NetStateMgr::IsOk() { return net::HttpClient::instance().reachable(); }

engine::Routine NetStateMgr::PingConnect() {
  const auto host = PingSettings::Host("NetStateMgr");
  const auto port = PingSettings::Port("NetStateMgr");
  if (!host || !port) co_return;
  std::shared_ptr<net::PingProbe> ping = net::PingProbe::Start(*host, *port);
  int tries = 0;
  while (!ping->isDone()) {
    co_await engine::waitSeconds(WaitSeconds);
    // Tested before the increment: after wait 52 tries is 51, the first value above 50, so a
    // silent host is given up after about 5.2 s.
    if (tries > RequestCount) {
      core::Log::info(core::format("addTime > requestCount:{0}", ping->time()));
      ping->release();
      co_return;
    }
    ++tries;
  }
  core::Log::info(core::format("isDone {0}", ping->time()));
  ping->release();
}
