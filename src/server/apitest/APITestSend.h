#pragma once
// How every section of the API test screen sends its request: the section's
// two handlers subscribed by weak binding (a reply that comes after the
// screen is gone finds no one), then the request sent. A section without a
// named failure handler logs failures by the shared rule with its log name.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Handler.h"
#include "server/apitest/APITest.h"
#include "server/apitest/APITestLog.h"

namespace APITestSend {

template <class Request, class Reply>
void Connect(APITest& screen, const std::shared_ptr<Request>& request, void (APITest::*succeeded)(const Reply&),
             void (APITest::*failed)(int, const std::string&)) {
  request->OnConnectSuccessed.add(core::Handler<const Reply&>::bind(&screen, succeeded));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(&screen, failed));
  request->Connect();
}

template <class Request, class Reply>
void Connect(APITest& screen, const std::shared_ptr<Request>& request, void (APITest::*succeeded)(const Reply&),
             std::string_view logName) {
  request->OnConnectSuccessed.add(core::Handler<const Reply&>::bind(&screen, succeeded));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>(
      [name = std::string(logName)](int, const std::string& text) { APITestLog::Failed(name, text); }));
  request->Connect();
}

}  // namespace APITestSend
