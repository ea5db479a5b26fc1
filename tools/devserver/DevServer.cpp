#include "DevServer.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "ContentStore.h"
#include "ToneMp3.h"

namespace devserver {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxBody = 32 * 1024 * 1024;   // a minute of speech as Base64 is below 3 MB

std::int64_t systemNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::optional<std::string> readWhole(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

/// The decoded path as it may be logged: control characters (a forged line break) become "?".
std::string printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return text;
}

/// The request as the routes see it; none when its query cannot be decoded.
std::optional<Call> callOf(const httplib::Request& request, const std::string& body) {
  Call call;
  call.method = request.method;
  call.path = request.path;
  const std::size_t queryAt = request.target.find('?');
  if (queryAt != std::string::npos) {
    auto query = decodeForm(std::string_view(request.target).substr(queryAt + 1));
    if (!query) return std::nullopt;
    call.query = std::move(*query);
  }
  // cpp-httplib adds the connection's addresses as headers; they were not sent.
  for (const auto& [name, value] : request.headers)
    if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT")
      call.headers.emplace_back(name, value);
  call.body = body;
  return call;
}

void send(const Reply& reply, httplib::Response& response) {
  response.status = reply.status;
  for (const auto& [name, value] : reply.headers) response.set_header(name, value);
  if (reply.file.empty()) {
    response.set_content(reply.body, reply.contentType.c_str());
    return;
  }
  auto in = std::make_shared<std::ifstream>(reply.file, std::ios::binary);
  response.set_content_provider(
      static_cast<std::size_t>(reply.fileSize), reply.contentType.c_str(),
      [in](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        char buffer[64 * 1024];
        in->clear();
        in->seekg(static_cast<std::streamoff>(offset));
        in->read(buffer, static_cast<std::streamsize>(std::min(length, sizeof buffer)));
        const std::streamsize got = in->gcount();
        // A file cut short while it is sent ends the connection rather than sending filler.
        return got > 0 && sink.write(buffer, static_cast<std::size_t>(got));
      });
}

}  // namespace

void Backend::changed() {
  if (statePath.empty()) return;
  std::string error;
  if (!state.save(statePath, error)) log("[devserver] state not saved: " + error);
}

struct DevServer::Impl {
  Options options;
  Clock clock;
  LogSink log;
  std::unique_ptr<Backend> backend;
  Router router;
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;

  void handle(const httplib::Request& request, const std::string& body, httplib::Response& response) {
    Reply reply;
    if (auto call = callOf(request, body))
      reply = router.dispatch(*call);
    else
      reply = wire::badRequest("the query cannot be decoded");
    send(reply, response);
    log("[devserver] " + request.method + " " + printable(request.path) + " " + std::to_string(reply.status));
  }
};

DevServer::DevServer(Options options, Clock clock, LogSink log) : m_impl(std::make_unique<Impl>()) {
  m_impl->options = std::move(options);
  m_impl->clock = clock ? std::move(clock) : Clock(systemNow);
  // One write per line, so that lines of requests served at the same time do not interleave.
  m_impl->log = log ? std::move(log) : LogSink([](const std::string& line) { std::cerr << (line + "\n") << std::flush; });
}

DevServer::~DevServer() { stop(); }

bool DevServer::markOrderPaid(int orderId) {
  if (!m_impl->backend) return false;
  std::lock_guard lock(m_impl->backend->mutex);
  return devserver::markOrderPaid(*m_impl->backend, orderId);
}

bool DevServer::start(std::string& error) {
  Impl& impl = *m_impl;
  const Options& o = impl.options;
  if (impl.server) {
    error = "already started";
    return false;
  }
  if (o.saveState && o.dataFolder.empty()) {
    error = "saving the state needs a data folder";
    return false;
  }
  auto scripted = Scripted::load(o.dataFolder, error);
  if (!scripted) return false;
  const std::string statePath = o.saveState ? (fs::path(o.dataFolder) / "state.json").string() : "";
  auto state = statePath.empty() ? std::optional<State>(State{}) : State::load(statePath, error);
  if (!state) return false;
  std::string mp3;
  if (!o.ttsMp3File.empty()) {
    auto bytes = readWhole(o.ttsMp3File);
    if (!bytes || bytes->empty()) {
      error = "cannot read the MP3 file " + o.ttsMp3File;
      return false;
    }
    mp3 = std::move(*bytes);
  } else {
    mp3 = toneMp3();
    if (mp3.empty()) {
      error = "cannot encode the synthesis tone";
      return false;
    }
  }

  impl.backend = std::make_unique<Backend>(o, impl.clock, impl.log, std::move(*scripted), std::move(*state));
  impl.backend->statePath = statePath;
  impl.backend->synthesisMp3 = std::move(mp3);
  impl.router = Router();
  addAccountRoutes(impl.router, *impl.backend);
  addCourseRoutes(impl.router, *impl.backend);
  addGiftRoutes(impl.router, *impl.backend);
  addInfoRoutes(impl.router, *impl.backend);
  addSpeechRoutes(impl.router, *impl.backend);
  addFileRoutes(impl.router, "/store/", o.resolvedStoreFolder());
  addFileRoutes(impl.router, "/gifts/", o.resolvedGiftFolder());

  std::unique_ptr<httplib::Server> server;
  if (o.https()) {
    auto tls = std::make_unique<httplib::SSLServer>(o.certFile.c_str(), o.keyFile.c_str());
    if (!tls->is_valid()) {
      error = "cannot use the certificate " + o.certFile + " with its key";
      return false;
    }
    server = std::move(tls);
  } else {
    server = std::make_unique<httplib::Server>();
  }
  server->set_payload_max_length(kMaxBody);
  auto handler = [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.handle(request, request.body, response);
  };
  // Bodies are read here, not by cpp-httplib: it refuses a form body over
  // 8 KB (a quarter second of speech as Base64), and the routes decode forms
  // themselves. The payload limit above still bounds what is read.
  auto withBody = [&impl](const httplib::Request& request, httplib::Response& response,
                          const httplib::ContentReader& reader) {
    std::string body;
    reader([&body](const char* data, std::size_t length) {
      body.append(data, length);
      return true;
    });
    impl.handle(request, body, response);
  };
  // A request with neither a length nor chunks has no body, but cpp-httplib
  // would wait for a POST's or PUT's body until the connection closes: such
  // requests are answered before that.
  server->set_pre_routing_handler([&impl](const httplib::Request& request, httplib::Response& response) {
    if (request.has_header("Content-Length") || request.has_header("Transfer-Encoding"))
      return httplib::Server::HandlerResponse::Unhandled;
    impl.handle(request, request.body, response);
    return httplib::Server::HandlerResponse::Handled;
  });
  const std::string anyPath = R"([\s\S]*)";
  server->Get(anyPath, handler).Post(anyPath, withBody).Put(anyPath, withBody).Delete(anyPath, handler);

  int port = o.port;
  if (port == 0) {
    port = server->bind_to_any_port(o.address);
  } else if (!server->bind_to_port(o.address, port)) {
    port = -1;
  }
  if (port <= 0) {
    error = "cannot listen on " + o.address + ":" + std::to_string(o.port);
    return false;
  }
  impl.port = port;
  impl.server = std::move(server);
  auto ended = std::make_shared<std::atomic<bool>>(false);
  impl.thread = std::thread([&impl, ended] {
    impl.server->listen_after_bind();
    *ended = true;
  });
  // stop() does nothing before the accept loop runs.
  while (!impl.server->is_running() && !*ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (*ended) {
    stop();
    error = "the server stopped at once";
    return false;
  }
  return true;
}

void DevServer::stop() {
  Impl& impl = *m_impl;
  if (!impl.server) return;
  impl.server->stop();
  if (impl.thread.joinable()) impl.thread.join();
  impl.server.reset();
}

int DevServer::port() const { return m_impl->port; }

std::string DevServer::baseUrl() const {
  std::string host = m_impl->options.address;
  if (host == "0.0.0.0") host = "127.0.0.1";
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return (m_impl->options.https() ? "https://" : "http://") + host + ":" + std::to_string(m_impl->port);
}

}  // namespace devserver
