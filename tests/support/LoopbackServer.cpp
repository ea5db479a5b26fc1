#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <stdexcept>

#include "support/TempFolder.h"

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("LoopbackServer: " + what); }

KeyPtr makeKey() {
  KeyPtr key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  if (!key) fail("no P-256 key");
  return key;
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  const bool added = extension && X509_add_ext(cert, extension, -1) == 1;
  X509_EXTENSION_free(extension);
  if (!added) fail(std::string("no extension ") + value);
}

/// A certificate for `key` named `commonName`, valid from an hour ago for a
/// day; self-signed when `issuer` is null, else signed by issuer/issuerKey.
CertPtr makeCertificate(const std::string& commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey) {
  CertPtr cert(X509_new(), X509_free);
  uint64_t serial = 0;
  if (!cert || RAND_bytes(reinterpret_cast<unsigned char*>(&serial), sizeof serial) != 1) fail("no certificate");
  // A positive serial of at most 63 bits: random, so two test CAs never collide.
  ASN1_INTEGER_set_uint64(X509_get_serialNumber(cert.get()), (serial >> 1) | 1);
  X509_set_version(cert.get(), 2);  // X.509 v3, which carries extensions
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                             -1, -1, 0);
  const bool isCa = issuer == nullptr;
  X509_set_issuer_name(cert.get(), isCa ? name : X509_get_subject_name(issuer));
  X509* signer = isCa ? cert.get() : issuer;
  addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  if (isCa) {
    addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
    addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    // Clients check the name in the URL against these, never the common name.
    addExtension(cert.get(), signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
  }
  if (X509_sign(cert.get(), isCa ? key : issuerKey, EVP_sha256()) <= 0) fail("signing failed");
  return cert;
}

std::string pem(X509* cert) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1) fail("no PEM");
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

/// The server's end of the connection from `remotePort`: the socket whose
/// local port is the server's and whose peer is that port on 127.0.0.1.
/// cpp-httplib does not hand its socket to handlers, so it is found by address.
int findConnection(int serverPort, int remotePort) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    const std::string name = entry.path().filename().string();
    int fd = -1;
    if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc()) continue;
    sockaddr_in local{}, peer{};
    socklen_t localSize = sizeof local, peerSize = sizeof peer;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 || local.sin_family != AF_INET) continue;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
    if (ntohs(local.sin_port) == serverPort && ntohs(peer.sin_port) == remotePort &&
        peer.sin_addr.s_addr == htonl(INADDR_LOOPBACK))
      return fd;
  }
  return -1;
}

bool sameName(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

std::optional<std::string> LoopbackServer::Request::header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (sameName(key, name)) return value;
  return std::nullopt;
}

LoopbackServer::Reply LoopbackServer::Reply::dropped(std::chrono::milliseconds delay) {
  Reply reply(0, "", {}, delay);
  reply.dropConnection = true;
  return reply;
}

LoopbackServer::Reply LoopbackServer::Reply::endless() {
  Reply reply(200);
  reply.endlessBody = true;
  return reply;
}

LoopbackServer::LoopbackServer() : LoopbackServer(false) {}

LoopbackServer::LoopbackServer(bool tls) : m_tls(tls) {
  if (!tls) {
    m_server = std::make_unique<httplib::Server>();
  } else {
    m_folder = std::make_unique<TempFolder>();
    if (m_folder->path().empty()) fail("no temporary folder");
    KeyPtr caKey = makeKey(), serverKey = makeKey(), otherKey = makeKey();
    CertPtr ca = makeCertificate("Loopback Test CA", caKey.get(), nullptr, nullptr);
    CertPtr server = makeCertificate("localhost", serverKey.get(), ca.get(), caKey.get());
    CertPtr other = makeCertificate("Unrelated Test CA", otherKey.get(), nullptr, nullptr);
    m_caFile = m_folder->write("ca.pem", pem(ca.get()));
    m_otherCaFile = m_folder->write("other-ca.pem", pem(other.get()));
    // The TLS context takes its own references to the certificate and key.
    auto tlsServer = std::make_unique<httplib::SSLServer>(server.get(), serverKey.get());
    if (!tlsServer->is_valid()) fail("no TLS context");
    m_server = std::move(tlsServer);
  }
  start();
}

std::unique_ptr<LoopbackServer> LoopbackServer::https() { return std::unique_ptr<LoopbackServer>(new LoopbackServer(true)); }

void LoopbackServer::start() {
  // An idle kept-alive connection holds up stop() for this long.
  m_server->set_keep_alive_timeout(1);
  const httplib::Server::Handler handler = [this](const httplib::Request& request, httplib::Response& response) {
    serve(request, response);
  };
  // A request with neither a length nor chunks has no body, but cpp-httplib
  // would read a POST's body until the connection closes: such requests are
  // answered before that. The rest reach the handlers with their body read.
  m_server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    if (request.has_header("Content-Length") || request.has_header("Transfer-Encoding"))
      return httplib::Server::HandlerResponse::Unhandled;
    serve(request, response);
    return httplib::Server::HandlerResponse::Handled;
  });
  const std::string anyPath = R"([\s\S]*)";
  m_server->Get(anyPath, handler)
      .Post(anyPath, handler)
      .Put(anyPath, handler)
      .Patch(anyPath, handler)
      .Delete(anyPath, handler)
      .Options(anyPath, handler);
  m_port = m_server->bind_to_any_port("127.0.0.1");
  if (m_port <= 0) fail("cannot listen on 127.0.0.1");
  m_thread = std::thread([this] { m_server->listen_after_bind(); });
  // stop() does nothing before the accept loop runs, so the destructor
  // could not end a server that had not got that far.
  while (!m_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard lock(m_mutex);
    m_stopped = true;
  }
  m_stopping.notify_all();
  m_server->stop();
  m_thread.join();
}

std::string LoopbackServer::baseUrl() const {
  return (m_tls ? "https://localhost:" : "http://127.0.0.1:") + std::to_string(m_port);
}

void LoopbackServer::reply(const std::string& method, const std::string& path, int status, std::string body,
                           Headers headers, std::chrono::milliseconds delay) {
  replySequence(method, path, {Reply(status, std::move(body), std::move(headers), delay)});
}

void LoopbackServer::replySequence(const std::string& method, const std::string& path, std::vector<Reply> replies) {
  std::lock_guard lock(m_mutex);
  if (replies.empty())
    m_scripts.erase({method, path});
  else
    m_scripts[{method, path}] = Script{std::move(replies), 0};
}

void LoopbackServer::dropConnection(const std::string& method, const std::string& path,
                                    std::chrono::milliseconds delay) {
  replySequence(method, path, {Reply::dropped(delay)});
}

std::vector<LoopbackServer::Request> LoopbackServer::requests() const {
  std::lock_guard lock(m_mutex);
  return m_requests;
}

std::size_t LoopbackServer::requestCount(const std::string& path) const {
  std::lock_guard lock(m_mutex);
  return static_cast<std::size_t>(
      std::count_if(m_requests.begin(), m_requests.end(), [&](const Request& r) { return r.path == path; }));
}

bool LoopbackServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(m_mutex);
  return m_arrived.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
}

LoopbackServer::Reply LoopbackServer::nextReply(const std::string& method, const std::string& path) {
  auto found = m_scripts.find({method, path});
  if (found == m_scripts.end()) return Reply(404);
  Script& script = found->second;
  const std::size_t index = std::min(script.calls++, script.replies.size() - 1);
  return script.replies[index];
}

void LoopbackServer::serve(const httplib::Request& request, httplib::Response& response) {
  Request record;
  record.method = request.method;
  const std::size_t queryAt = request.target.find('?');
  record.path = request.target.substr(0, queryAt);
  if (queryAt != std::string::npos) record.query = request.target.substr(queryAt + 1);
  // cpp-httplib adds the connection's addresses as headers after the ones
  // received; equal names keep their order, so the last of each is its own.
  std::vector<std::string> added = {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"};
  for (auto it = request.headers.rbegin(); it != request.headers.rend(); ++it) {
    auto own = std::find(added.begin(), added.end(), it->first);
    if (own != added.end()) {
      added.erase(own);
      continue;
    }
    record.headers.emplace_back(it->first, it->second);
  }
  std::reverse(record.headers.begin(), record.headers.end());
  record.body = request.body;
  record.hasContentLength = record.header("Content-Length").has_value();

  Reply reply;
  {
    std::unique_lock lock(m_mutex);
    reply = nextReply(record.method, record.path);
    m_requests.push_back(std::move(record));
    m_arrived.notify_all();
    if (reply.delay.count() > 0) m_stopping.wait_for(lock, reply.delay, [this] { return m_stopped; });
    // A server going away mid-delay never gets to answer.
    if (m_stopped) reply.dropConnection = true;
  }

  if (reply.dropConnection) {
    // Shut down, not closed: cpp-httplib still owns and closes the descriptor.
    const int fd = findConnection(m_port, request.remote_port);
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    return;
  }
  response.status = reply.status;
  if (reply.endlessBody) {
    response.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
      static const std::string chunk(64 * 1024, 'x');
      {
        std::lock_guard lock(m_mutex);
        if (m_stopped) return false;
      }
      return sink.write(chunk.data(), chunk.size());
    });
    return;
  }
  bool hasContentType = false;
  for (const auto& [name, value] : reply.headers) {
    response.set_header(name, value);
    hasContentType = hasContentType || sameName(name, "Content-Type");
  }
  // The server speaks JSON: a body without a type is sent as JSON.
  if (!reply.body.empty() && !hasContentType) response.set_header("Content-Type", "application/json");
  response.body = std::move(reply.body);
}
