/*
 * Keeps one grade list and one course map in static storage and answers queries about the map's
 * cards. InitCard fills the map from a package; until that has succeeded, the lookups give empty
 * results. They identify a record by its address, not its fields, so callers pass the objects of
 * the loaded map itself. References handed out share the map's ownership weakly and expire with
 * it.
 */
#include "content/KnowledgeLibrary.h"

#include <exception>

#include "content/ContentRecordJson.h"
#include "content/MapNodeContent.h"
#include "content/loader/ResourcesLoadManager.h"
#include "framework/utils/JsonRecordReader.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/engine/Resources.h"
#include "server/api/AppConfig.h"
#include "server/services/EncryptDefine.h"

namespace {

// The records of a card of type `Type` whose content is `Content`, in map order, as review cards of `item`.
template <class Data, class Content>
std::vector<Data*> reviewList(const MapProfile* map, MapNodeType type, const Data& item) {
  std::vector<Data*> found;
  if (!map) return found;
  const MapNode* own = nullptr;
  // The first pass finds the card holding this very object; an equal copy has another address and
  // yields an empty list.
  for (const MapNode& node : map->nodes) {
    auto* content = dynamic_cast<const Content*>(node.content.get());
    if (node.type == type && content && &content->data == &item) {
      own = &node;
      break;
    }
  }
  if (!own) return found;
  for (const MapNode& node : map->nodes) {
    // The item's own card is listed only if it is Unlocked too. With word cards A (unit 2,
    // Unlocked), B (unit 2, Locked) and C (unit 3, Unlocked), asking for B's word gives A's alone.
    if (node.state != MapNodeState::Unlocked || node.unit != own->unit || node.type != own->type) continue;
    if (auto* content = dynamic_cast<Content*>(node.content.get())) found.push_back(&content->data);
  }
  return found;
}

// The record of `map` at `target`'s address among what `each` lists of every card, or nullptr.
template <class Record, class Lists>
Record* findRecord(MapProfile* map, const Record& target, Lists each) {
  if (!map) return nullptr;
  for (MapNode& node : map->nodes) {
    if (!node.content) continue;
    Record* found = nullptr;
    // Visiting goes on after a match, which is harmless because only one record can have the
    // target's address.
    each(*node.content, [&](Record& record) {
      if (&record == &target) found = &record;
    });
    if (found) return found;
  }
  return nullptr;
}

template <class Record>
void eachOf(std::vector<Record>& list, const std::function<void(Record&)>& visit) {
  for (Record& record : list) visit(record);
}

// An alias of the map's ownership that points at one of its records, handed out weakly.
template <class Record>
ContentRef<Record> refInto(const std::shared_ptr<MapProfile>& map, Record* record) {
  // Without this check the alias would share the map's ownership around a null pointer, and
  // IsPresent would report a record that was not found.
  if (!record) return {};
  // The aliasing constructor shares the map's owner count, so locking a reference to one record
  // keeps the whole map alive. The temporary itself ends here, leaving only the weak reference.
  return std::shared_ptr<Record>(map, record);
}

}  // namespace

void KnowledgeLibrary::RegisterReset() {
  core::registerResetOnce(s_resetRegistered, [] {
    _gradeData.reset();
    mapData.reset();
  });
}

GradeProfile& KnowledgeLibrary::gradeData() {
  RegisterReset();
  // The list is created before reading, so after a failure it stays empty and is not read again
  // until a reset.
  if (!_gradeData) {
    _gradeData = std::make_unique<GradeProfile>();
    auto text = engine::Resources::loadText("GradeProfile");
    if (!text) {
      core::Log::error("[KnowledgeLibrary] the built-in resource \"GradeProfile\" is missing");
    } else {
      try {
        *_gradeData = JsonRecordReader::FromText<GradeProfile>(*text);
      } catch (const std::exception& e) {
        core::Log::error(core::format("[KnowledgeLibrary] the built-in resource \"GradeProfile\" is damaged: {0}",
                                      e.what()));
      }
    }
  }
  return *_gradeData;
}

std::vector<MapNode*> KnowledgeLibrary::MapNodeArr() {
  std::vector<MapNode*> nodes;
  if (!mapData) return nodes;
  nodes.reserve(mapData->nodes.size());
  for (MapNode& node : mapData->nodes) nodes.push_back(&node);
  return nodes;
}

void KnowledgeLibrary::InitCard(int grade, std::function<void(bool)> callback) {
  RegisterReset();
  // Here the callback runs before InitCard returns, so callers must be ready for an immediate
  // answer.
  if (mapData && mapData->id == grade) {
    if (callback) callback(true);
    return;
  }
  const std::string path = core::format("map{0}/map{1}.ab", AppConfig::MAP_VERSION, grade);
  // The lambda owns its path and callback, so it does not depend on InitCard's locals still
  // existing when the package arrives.
  Vesk::Loader::ResourcesLoadManager::Instance().LoadAssetBundle(
      path, false, EncryptDefine::mapProfile,
      [path, callback = std::move(callback)](std::shared_ptr<engine::ContentPackage> package) {
        auto answer = [&](bool loaded) {
          if (callback) callback(loaded);
        };
        if (!package) return answer(false);
        auto profiles = package->assetsOfClass("MapProfile");
        if (profiles.empty()) {
          core::Log::error(core::format("[KnowledgeLibrary] '{0}' holds no course map", path));
          package->unload(false);
          return answer(false);
        }
        auto json = package->json(profiles.front()->name);
        std::unique_ptr<MapProfile> loaded;
        try {
          if (json) loaded = std::make_unique<MapProfile>(ContentRecordJson::ReadMapProfile(*json));
        } catch (const std::exception& e) {
          core::Log::error(core::format("[KnowledgeLibrary] the course map in '{0}' is damaged: {1}", path, e.what()));
        }
        package->unload(false);
        if (!loaded) return answer(false);
        // The old map is replaced only after the new one was read whole, so a failed load leaves
        // it in place. The swap comes before the answer, so the callback already sees the new map.
        mapData = std::move(loaded);
        answer(true);
      });
}

// The record type, content class and card type must belong together, or no card matches and the
// list is empty.
std::vector<WordData*> KnowledgeLibrary::GetReviewWords(const WordData& word) {
  return reviewList<WordData, MapNodeContentWord>(mapData.get(), MapNodeType::Word, word);
}

std::vector<PhraseData*> KnowledgeLibrary::GetReviewPhrases(const PhraseData& phrase) {
  return reviewList<PhraseData, MapNodeContentPhrase>(mapData.get(), MapNodeType::Phrase, phrase);
}

ContentRef<MapNode> KnowledgeLibrary::CardRef(const MapNode& node) {
  if (!mapData) return {};
  for (MapNode& card : mapData->nodes)
    if (&card == &node) return refInto(mapData, &card);
  return {};
}

ContentRef<WordData> KnowledgeLibrary::WordRef(const WordData& word) {
  // Names each place where a content keeps words; a new kind with words must be added here, or its
  // words get absent references.
  auto lists = [](MapNodeContentBase& content, const std::function<void(WordData&)>& visit) {
    if (auto* c = dynamic_cast<MapNodeContentWord*>(&content)) visit(c->data);
    if (auto* c = dynamic_cast<MapNodeContentTranslation*>(&content)) eachOf(c->wordDatas, visit);
    if (auto* c = dynamic_cast<MapNodeContentAbility*>(&content)) {
      eachOf(c->wordDatas, visit);
      eachOf(c->tsWordDatas, visit);
    }
  };
  return refInto(mapData, findRecord<WordData>(mapData.get(), word, lists));
}

ContentRef<PhraseData> KnowledgeLibrary::PhraseRef(const PhraseData& phrase) {
  auto lists = [](MapNodeContentBase& content, const std::function<void(PhraseData&)>& visit) {
    if (auto* c = dynamic_cast<MapNodeContentPhrase*>(&content)) visit(c->data);
    if (auto* c = dynamic_cast<MapNodeContentTranslation*>(&content)) eachOf(c->phraseDatas, visit);
    if (auto* c = dynamic_cast<MapNodeContentAbility*>(&content)) {
      eachOf(c->phraseDatas, visit);
      eachOf(c->tsPhraseDatas, visit);
    }
  };
  return refInto(mapData, findRecord<PhraseData>(mapData.get(), phrase, lists));
}
