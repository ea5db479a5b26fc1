/*
 * The returned shared pointer keeps the record alive while held.
 */
#include "exercises/WordFollowReadModel.h"

std::shared_ptr<WordData> WordFollowReadModel::Word() const { return CurrentWord.lock(); }
