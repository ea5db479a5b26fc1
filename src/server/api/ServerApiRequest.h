#pragma once
// The generic server request: one object per call, generic in the reply
// record T. A request class gives its relative URL, its method and, in its
// constructor, its body record (`param`); requests sent before a login
// return no Headers. Everything else is here:
//
//   auto request = std::make_shared<GetUserInfoRequest>();
//   request->OnConnectSuccessed.add(...);          // (const T&)
//   request->OnConnectFailed.add(...);             // (int code, const std::string& text)
//   request->Connect();                            // returns at once
//
// Outcomes of one attempt:
//   network not reachable       failure (0, "NetworkReachability.NotReachable"), nothing sent
//   no response                 retried: up to 3 more attempts, 2 s of game time apart;
//                               then failure (0, "response is null")
//   HTTP 408                    retried the same way; then failure (408, description)
//   HTTP 401                    TokenMgr::UnauthorizedToken(description, token sent, resend); no
//                               event here (unless AutoRefreshToken is false: failure). The token
//                               manager resends it with the current token once one refresh, shared
//                               by every refused request, has succeeded (or at once when the token
//                               was replaced after the attempt was sent); when the login ends
//                               instead, the request raises nothing
//   HTTP 200                    the body read as T: success with it, whatever its code;
//                               a body that cannot be read: failure (1, reason)
//   any other status            failure (status, description)
// After a failure every handler is dropped. The request keeps itself alive
// (its transfer, its retry timer and the token refresh hold it) until it
// has raised its event; an error thrown by a success handler reaches the
// frame loop, never the failure event.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/timers/Timer.h"
#include "framework/utils/IHasEvents.h"
#include "framework/utils/JsonRecordReader.h"
#include "framework/utils/UtilsText.h"
#include "platform/core/KeepAlive.h"
#include "platform/core/Multicast.h"
#include "platform/net/HttpClient.h"
#include "server/api/AppConfig.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"
#include "server/api/TokenMgr.h"

namespace Vesk::API {

template <class T>
class ServerApiRequest : public std::enable_shared_from_this<ServerApiRequest<T>>, public IHasEvents {
 public:
  using HeaderList = net::Headers;

  ~ServerApiRequest() override { Timer::Cancel(mReconnectTimer); }

  std::string rootUrl = AppConfig::API_ROOT_PATH();
  std::string UserAgent = "android";
  std::shared_ptr<ServerApiRequestParam> param;
  core::Multicast<const T&> OnConnectSuccessed;
  core::Multicast<int, const std::string&> OnConnectFailed;
  int reconnectCount = 0;
  unsigned int reconnectDeltaTime = 2;
  Timer::Ptr mReconnectTimer;

  virtual void Connect() {
    if (!net::HttpClient::instance().reachable()) {
      ConnectFailed(0, "NetworkReachability.NotReachable");
      return;
    }
    ConnectAsync();
  }

  virtual std::string RelativeUrl() const = 0;            // "/" path and query
  virtual std::string Method() const = 0;                 // "GET", "POST", "PUT" or "DELETE"
  virtual std::string ContentType() const { return "application/json"; }
  virtual std::string Accept() const { return "*/*"; }
  virtual std::optional<HeaderList> Headers() const {      // none: no Authorization header
    return HeaderList{{"Authorization", "Bearer " + TokenMgr::Instance().access_token}};
  }
  virtual int Timeout() const { return 10000; }           // milliseconds
  virtual std::optional<std::string> PostData() const {   // none: no body, no Content-Length
    if (!param) return std::nullopt;
    std::string text = param->JsonTransferString();
    if (text.empty()) return std::nullopt;
    return text;
  }
  virtual bool AutoRefreshToken() const { return true; }
  virtual int ReconnectType() const { return 1; }         // 0: no retries
  virtual int MaxReconnectCount() const { return 3; }

  void ClearAllEvents() {
    for (const char* name : {"OnConnectSuccessed", "OnConnectTimeout", "OnConnectFailed"}) Utils::ClearEvents(this, name);
  }

  std::vector<NamedEvent> namedEvents() override {
    return {{"OnConnectSuccessed", OnConnectSuccessed}, {"OnConnectFailed", OnConnectFailed}};
  }

 protected:
  ServerApiRequest() = default;

  void ConnectAsync() {
    net::HttpRequest request;
    request.url = rootUrl + RelativeUrl();
    request.method = Method();
    request.timeout = std::chrono::milliseconds(Timeout());
    request.keepAlive = false;
    request.headers = {{"Content-Type", ContentType()}, {"Accept", Accept()}, {"User-Agent", UserAgent}};
    if (auto extra = Headers())
      for (auto& header : *extra) request.headers.push_back(std::move(header));
    request.body = PostData();
    // Compared on a 401: a refusal of a token replaced since is no reason to refresh again.
    m_sentToken = TokenMgr::Instance().access_token;
    auto self = this->shared_from_this();
    net::HttpClient::instance().send(std::move(request), [self](const net::HttpResponse& r) { self->OnResponse(r); });
  }

  void OnResponse(const net::HttpResponse& r) {
    if (!r.received) {
      ConnectTimeout(0, "response is null");
    } else if (r.status == 200) {
      ConnectSuccessed(r.body);
    } else if (r.status == 408) {
      ConnectTimeout(408, r.statusText);
    } else if (r.status == 401 && AutoRefreshToken()) {
      auto self = this->shared_from_this();
      TokenMgr::Instance().UnauthorizedToken(r.statusText, m_sentToken, [self] { self->Connect(); });
    } else {
      ConnectFailed(r.status, r.statusText);
    }
  }

  void ConnectSuccessed(const std::string& body) {
    std::optional<T> reply;
    try {
      reply = JsonRecordReader::FromText<T>(body);
    } catch (const std::exception& e) {
      ConnectFailed(1, e.what());
      return;
    }
    // Raised outside the reading: a handler's error is not a failed reply.
    OnConnectSuccessed.invoke(*reply);
  }

  void ConnectTimeout(int code, const std::string& text) {
    if (ReconnectType() != 0 && ChechReconnectValid())
      Reconnect();
    else
      ConnectFailed(code, text);
  }

  bool ChechReconnectValid() const { return reconnectCount < MaxReconnectCount(); }

  void Reconnect() {
    Timer::Cancel(mReconnectTimer);
    // Held while it waits; the timer refers to it weakly, so a timer that
    // never fires (the run ends) leaves no cycle behind.
    core::KeepAlive::release(m_waiting);
    m_waiting = core::KeepAlive::hold(this->shared_from_this());
    std::weak_ptr<ServerApiRequest> weak = this->shared_from_this();
    mReconnectTimer = Timer::Register(static_cast<float>(reconnectDeltaTime), [weak] {
      if (auto self = weak.lock()) self->OnReconnect();
    });
  }

  void OnReconnect() {
    auto self = this->shared_from_this();
    core::KeepAlive::release(m_waiting);
    m_waiting = 0;
    Timer::Cancel(mReconnectTimer);
    mReconnectTimer.reset();
    ++reconnectCount;
    Connect();
  }

  core::KeepAlive::Id m_waiting = 0;
  std::string m_sentToken;   // the access token of the latest attempt

  void ConnectFailed(int code, const std::string& text) {
    if (!OnConnectFailed.empty()) OnConnectFailed.invoke(code, text);
    ClearAllEvents();
  }
};

}  // namespace Vesk::API
