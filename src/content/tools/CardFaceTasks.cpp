#include "content/tools/CardFaceTasks.h"

#include <exception>
#include <string_view>

#include "content/ConstInfo.h"
#include "framework/utils/PathCheck.h"
#include "framework/utils/UtilsFile.h"
#include "framework/utils/UtilsText.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "server/api/AppConfig.h"
#include "ui/Maps/UI_DanCiKaBei.h"
#include "ui/Maps/UI_DanCiKaBeit.h"
#include "ui/Maps/UI_DanCiKaZheng.h"
#include "ui/Maps/UI_DanCiKaZhengt.h"
#include "ui/Maps/UI_QingJingKaQiPao.h"

namespace {

void setText(gui::UIText* field, std::string text) {
  if (field) field->setText(std::move(text));
}

void selectIndex(gui::Controller* controller, int index) {
  if (controller) controller->setSelectedIndex(index);
}

void selectPage(gui::Controller* controller, const std::string& page) {
  if (controller) controller->setSelectedPage(page);
}

void setUrl(gui::UILoader* loader, std::string url) {
  if (loader) loader->setUrl(std::move(url));
}

/// The slot "c{n}{k}" of a face as the slot class; null (logged) when the face lacks it.
template <class Slot>
Slot* slotOf(gui::UIComponent& face, std::size_t count, std::size_t place) {
  const std::string name = core::format("c{0}{1}", count, place);
  auto* slot = dynamic_cast<Slot*>(face.getChild(name));
  if (!slot) core::Log::error(core::format("{0} has no slot {1}", face.name(), name));
  return slot;
}

/// The word into one small card of a slot; every card of a slot gets it.
/// The word front's cards also carry the English and the phonetics, the
/// translation front's only the Chinese and the picture.
template <class Card>
void fillSmallCard(Card* card, const WordData& word) {
  if (!card) return;
  if constexpr (requires { card->EN; card->Ipa; }) {
    setText(card->EN, word.en);
    setText(card->Ipa, word.ipa);
  }
  setText(card->CN, word.ch);
  if (card->Group) setUrl(card->Group->Loader, CardPictures::IconUrl(word.icon));
}

template <class Slot>
void fillSlot(Slot* slot, const WordData& word) {
  if (!slot) return;
  selectPage(slot->c1, ConstInfo::WordPos(word.pos));
  fillSmallCard(slot->c1_2, word);
  fillSmallCard(slot->c2, word);
  fillSmallCard(slot->c3, word);
  fillSmallCard(slot->c4, word);
  fillSmallCard(slot->c5, word);
  fillSmallCard(slot->c6, word);
}

/// Root + "/{folder}/{name}.png"; empty (logged) when the name leads out of that folder.
/// The names come from the card set, so one such as "../x" must not reach a file
/// that is not one of the pictures of its kind.
std::string pictureIn(const char* folder, const std::string& name) {
  const std::string root = core::format("{0}/{1}", CardPictures::Root, folder);
  std::string file = root;
  file += '/';
  file += name;
  file += ".png";
  if (PathCheck::isWithin(root, file)) return file;
  core::Log::error(core::format("the picture name \"{0}\" leads out of {1}", name, root));
  return {};
}

}  // namespace

// ---------------------------------------------------------------- pictures and links

std::string CardPictures::WordBackground(const std::string& scene) { return pictureIn("WordBG", scene); }
std::string CardPictures::TranslateBackground(const std::string& bg) { return pictureIn("TanslateBG", bg); }
std::string CardPictures::Monster(const std::string& monster) { return pictureIn("Monster", monster); }
std::string CardPictures::TranslateMonster(const std::string& monster) { return pictureIn("MonsterTanslate", monster); }

std::string CardPictures::ScanLink(const MCBaseVo& card) {
  std::string link = ShortLinkAddress;
  link += core::format("/nntcGF?code=vesk{0}{1}", static_cast<int>(card.type), card.id);
  return link;
}

void CardPictures::Show(gui::UILoader* loader, const std::string& file) {
  if (!loader) return;
  if (file.empty()) {
    // A refused name (already logged): shown as a missing picture.
    loader->setTexture(nullptr);
    return;
  }
  try {
    loader->setTexture(gui::Texture::of(Utils::LoadTexture(file)));
  } catch (const std::exception& e) {
    // A face with a missing picture is still exported, so the gap shows on the sheet.
    core::Log::error(core::format("{0}: {1}", file, e.what()));
    loader->setTexture(nullptr);
  }
}

void CardPictures::ShowQRCode(gui::UILoader* loader, const MCBaseVo& card) {
  if (loader) loader->setTexture(gui::Texture::of(Utils::QREncode(ScanLink(card))));
}

std::string CardPictures::IconUrl(const std::string& icon) {
  if (icon.empty()) return NoIcon;
  std::string url = AppConfig::ASSET_ROOT_PATH();
  url += icon;
  return url;
}

std::string CardPictures::IndexText(int index) { return Utils::IntToLeastString(index, 3); }

// ---------------------------------------------------------------- faces

void WordInit::run() {
  Maps::UI_DanCiKaZheng& face = *I_DanCiKaZheng;
  const MCWordVo& card = *m_wordVo;
  face.setVisible(true);
  setText(face.IndexText, CardPictures::IndexText(card.index));
  if (face.BG) CardPictures::Show(face.BG->Loader, CardPictures::WordBackground(card.scene));
  CardPictures::ShowQRCode(face.LoaderQRcode, card);
  const std::size_t n = card.datas.size();
  selectIndex(face.c1, static_cast<int>(n) - 1);
  for (std::size_t k = 1; k <= n; ++k) fillSlot(slotOf<Maps::UI_MoKas>(face, n, k), card.datas[k - 1]);
  exit();
}

void SentenceInit::run() {
  Maps::UI_DanCiKaBei& face = *UI_DanCiKaBei;
  const ::MCPhraseVo& card = *mCPhrase;
  face.setVisible(true);
  setText(face.IndexText, CardPictures::IndexText(card.index));
  CardPictures::ShowQRCode(face.LoaderQRcode, card);
  if (face.BG) CardPictures::Show(face.BG->Loader, CardPictures::WordBackground(card.scene));
  if (face.Monster) {
    CardPictures::Show(face.Monster->Loader, CardPictures::Monster(card.monster));
    setText(face.Monster->EN, card.data.en);
    setText(face.Monster->CN, card.data.ch);
  }
  core::Log::info(card.data.en);
  exit();
}

void TranslateWordInit::run() {
  Maps::UI_DanCiKaZhengt& face = *i_DanCiKaZhengt;
  const MCWordTranslationVo& card = *mCWord;
  face.setVisible(true);
  setText(face.IndexText, CardPictures::IndexText(card.index));
  CardPictures::ShowQRCode(face.LoaderQRcode, card);
  if (face.BG) CardPictures::Show(face.BG->Loader, CardPictures::TranslateBackground(card.bg));
  const std::size_t n = card.datas.size();
  selectIndex(face.c1, static_cast<int>(n) - 3);
  for (std::size_t k = 1; k <= n; ++k) fillSlot(slotOf<Maps::UI_MoKas1>(face, n, k), card.datas[k - 1]);
  exit();
}

void TranslatePhraseInit::run() {
  Maps::UI_DanCiKaBeit& face = *i_DanCiKaBeit;
  const MCPhraseTranslationVo& card = *mCPhraseTranslation;
  face.setVisible(true);
  setText(face.IndexText, CardPictures::IndexText(card.index));
  if (face.BG) CardPictures::Show(face.BG->Loader, CardPictures::TranslateBackground(card.bg));
  CardPictures::ShowQRCode(face.LoaderQRcode, card);
  const std::size_t n = card.datas.size();
  selectIndex(face.c1, static_cast<int>(n) - 1);
  for (std::size_t k = 1; k <= n; ++k) {
    auto* slot = slotOf<Maps::UI_XiaoDongCiKa11>(face, n, k);
    if (!slot) continue;
    setText(slot->CN, card.datas[k - 1].ch);
    // A card with fewer monster names than phrases leaves the rest without a picture.
    if (k <= card.monsters.size()) {
      CardPictures::Show(slot->Loader, CardPictures::TranslateMonster(card.monsters[k - 1]));
    } else if (slot->Loader) {
      slot->Loader->setTexture(nullptr);
    }
  }
  exit();
}

void SceneChatPopInit::run() {
  Maps::UI_QingJingKaQiPao& bubble = *m_bubble;
  bubble.setVisible(true);
  gui::UIText* fields[] = {bubble.EN, bubble.EN1, bubble.EN2, bubble.EN3};
  if (m_index >= 0 && m_index < 4) {
    setText(fields[m_index], m_phrase.en);
    selectIndex(bubble.c1, m_index);
  }
  exit();
}
