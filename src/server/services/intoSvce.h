#pragma once
// The test server's check-in request: the form carries the build's
// identifier (12 digits and capital letters), a setting of the test
// build with an empty default:
//
//   GAME_TEST_BUILD_ID   test_build_id   ""

#include "server/services/httpRs.h"

class intoSvce : public httpRs {
 public:
  intoSvce();                                      // adds "build_id" to the form
};
