#pragma once
// The names of content enumerations as the content check screen shows
// them: the enumerator's own name ("Word", "Phrase", "adj").

#include <string>

#include "content/MapNodeType.h"
#include "content/PartOfSpeechType.h"

std::string MapNodeTypeName(MapNodeType type);
std::string PartOfSpeechName(PartOfSpeechType pos);
