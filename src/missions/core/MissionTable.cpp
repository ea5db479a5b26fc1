#include "missions/core/MissionTable.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "content/MapNodeContent.h"
#include "missions/cards/AbilityCardMission.h"
#include "missions/cards/CoursewareReadMission.h"
#include "missions/cards/CoursewareRolePlayMission.h"
#include "missions/cards/PhraseCardMission.h"
#include "missions/cards/TranslationCardMission.h"
#include "missions/cards/WordCardMission.h"
#include "missions/core/CardMission.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"

namespace {

constexpr std::size_t RowCount = static_cast<std::size_t>(MapNodeType::None) + 1;

std::array<MissionBuilder, RowCount>* g_rows = nullptr;
std::uint64_t g_run = 1;   // changes with every reset: a row saved in one run is not put back in the next

std::array<MissionBuilder, RowCount>& rows() {
  if (!g_rows) {
    g_rows = new std::array<MissionBuilder, RowCount>();
    core::Statics::onReset([] {
      auto* dropped = g_rows;
      g_rows = nullptr;
      ++g_run;
      delete dropped;
    });
  }
  return *g_rows;
}

// The row of `type`, or null for a value outside the enumeration (a damaged stored type).
MissionBuilder* row(MapNodeType type) {
  const auto index = static_cast<std::size_t>(type);
  if (index >= RowCount) return nullptr;
  return &rows()[index];
}

// The row of a card played on its courseware lesson: `Mission` with the profile's list `games` and the
// node's own courseware record; `kind` names the card in the log.
template <class Mission>
MissionBuilder CoursewareRow(std::vector<GameType> GameProfile::*games, const char* kind) {
  return [games, kind](const ContentRef<MapNode>& card, const GameProfile& profile) -> std::shared_ptr<CardMission> {
    std::shared_ptr<MapNode> node = card.lock();
    auto* content = node ? dynamic_cast<MapNodeContentCourseware*>(node->content.get()) : nullptr;
    if (!content) {
      core::Log::error(core::format("[MissionTable] {0} without courseware content plays no mission", kind));
      return nullptr;
    }
    // The card's own record, alive as long as its map.
    ContentRef<CoursewareData> courseware = std::shared_ptr<CoursewareData>(node, &content->data);
    return std::make_shared<Mission>(profile.*games, courseware);
  };
}

}  // namespace

void MissionTable::RegisterMissions() {
  // Each card kind adds its row here as its mission is built.
  Set(MapNodeType::Word, [](const ContentRef<MapNode>& card, const GameProfile& profile) -> std::shared_ptr<CardMission> {
    std::shared_ptr<MapNode> node = card.lock();
    auto* content = node ? dynamic_cast<MapNodeContentWord*>(node->content.get()) : nullptr;
    if (!content) {
      core::Log::error("[MissionTable] a word card without word content plays no mission");
      return nullptr;
    }
    // The card's own record, alive as long as its map.
    ContentRef<WordData> word = std::shared_ptr<WordData>(node, &content->data);
    return std::make_shared<WordCardMission>(profile.wordGames, word, content->scene, content->path);
  });
  Set(MapNodeType::Phrase, [](const ContentRef<MapNode>& card, const GameProfile& profile) -> std::shared_ptr<CardMission> {
    std::shared_ptr<MapNode> node = card.lock();
    auto* content = node ? dynamic_cast<MapNodeContentPhrase*>(node->content.get()) : nullptr;
    if (!content) {
      core::Log::error("[MissionTable] a phrase card without phrase content plays no mission");
      return nullptr;
    }
    // The card's own record, alive as long as its map.
    ContentRef<PhraseData> phrase = std::shared_ptr<PhraseData>(node, &content->data);
    return std::make_shared<PhraseCardMission>(profile.phraseGames, phrase, content->scene, content->path,
                                               content->monster);
  });
  Set(MapNodeType::Scene, CoursewareRow<CoursewareReadMission>(&GameProfile::coursewareGames, "a scene card"));
  Set(MapNodeType::RolePlay,
      CoursewareRow<CoursewareRolePlayMission>(&GameProfile::rolePlayGames, "a role-play card"));
  // A challenge card is a role-play card with games of its own.
  Set(MapNodeType::Challenge,
      CoursewareRow<CoursewareRolePlayMission>(&GameProfile::challengeGames, "a challenge card"));
  Set(MapNodeType::Translation,
      [](const ContentRef<MapNode>& card, const GameProfile& profile) -> std::shared_ptr<CardMission> {
        std::shared_ptr<MapNode> node = card.lock();
        auto* content = node ? dynamic_cast<MapNodeContentTranslation*>(node->content.get()) : nullptr;
        if (!content) {
          core::Log::error("[MissionTable] a translation card without translation content plays no mission");
          return nullptr;
        }
        // The card's own records, alive as long as its map.
        std::vector<ContentRef<WordData>> words;
        for (WordData& word : content->wordDatas) words.push_back(std::shared_ptr<WordData>(node, &word));
        std::vector<ContentRef<PhraseData>> phrases;
        for (PhraseData& phrase : content->phraseDatas) phrases.push_back(std::shared_ptr<PhraseData>(node, &phrase));
        return std::make_shared<TranslationCardMission>(profile.translationGames, std::move(words), std::move(phrases),
                                                        content->scene, content->path, content->monsters);
      });
  Set(MapNodeType::Ability, [](const ContentRef<MapNode>& card, const GameProfile& profile) -> std::shared_ptr<CardMission> {
    std::shared_ptr<MapNode> node = card.lock();
    auto* content = node ? dynamic_cast<MapNodeContentAbility*>(node->content.get()) : nullptr;
    if (!content) {
      core::Log::error("[MissionTable] an ability card without ability content plays no mission");
      return nullptr;
    }
    // The card's own records, alive as long as its map.
    auto wordsOf = [&node](std::vector<WordData>& records) {
      std::vector<ContentRef<WordData>> refs;
      for (WordData& word : records) refs.push_back(std::shared_ptr<WordData>(node, &word));
      return refs;
    };
    auto phrasesOf = [&node](std::vector<PhraseData>& records) {
      std::vector<ContentRef<PhraseData>> refs;
      for (PhraseData& phrase : records) refs.push_back(std::shared_ptr<PhraseData>(node, &phrase));
      return refs;
    };
    return std::make_shared<AbilityCardMission>(profile.abilityGames, wordsOf(content->wordDatas),
                                                wordsOf(content->tsWordDatas), phrasesOf(content->phraseDatas),
                                                phrasesOf(content->tsPhraseDatas), content->scene, content->path,
                                                content->monsters);
  });
}

MissionBuilder MissionTable::Get(MapNodeType type) {
  MissionBuilder* found = row(type);
  return found ? *found : MissionBuilder{};
}

void MissionTable::Set(MapNodeType type, MissionBuilder builder) {
  if (MissionBuilder* found = row(type)) {
    *found = std::move(builder);
    return;
  }
  core::Log::error(core::format("[MissionTable] no row for card kind {0}", static_cast<int>(type)));
}

std::shared_ptr<CardMission> MissionTable::Build(MapNodeType type, const ContentRef<MapNode>& card,
                                                 const GameProfile& profile) {
  // A copy: a builder may replace its own row (a test's ScopedRow ending) while it runs.
  MissionBuilder builder = Get(type);
  if (!builder) return nullptr;
  return builder(card, profile);
}

MissionTable::ScopedRow::ScopedRow(MapNodeType type, MissionBuilder builder) : m_type(type), m_before(Get(type)) {
  Set(type, std::move(builder));
  m_run = g_run;
}

MissionTable::ScopedRow::~ScopedRow() {
  // After an engine shutdown the table has started over without this row.
  if (m_run == g_run) Set(m_type, std::move(m_before));
}
