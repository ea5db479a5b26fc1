/*
 * Converts map profiles and magic-card sets between JSON text and objects whose concrete class is
 * known only at run time. Reading parses the text, picks the class from a stored tag or type
 * number, and lets JsonRecordReader fill its fields; writing picks the class from the object
 * itself and gets the fields from JsonDataExtension. Map contents go through one table that serves
 * both directions, while cards use a switch for reading and a chain of casts for writing. Data of
 * the wrong shape or of an unknown kind raises ValueFormatError.
 */
#include "content/ContentRecordJson.h"

#include <array>
#include <typeindex>
#include <typeinfo>

#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/JsonRecordReader.h"

namespace {

// A card position as stored: two named floats, read and written like any record.
struct StoredVector2 {
  float x = 0.0f;
  float y = 0.0f;
  static auto jsonFields() { return std::tuple{JsonField{"x", &StoredVector2::x}, JsonField{"y", &StoredVector2::y}}; }
};

// Creates the concrete class first, so that the record reader sees that class's own fields, and
// then hands ownership over as the base type.
template <class Kind>
std::unique_ptr<MapNodeContentBase> readKind(const nlohmann::json& value) {
  auto content = std::make_unique<Kind>();
  JsonRecordReader::Read(value, *content, "content");
  return content;
}

// The static_cast checks nothing: content must really be a Kind. WriteContent ensures this by
// taking the function from the row that kindOf matched.
template <class Kind>
nlohmann::ordered_json writeKind(const MapNodeContentBase& content) {
  return JsonDataExtension::ToJsonValue(static_cast<const Kind&>(content));
}

// One row ties a class to its stored name and its two converters. Reading searches by tag, writing
// by type, so both must stay unique in the table.
struct ContentKind {
  const char* tag;
  std::type_index type;
  std::unique_ptr<MapNodeContentBase> (*read)(const nlohmann::json&);
  nlohmann::ordered_json (*write)(const MapNodeContentBase&);
};

template <class Kind>
ContentKind kind(const char* tag) {
  return ContentKind{tag, typeid(Kind), &readKind<Kind>, &writeKind<Kind>};
}

// A new content class needs a row here and a larger array size; a mismatch does not compile,
// because std::type_index has no default constructor. Changing a tag makes data stored under the
// old one unreadable.
const std::array<ContentKind, 7>& contentKinds() {
  static const std::array<ContentKind, 7> kinds{
      kind<MapNodeContentWord>("MapNodeContentWord"),
      kind<MapNodeContentPhrase>("MapNodeContentPhrase"),
      kind<MapNodeContentCourseware>("MapNodeContentCourseware"),
      kind<MapNodeContentTranslation>("MapNodeContentTranslation"),
      kind<MapNodeContentAbility>("MapNodeContentAbility"),
      kind<MapNodeContentStore>("MapNodeContentStore"),
      kind<MapNodeContentTurntable>("MapNodeContentTurntable"),
  };
  return kinds;
}

// Exact class match: a class derived from a kind would lose its own fields
// if written as that kind.
const ContentKind& kindOf(const MapNodeContentBase& content) {
  // typeid gives the object's dynamic class only if MapNodeContentBase has a virtual function;
  // otherwise it would name the base, and no row would match.
  const std::type_index type(typeid(content));
  for (const auto& k : contentKinds())
    if (k.type == type) return k;
  throw ValueFormatError(std::string("a content of class ") + typeid(content).name() + " has no stored kind");
}

template <class Card>
std::unique_ptr<MCBaseVo> readCardKind(const nlohmann::json& value) {
  auto card = std::make_unique<Card>();
  JsonRecordReader::Read(value, *card, "cards");
  return card;
}

// Rebuilds an object with extra keys placed right after the given keys, so
// the written order follows the record's declaration order.
nlohmann::ordered_json withInserted(const nlohmann::ordered_json& plain, const char* afterKey, const char* key,
                                    nlohmann::ordered_json value, const char* afterKey2 = nullptr,
                                    const char* key2 = nullptr, nlohmann::ordered_json value2 = nullptr) {
  // ordered_json appends new keys at the end, hence the rebuild. Each anchor key must occur in
  // plain, since its insertion is made only when the loop meets it, and plain must not hold an
  // inserted key itself, or one copied later would overwrite the new value.
  auto object = nlohmann::ordered_json::object();
  for (const auto& [k, v] : plain.items()) {
    object[k] = v;
    if (k == afterKey) object[key] = value;
    if (afterKey2 && k == afterKey2) object[key2] = value2;
  }
  return object;
}

nlohmann::json parse(std::string_view text) {
  // The last argument turns the library's exceptions off. Bad text then yields a discarded value,
  // which becomes the same error type as the other format failures.
  nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) throw ValueFormatError("the data is not JSON");
  return value;
}

}  // namespace

const char* ContentRecordJson::KindOf(const MapNodeContentBase& content) { return kindOf(content).tag; }

// A JSON null means a node without content and gives a null pointer, but an object without a kind
// is an error, because no class could be chosen for it.
std::unique_ptr<MapNodeContentBase> ContentRecordJson::ReadContent(const nlohmann::json& value) {
  if (value.is_null()) return nullptr;
  if (!value.is_object()) throw ValueFormatError("'content' is not an object");
  auto tag = value.find(kindKey);
  if (tag == value.end() || tag->is_null()) throw ValueFormatError("'content' has no 'kind'");
  if (!tag->is_string()) throw ValueFormatError("'kind' of 'content' is not a text");
  const auto& name = tag->get_ref<const std::string&>();
  for (const auto& k : contentKinds())
    if (name == k.tag) return k.read(value);
  throw ValueFormatError("'content' has the unknown kind '" + name + "'");
}

nlohmann::ordered_json ContentRecordJson::WriteContent(const MapNodeContentBase* content) {
  // Becomes JSON null, which ReadContent turns back into a null pointer.
  if (!content) return nullptr;
  const auto& k = kindOf(*content);
  // The tag goes first so a reader sees the kind before the fields.
  auto object = nlohmann::ordered_json::object();
  object[kindKey] = k.tag;
  const auto fields = k.write(*content);   // kept alive: items() only refers to it
  for (const auto& [key, v] : fields.items()) object[key] = v;
  return object;
}

// Fills a node that already exists; null leaves it as it was. The position and content need their
// own steps after the general read, one for its stored form and the other for its class.
void ContentRecordJson::ReadMapNode(const nlohmann::json& value, MapNode& node) {
  if (value.is_null()) return;
  JsonRecordReader::Read(value, node, "nodes");
  if (auto pos = value.find("pos"); pos != value.end()) {
    // Starts from the node's present position, so a coordinate that the reader does not set keeps
    // its value.
    StoredVector2 stored{node.pos.x, node.pos.y};
    JsonRecordReader::Read(*pos, stored, "pos");
    node.pos = {stored.x, stored.y};
  }
  // A missing key keeps the present content, while an explicit null clears it.
  if (auto content = value.find("content"); content != value.end()) node.content = ReadContent(*content);
}

nlohmann::ordered_json ContentRecordJson::WriteMapNode(const MapNode& node) {
  // The position lands after "id" and the content after "difficulty". A node without content still
  // gets the key, with null as its value.
  return withInserted(JsonDataExtension::ToJsonValue(node), "id", "pos",
                      JsonDataExtension::ToJsonValue(StoredVector2{node.pos.x, node.pos.y}), "difficulty", "content",
                      WriteContent(node.content.get()));
}

MapProfile ContentRecordJson::ReadMapProfile(const nlohmann::json& value) {
  MapProfile profile;
  if (value.is_null()) return profile;
  JsonRecordReader::Read(value, profile, "map");
  if (auto nodes = value.find("nodes"); nodes != value.end() && !nodes->is_null()) {
    if (!nodes->is_array()) throw ValueFormatError("'nodes' is not a list");
    // The node is added before it is read, so a null element leaves a default node in the list and
    // later nodes keep their places.
    for (const auto& element : *nodes) ReadMapNode(element, profile.nodes.emplace_back());
  }
  return profile;
}

nlohmann::ordered_json ContentRecordJson::WriteMapProfile(const MapProfile& profile) {
  auto nodes = nlohmann::ordered_json::array();
  for (const auto& node : profile.nodes) nodes.push_back(WriteMapNode(node));
  return withInserted(JsonDataExtension::ToJsonValue(profile), "id", "nodes", std::move(nodes));
}

MapProfile ContentRecordJson::MapProfileFromText(std::string_view text) { return ReadMapProfile(parse(text)); }

std::string ContentRecordJson::MapProfileToText(const MapProfile& profile) {
  return JsonDataExtension::JsonTransferString(WriteMapProfile(profile));
}

// Unlike a map content, a null card is an error. The type number is read on its own first, because
// it decides which class then reads the whole object.
std::unique_ptr<MCBaseVo> ContentRecordJson::ReadCard(const nlohmann::json& value) {
  if (!value.is_object()) throw ValueFormatError("a magic card is not an object");
  auto type = value.find("type");
  if (type == value.end() || type->is_null()) throw ValueFormatError("a magic card has no 'type'");
  int raw = 0;
  JsonRecordReader::Read(*type, raw, "type");
  // There is no default label: a number that matches no case leaves the switch and reaches the
  // throw below.
  switch (static_cast<MCType>(raw)) {
    case MCType::Word: return readCardKind<MCWordVo>(value);
    case MCType::Phrase: return readCardKind<MCPhraseVo>(value);
    case MCType::WordTranslation: return readCardKind<MCWordTranslationVo>(value);
    case MCType::PhraseTranslation: return readCardKind<MCPhraseTranslationVo>(value);
    case MCType::Courseware: return readCardKind<MCCoursewareVo>(value);
  }
  throw ValueFormatError("a magic card has the unknown type " + std::to_string(raw));
}

// Unlike kindOf, dynamic_cast also accepts derived classes, so the first match wins. If one card
// class derives from another, the derived one has to be tested first.
nlohmann::ordered_json ContentRecordJson::WriteCard(const MCBaseVo& card) {
  // Dispatch on the class, not on the stored type field, so a card whose
  // type was changed by hand cannot be written with another kind's fields.
  if (auto* c = dynamic_cast<const MCWordVo*>(&card)) return JsonDataExtension::ToJsonValue(*c);
  if (auto* c = dynamic_cast<const MCPhraseVo*>(&card)) return JsonDataExtension::ToJsonValue(*c);
  if (auto* c = dynamic_cast<const MCWordTranslationVo*>(&card)) return JsonDataExtension::ToJsonValue(*c);
  if (auto* c = dynamic_cast<const MCPhraseTranslationVo*>(&card)) return JsonDataExtension::ToJsonValue(*c);
  if (auto* c = dynamic_cast<const MCCoursewareVo*>(&card)) return JsonDataExtension::ToJsonValue(*c);
  throw ValueFormatError(std::string("a magic card of class ") + typeid(card).name() + " has no stored kind");
}

// Null, or a missing or null "cards", gives an empty set. One unreadable card throws and abandons
// the whole set.
MCProfile ContentRecordJson::ReadMCProfile(const nlohmann::json& value) {
  MCProfile profile;
  if (value.is_null()) return profile;
  if (!value.is_object()) throw ValueFormatError("a magic-card set is not an object");
  if (auto cards = value.find("cards"); cards != value.end() && !cards->is_null()) {
    if (!cards->is_array()) throw ValueFormatError("'cards' is not a list");
    for (const auto& element : *cards) profile.cards.push_back(ReadCard(element));
  }
  return profile;
}

nlohmann::ordered_json ContentRecordJson::WriteMCProfile(const MCProfile& profile) {
  auto cards = nlohmann::ordered_json::array();
  // Empty pointers are left out, since ReadCard would reject a null element. Three entries with an
  // empty one in the middle are written as two cards.
  for (const auto& card : profile.cards)
    if (card) cards.push_back(WriteCard(*card));
  auto object = nlohmann::ordered_json::object();
  object["cards"] = std::move(cards);
  return object;
}

MCProfile ContentRecordJson::MCProfileFromText(std::string_view text) { return ReadMCProfile(parse(text)); }

std::string ContentRecordJson::MCProfileToText(const MCProfile& profile) {
  return JsonDataExtension::JsonTransferString(WriteMCProfile(profile));
}
