#pragma once
// HTTP method names of the server and speech-evaluation requests.

class MethodDefine {
 public:
  static constexpr const char* GET = "GET";
  static constexpr const char* PUT = "PUT";
  static constexpr const char* POST = "POST";
  static constexpr const char* DELETE = "DELETE";
};
