#pragma once
// Filling a card monster's face (ViewCom's UI_Card or UI_Card2) from its
// word: the picture (the package's placeholder for a word without one),
// the texts and the word-class page. Faces without phonetics simply have
// no Ipa field.

#include <string>

#include "content/WordData.h"
#include "platform/gui/Controller.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIPanel.h"

namespace CardFace {

/// The placeholder picture of a word without an icon.
inline constexpr const char* NoIcon = "ui://xgmqmycdukwe2cl";

/// The face's picture address for `word`: NoIcon, or the asset server's base address + icon.
std::string IconUrl(const WordData& word);
/// The word-class page for `word`: "n", "v", "adj", "ad", "group", else "other".
std::string PartOfSpeechPage(const WordData& word);

/// Fills the face that `panel` shows, when it shows a `Face`: EN filled or hidden, Ipa when the face has one.
template <class Face>
void Fill(gui::UIPanel* panel, const WordData& word, bool showEnglish) {
  Face* face = panel ? dynamic_cast<Face*>(panel->ui()) : nullptr;
  if (!face) return;
  if (face->Icon && face->Icon->Loader) face->Icon->Loader->setUrl(IconUrl(word));
  if (face->EN) {
    if (showEnglish)
      face->EN->setText(word.en);
    else
      face->EN->setVisible(false);
  }
  if (face->CN) face->CN->setText(word.ch);
  if constexpr (requires { face->Ipa; }) {
    if (face->Ipa) face->Ipa->setText(word.ipa);
  }
  if (face->PartOfSpeechType) face->PartOfSpeechType->setSelectedPage(PartOfSpeechPage(word));
}

}  // namespace CardFace
