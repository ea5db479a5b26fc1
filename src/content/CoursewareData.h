#pragma once
// One courseware: its titles and its document. The document's path ends
// with ".txt"; the courseware missions drop that ending before loading it
// as gzipped text.

#include <string>
#include <tuple>

#include "framework/utils/JsonField.h"

struct CoursewareData {
  std::string en;    // English title
  std::string ch;    // Chinese title
  std::string url;   // path of the courseware document

  static auto jsonFields() {
    return std::tuple{JsonField{"en", &CoursewareData::en}, JsonField{"ch", &CoursewareData::ch},
                      JsonField{"url", &CoursewareData::url}};
  }
};
