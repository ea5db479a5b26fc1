// Typed reads of bus payloads: each kind the HUD's events carry reads back
// as itself, and anything else (a short payload, an empty entry, another
// kind, even a close one) reads as none.

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/PhraseData.h"
#include "content/WordData.h"
#include "framework/events/EventArgs.h"
#include "missions/GameType.h"
#include "missions/GameTypeScores.h"
#include "platform/core/Format.h"

namespace {

/// Reads entry `index` as one kind and prints what came back, or "none".
using Reader = std::function<std::string(const ObjectArray&, std::size_t)>;

// Turns a typed read into the common Reader form: EventArg gives an optional, a filled one goes to
// print and an empty one becomes "none". Because each kind ends up as the same function type with
// a text result, one table can mix bools, records and score maps.
template <class T>
Reader reads(std::function<std::string(const T&)> print) {
  // print is copied into the lambda because the Reader lives on in the table after reads() has
  // returned.
  return [print](const ObjectArray& args, std::size_t index) {
    std::optional<T> value = EventArg<T>(args, index);
    return value ? print(*value) : std::string("none");
  };
}

// The short form for kinds that core::toText can print. A bool comes out as "True", and a game
// type as its number, such as "11".
template <class T>
Reader reads() {
  return reads<T>([](const T& value) { return core::toText(value); });
}

// Keeps two failures apart: "none" means the entry is not a reference to this kind of record,
// "absent" means it is one but its record is gone.
template <class Record>
Reader readsRecord() {
  return reads<ContentRef<Record>>([](const ContentRef<Record>& ref) {
    auto held = ref.lock();
    return held ? held->en : std::string("absent");
  });
}

// Each pair ends with a semicolon, so an empty map prints an empty text and stays distinct from
// "none".
Reader readsScores() {
  return reads<GameTypeScores>([](const GameTypeScores& scores) {
    std::string out;
    for (const auto& [type, share] : scores) out += core::format("{0}:{1};", type, share);
    return out;
  });
}

// word and phrase must stay held until the loop at the end has run. The references in the table do
// not keep a record alive, as the reset of replaced shows, and would print "absent" otherwise.
TEST(EventArgsTest, EachKindReadsAsItselfAndAnythingElseAsNone) {
  auto word = ShareRecord(WordData{});
  word->en = "apple";
  auto phrase = ShareRecord(PhraseData{});
  phrase->en = "How are you?";
  auto replaced = ShareRecord(WordData{});
  ContentRef<WordData> replacedRef = replaced;
  replaced.reset();   // its map was replaced: the reference empties, the entry stays a reference

  struct Case {
    const char* what;
    // Each entry keeps the exact type it was written with, so 0.25f is a float while 0.5 is a
    // double. The refusals in the lower half of the table depend on that.
    ObjectArray args;
    std::size_t index;
    Reader read;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a bool", {true}, 0, reads<bool>(), "True"},
      {"an int", {7}, 0, reads<int>(), "7"},
      {"a float", {0.25f}, 0, reads<float>(), "0.25"},
      {"a game type", {GameType::PhraseTranslateRead}, 0, reads<GameType>(), "11"},
      {"the second entry", {GameType::WordFillBlank, ContentRef<WordData>(word)}, 1, readsRecord<WordData>(), "apple"},
      {"a phrase record", {true, ContentRef<PhraseData>(phrase)}, 1, readsRecord<PhraseData>(), "How are you?"},
      {"a replaced record", {true, replacedRef}, 1, readsRecord<WordData>(), "absent"},
      {"a score map", {GameTypeScores{{GameType::AbilityWordDirectRead, 0.5f}, {GameType::AbilityPhraseDirectRead, 1.0f}}},
       0, readsScores(), "0:0.5;1:1;"},
      {"an empty score map", {GameTypeScores{}}, 0, readsScores(), ""},
      // missing
      {"an empty payload", {}, 0, reads<bool>(), "none"},
      {"past the end", {false}, 1, readsRecord<WordData>(), "none"},
      {"an empty entry", {std::any()}, 0, reads<int>(), "none"},
      // another kind, also where a conversion would be easy
      {"a double for a float", {0.5}, 0, reads<float>(), "none"},
      {"an int for a float", {60}, 0, reads<float>(), "none"},
      {"a float for an int", {3.0f}, 0, reads<int>(), "none"},
      {"an int for a bool", {1}, 0, reads<bool>(), "none"},
      {"an int for a game type", {7}, 0, reads<GameType>(), "none"},
      {"a game type for an int", {GameType::WordFillBlank}, 0, reads<int>(), "none"},
      {"a word for a phrase", {true, ContentRef<WordData>(word)}, 1, readsRecord<PhraseData>(), "none"},
      {"a held record for a reference", {true, word}, 1, readsRecord<WordData>(), "none"},
      {"an int for a score map", {3}, 0, readsScores(), "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read(c.args, c.index), c.expected) << c.what;
}

}  // namespace
