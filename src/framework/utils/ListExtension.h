#pragma once
// ListExtension: random picks of lists and their texts. The picks follow
// the rules of ArrayExtension (an empty list gives none).

#include <optional>
#include <string>
#include <vector>

#include "framework/utils/ArrayExtension.h"
#include "framework/utils/NumberText.h"
#include "platform/core/Format.h"

class ListExtension {
 public:
  template <class T>
  static std::optional<T> Random(const std::vector<T>& source) { return ArrayExtension::Random(source); }   // none when empty

  template <class T>
  static std::vector<T> OrderRandom(const std::vector<T>& source) { return ArrayExtension::OrderRandom(source); }   // a new shuffled list

  // Each element's text form, in order: texts as they are, booleans
  // "True" / "False", floats and doubles in their general form (NumberText).
  template <class T>
  static std::vector<std::string> ToStringArray(const std::vector<T>& sourceList) {
    std::vector<std::string> out;
    out.reserve(sourceList.size());
    for (const auto& element : sourceList) {
      if constexpr (std::is_same_v<T, float>) out.push_back(NumberText::formatFloat(element, ""));
      else if constexpr (std::is_same_v<T, double>) out.push_back(NumberText::formatDouble(element, ""));
      else out.push_back(core::toText(element));
    }
    return out;
  }
};
