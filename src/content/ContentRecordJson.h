#pragma once
// JSON form of the content records that the plain record reader and
// writer (JsonRecordReader, JsonDataExtension) cannot handle alone: a
// card's position, a card's content, which may be any of several kinds,
// and the cards of a magic-card set. Everything else of these records goes
// through their jsonFields().
//
// A map node is an object with the keys of MapNode::jsonFields() plus
//   "pos":     {"x": float, "y": float}            missing: (0, 0)
//   "content": null or an object with a kind tag   missing or null: none
// A content object holds the key "kind" with the kind's name, beside the
// kind's own fields:
//   "MapNodeContentWord"        "MapNodeContentPhrase"
//   "MapNodeContentCourseware"  "MapNodeContentTranslation"
//   "MapNodeContentAbility"     "MapNodeContentStore"
//   "MapNodeContentTurntable"
// A map profile is an object with the keys of MapProfile::jsonFields() plus
// "nodes", an array of map nodes.
//
// A magic-card set is {"cards": [...]}; each card's "type" (MCType's value,
// 1 to 5) picks its kind.
//
// Reading follows JsonRecordReader: missing keys and nulls keep defaults,
// keys a record lacks are skipped, a value of the wrong shape throws
// ValueFormatError. So do a content object without a kind tag, a kind tag
// that names no kind, and a magic card whose type is missing or unknown.
// Writing a content whose class is not one of the kinds above throws
// ValueFormatError as well, rather than losing it silently.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/MCProfile.h"
#include "content/MapProfile.h"

class ContentRecordJson {
 public:
  static constexpr const char* kindKey = "kind";

  /// The kind tag of a content; throws ValueFormatError for a class that is no stored kind.
  static const char* KindOf(const MapNodeContentBase& content);

  static std::unique_ptr<MapNodeContentBase> ReadContent(const nlohmann::json& value);   // null: none
  static nlohmann::ordered_json WriteContent(const MapNodeContentBase* content);        // none: null

  static void ReadMapNode(const nlohmann::json& value, MapNode& node);
  static nlohmann::ordered_json WriteMapNode(const MapNode& node);

  static MapProfile ReadMapProfile(const nlohmann::json& value);
  static nlohmann::ordered_json WriteMapProfile(const MapProfile& profile);
  static MapProfile MapProfileFromText(std::string_view text);          // throws ValueFormatError
  static std::string MapProfileToText(const MapProfile& profile);       // compact JSON

  static std::unique_ptr<MCBaseVo> ReadCard(const nlohmann::json& value);
  static nlohmann::ordered_json WriteCard(const MCBaseVo& card);
  static MCProfile ReadMCProfile(const nlohmann::json& value);
  static nlohmann::ordered_json WriteMCProfile(const MCProfile& profile);
  static MCProfile MCProfileFromText(std::string_view text);            // throws ValueFormatError
  static std::string MCProfileToText(const MCProfile& profile);         // compact JSON
};
