#pragma once
// IseData: the stored form of one scored attempt. The heads-up display
// keeps a list of them per card and stores it as a JSON array; the keys
// are the field names, in this order.

#include <cstdint>
#include <string>
#include <tuple>

#include "framework/utils/JsonField.h"

struct IseData {
  bool Result = false;          // the attempt passed
  std::int32_t Score = 0;       // the result's score with the fraction cut off
  std::string RefTxt;           // the marked-up text shown for the attempt
  std::string Url;              // the learner's recording
  std::string SourceUrl;        // the reference audio, "" when there is none

  static auto jsonFields() {
    return std::tuple{JsonField{"Result", &IseData::Result}, JsonField{"Score", &IseData::Score},
                      JsonField{"RefTxt", &IseData::RefTxt}, JsonField{"Url", &IseData::Url},
                      JsonField{"SourceUrl", &IseData::SourceUrl}};
  }
};
