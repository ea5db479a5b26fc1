#pragma once
// The kind of answer a recording is scored as: one word or a sentence.
// The values are the ones the stored records and the host use.

#include <cstdint>

enum class ISEType : std::int32_t {
  word = 0,
  sentence = 1,
};
