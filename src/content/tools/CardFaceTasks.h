#pragma once
// The face tasks of the card-export tool: each fills one printable card
// face from one magic card and ends at once, so that the serial task queue
// captures the filled face before the next card starts. A face is shown
// first; its number, pictures, QR code and words are written into the
// members its binding class gives. The local pictures come from files
// under CardPictures::Root ("F:/CardRes" on the content team's machine).

#include <memory>
#include <string>

#include "content/MCProfile.h"
#include "framework/tasks/TaskBase.h"

namespace Maps {
class UI_DanCiKaBei;
class UI_DanCiKaBeit;
class UI_DanCiKaZheng;
class UI_DanCiKaZhengt;
class UI_QingJingKaQiPao;
}  // namespace Maps
namespace gui {
class UILoader;
}

/// Where the tool's pictures and links come from.
struct CardPictures {
  static inline std::string Root = "F:/CardRes";   // the local picture folder
  static inline std::string ShortLinkAddress;      // the scan link's short-link address (a setting)
  static constexpr const char* NoIcon = "ui://xgmqmycdukwe2cl";   // a word without a picture

  /// Root + "/WordBG/{scene}.png" and the other three folders; empty (logged) for a name
  /// that leads out of its folder, such as "../x".
  static std::string WordBackground(const std::string& scene);
  static std::string TranslateBackground(const std::string& bg);
  static std::string Monster(const std::string& monster);
  static std::string TranslateMonster(const std::string& monster);
  /// ShortLinkAddress + "/nntcGF?code=vesk{type}{id}".
  static std::string ScanLink(const MCBaseVo& card);
  /// The picture file into the loader; a missing or unreadable file is logged and clears the loader,
  /// and so does an empty file name (a refused one).
  static void Show(gui::UILoader* loader, const std::string& file);
  /// The card's 256 x 256 QR code into the loader.
  static void ShowQRCode(gui::UILoader* loader, const MCBaseVo& card);
  /// The address of a word's picture: the asset root + icon, or NoIcon for none.
  static std::string IconUrl(const std::string& icon);
  /// The card number as the faces print it: at least three digits.
  static std::string IndexText(int index);
};

/// Fills the word card front with the card's 1 to 5 words.
class WordInit : public TaskBase {
 public:
  WordInit(std::shared_ptr<const MCWordVo> card, Maps::UI_DanCiKaZheng* face)
      : m_wordVo(std::move(card)), I_DanCiKaZheng(face) {}
  void run() override;

 private:
  std::shared_ptr<const MCWordVo> m_wordVo;
  Maps::UI_DanCiKaZheng* I_DanCiKaZheng;
};

/// Fills the phrase card with the card's phrase and monster.
class SentenceInit : public TaskBase {
 public:
  SentenceInit(std::shared_ptr<const MCPhraseVo> card, Maps::UI_DanCiKaBei* face)
      : UI_DanCiKaBei(face), mCPhrase(std::move(card)) {}
  void run() override;

 private:
  Maps::UI_DanCiKaBei* UI_DanCiKaBei;
  std::shared_ptr<const MCPhraseVo> mCPhrase;
};

/// Fills the word-translation front with the card's 3 to 5 words (Chinese only).
class TranslateWordInit : public TaskBase {
 public:
  TranslateWordInit(std::shared_ptr<const MCWordTranslationVo> card, Maps::UI_DanCiKaZhengt* face)
      : mCWord(std::move(card)), i_DanCiKaZhengt(face) {}
  void run() override;

 private:
  std::shared_ptr<const MCWordTranslationVo> mCWord;
  Maps::UI_DanCiKaZhengt* i_DanCiKaZhengt;
};

/// Fills the phrase-translation card with the card's 1 to 5 phrases and their monsters.
class TranslatePhraseInit : public TaskBase {
 public:
  TranslatePhraseInit(std::shared_ptr<const MCPhraseTranslationVo> card, Maps::UI_DanCiKaBeit* face)
      : mCPhraseTranslation(std::move(card)), i_DanCiKaBeit(face) {}
  void run() override;

 private:
  std::shared_ptr<const MCPhraseTranslationVo> mCPhraseTranslation;
  Maps::UI_DanCiKaBeit* i_DanCiKaBeit;
};

/// Shows the scene-card bubble with a phrase in its text field of `index` (0 to 3) and selects that page.
class SceneChatPopInit : public TaskBase {
 public:
  SceneChatPopInit(PhraseData phrase, Maps::UI_QingJingKaQiPao* bubble, int index)
      : m_phrase(std::move(phrase)), m_bubble(bubble), m_index(index) {}
  void run() override;

 private:
  PhraseData m_phrase;
  Maps::UI_QingJingKaQiPao* m_bubble;
  int m_index;
};
