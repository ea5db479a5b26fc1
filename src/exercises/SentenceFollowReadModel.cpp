/*
 * Turns the stored sentence reference into a shared pointer for callers.
 */
#include "exercises/SentenceFollowReadModel.h"

std::shared_ptr<PhraseData> SentenceFollowReadModel::Sentence() const { return CurrentSentence.lock(); }
