// The backend's reading of request bodies: only text that is wholly one JSON
// object is a body. nlohmann's parser alone stops at a NUL byte as at the end
// of the input and would take the object before it for the whole body.

#include <gtest/gtest.h>

#include <string>

#include "Wire.h"

using devserver::wire::Body;
using namespace std::string_literals;

TEST(DevServerBody, OnlyTextThatIsWhollyOneObjectIsABody) {
  struct Case {
    const char* what;
    std::string text;
    bool body;
  } cases[] = {
      {"NUL after a whole object", "{\"phone\":\"1\"}\0<html>"s, false},
      {"NUL inside a key", "{\"ph\0one\":\"1\"}"s, false},
      {"a trailing NUL", "{}\0"s, false},
      {"a number beyond a double", R"({"phone":"1","n":1e999})", false},
      {"a whole object", R"({"phone":"1"})", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto body = Body::parse(c.text);
    ASSERT_EQ(body.has_value(), c.body);
    if (body) {
      EXPECT_EQ(body->text("phone"), "1");
    }
  }
}
