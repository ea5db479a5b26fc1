#pragma once
// One game of a card mission: the game type and the content it drills.
// Items are made once by the mission's constructor and never changed. The
// records are the map's own (ContentRef): a game mode compares words by
// identity (the same record object), never by text, so two cards that
// share a spelling stay apart. A mode casts its item to the kind it
// expects (dynamic_cast) and treats any other kind as a broken game.

#include <utility>
#include <vector>

#include "content/ContentRef.h"
#include "content/CoursewareData.h"
#include "content/PhraseData.h"
#include "content/WordData.h"
#include "missions/GameType.h"

struct GameItem {
  GameType game;

  virtual ~GameItem() = default;

 protected:
  explicit GameItem(GameType game) : game(game) {}
};

struct WordGameItem : GameItem {
  ContentRef<WordData> data;
  WordGameItem(GameType game, ContentRef<WordData> data) : GameItem(game), data(std::move(data)) {}
};

struct WordListGameItem : GameItem {
  std::vector<ContentRef<WordData>> datas;
  WordListGameItem(GameType game, std::vector<ContentRef<WordData>> datas) : GameItem(game), datas(std::move(datas)) {}
};

struct PhraseGameItem : GameItem {
  ContentRef<PhraseData> data;
  PhraseGameItem(GameType game, ContentRef<PhraseData> data) : GameItem(game), data(std::move(data)) {}
};

struct PhraseListGameItem : GameItem {
  std::vector<ContentRef<PhraseData>> datas;
  PhraseListGameItem(GameType game, std::vector<ContentRef<PhraseData>> datas)
      : GameItem(game), datas(std::move(datas)) {}
};

struct CoursewareGameItem : GameItem {
  ContentRef<CoursewareData> data;
  CoursewareGameItem(GameType game, ContentRef<CoursewareData> data) : GameItem(game), data(std::move(data)) {}
};
