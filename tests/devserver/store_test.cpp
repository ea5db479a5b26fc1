// The development backend's content store: files below the store folder
// are served whole, and no path leads outside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ContentStore.h"
#include "DevServerFixture.h"
#include "platform/net/HttpClient.h"

namespace {

using namespace devtest;

// Requests go through the real HTTP client, so the paths are tested as they arrive at the server,
// percent-encoding included.
class DevServerStoreTest : public DevServerTest {
 protected:
  // Runs the engine until the reply has been copied out; the status is left to the caller, since
  // many cases expect a refusal.
  net::HttpResponse get(const std::string& path) {
    net::HttpRequest request;
    request.url = server->baseUrl() + path;
    net::HttpResponse out;
    bool done = false;
    net::HttpClient::instance().send(request, [&](const net::HttpResponse& r) {
      out = r;
      done = true;
    });
    EXPECT_TRUE(eng().runUntil([&] { return done; }));
    return out;
  }
};

TEST_F(DevServerStoreTest, FilesAreServedAndNothingOutsideTheStore) {
  // Larger than one read of the server, with every byte value.
  std::string package;
  // 7 and 256 share no factor, so each run of 256 bytes holds every value once; 200000 bytes make
  // 781 such runs and 64 bytes more.
  for (int i = 0; i < 200000; ++i) package.push_back(static_cast<char>((i * 7) % 256));
  data.write("store/android2018/map104001/map10.ab", package);
  data.write("store/assetfilelist", "[]");
  data.write("gifts/pencil.png", "png");
  // The word "outside" marks this file: the loop below looks for it in every reply body.
  data.write("secret.txt", "outside");
  // Both links lie inside the store but lead out of it, and their request paths hold no dot
  // segments, so only resolving the links can tell.
  std::filesystem::create_directory_symlink(data / "", data / "store/up");
  std::filesystem::create_symlink(data / "secret.txt", data / "store/link.txt");
  startServer();

  auto served = get("/store/android2018/map104001/map10.ab");
  EXPECT_EQ(served.status, 200);
  EXPECT_EQ(served.body, package);
  EXPECT_EQ(served.header("Content-Length"), std::to_string(package.size()));
  EXPECT_EQ(get("/store/assetfilelist").body, "[]");
  EXPECT_EQ(get("/gifts/pencil.png").header("Content-Type"), "image/png");

  // 403 is for a path that is refused, 404 for one that stays inside but names no file, such as
  // the folder android2018.
  struct Case {
    const char* path;
    int status;
  } cases[] = {
      {"/store/%2e%2e/secret.txt", 403},       {"/store/..%2fsecret.txt", 403},
      {"/store/android2018/%2e%2e/%2e%2e/secret.txt", 403},
      {"/store/x%5c..%5c..%5csecret.txt", 403}, {"/store//etc/passwd", 403},
      {"/store/a%00.png", 403},                {"/store/up/secret.txt", 403},
      {"/store/link.txt", 403},                {"/store/%2e/assetfilelist", 403},
      {"/gifts/%2e%2e/secret.txt", 403},       {"/store/missing.png", 404},
      {"/store/android2018", 404},             {"/store/", 403},
      {"/store/x%0a%5bdevserver%5d%20forged", 404},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto reply = get(c.path);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.body.find("outside"), std::string::npos);
  }
  // The last case carries an encoded line break, which must not reach the log as a real one.
  for (const std::string& line : serverLines()) EXPECT_EQ(line.find('\n'), std::string::npos) << "a forged log line";
  // The check alone, for a folder whose name another folder's starts with.
  data.write("store-other/x.txt", "x");
  // The path resolves to data/store-other/x.txt, which begins with the text of data/store, so
  // comparing plain string prefixes would wrongly accept it.
  EXPECT_FALSE(devserver::fileInside(data / "store", "../store-other/x.txt"));
  EXPECT_TRUE(devserver::fileInside(data / "store", "assetfilelist"));
}

}  // namespace
