#include "world/overlays/SpeechOverlayModel.h"

ISEType SpeechOverlayModel::GetISEType() const {
  if (IsPresent(CurrentWord)) return ISEType::word;
  if (IsPresent(CurrentSentence)) return ISEType::sentence;
  return ISEType::word;
}

std::string SpeechOverlayModel::GetTopic() const {
  if (GetISEType() == ISEType::sentence) return CurrentSentence.lock()->en;
  // Neither set reads as an empty topic, which the countdown turns into its least length.
  auto word = CurrentWord.lock();
  return word ? word->en : std::string();
}
