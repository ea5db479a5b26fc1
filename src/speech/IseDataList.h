#pragma once
// Reading a stored list of attempts (a JSON array of IseData objects with
// Result, Score, RefTxt, Url and SourceUrl), as the replay windows keep
// them in the settings store. A damaged value never throws: text that is
// not a JSON array reads as an empty list, an entry of the wrong shape is
// skipped, and each is logged under the reader's tag.

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "speech/IseData.h"

/// The attempts of `text` (stored under `key`), at most `maxCount`; `tag` names the reader in the log ("[tag] ...").
std::vector<IseData> ParseIseDataList(const std::string& text, const std::string& tag, const std::string& key,
                                      std::size_t maxCount = std::numeric_limits<std::size_t>::max());
