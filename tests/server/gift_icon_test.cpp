// The gift-picture address: the root and the name both come from outside,
// so only an https root (or http to a loopback host) and a plain file name
// make an address; a refusal is logged once.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "server/api/AppConfig.h"
#include "server/api/GiftIcon.h"
#include "support/EngineTest.h"

namespace {

class GiftIconTest : public EngineTest {};

TEST_F(GiftIconTest, OnlySafeRootsAndPlainNamesMakeAnAddress) {
  struct Case {
    const char* root;
    const char* name;
    const char* expected;   // "" = refused
  };
  const Case cases[] = {
      {"https://cdn.example.com/gifts/", "pen.png", "https://cdn.example.com/gifts/pen.png"},
      {"HTTPS://cdn.example.com/gifts", "a_b-c.9.jpg", "HTTPS://cdn.example.com/gifts/a_b-c.9.jpg"},
      {"http://127.0.0.1:8080/gifts/", "pen.png", "http://127.0.0.1:8080/gifts/pen.png"},
      {"http://localhost/gifts/", "pen.png", "http://localhost/gifts/pen.png"},
      {"http://[::1]:9/g/", "pen.png", "http://[::1]:9/g/pen.png"},
      {"http://cdn.example.com/gifts/", "pen.png", ""},         // another host without TLS
      {"http://127.evil.example/gifts/", "pen.png", ""},        // a name that only looks like loopback
      {"http://user@127.0.0.1/gifts/", "pen.png", ""},
      {"ftp://cdn.example.com/gifts/", "pen.png", ""},
      {"https://cdn.example.com/gifts/", "../secret.png", ""},
      {"https://cdn.example.com/gifts/", "a/b.png", ""},
      {"https://cdn.example.com/gifts/", "..", ""},
      {"https://cdn.example.com/gifts/", ".", ""},
      {"https://cdn.example.com/gifts/", "my pen.png", ""},
      {"https://cdn.example.com/gifts/", "pen.png?x=1", ""},
      {"https://cdn.example.com/gifts/", "", ""},
  };
  for (const Case& c : cases) {
    AppConfig::Configure("", c.root, "");
    EXPECT_EQ(GiftIconUrl(c.name), c.expected) << c.root << " + " << c.name;
  }
}

TEST_F(GiftIconTest, ARefusalIsLoggedOnce) {
  AppConfig::Configure("", "http://cdn.example.com/gifts/", "");
  EXPECT_EQ(GiftIconUrl("pen.png"), "");
  EXPECT_EQ(GiftIconUrl("cup.png"), "");
  AppConfig::Configure("", "https://cdn.example.com/gifts/", "");
  EXPECT_EQ(GiftIconUrl("a b"), "");
  EXPECT_EQ(GiftIconUrl("a b"), "");
  int refusals = 0;
  for (const std::string& line : log.texts(core::LogLevel::Error))
    if (line.find("gift picture refused") != std::string::npos) ++refusals;
  EXPECT_EQ(refusals, 2);
}

}  // namespace
