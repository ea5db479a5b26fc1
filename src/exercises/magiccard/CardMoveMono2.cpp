/*
 * Fills UI_Card2 from the carried word with the English hidden; without a word the face stays as
 * it is.
 */
#include "exercises/magiccard/CardMoveMono2.h"

#include "exercises/magiccard/CardFace.h"
#include "ui/ViewCom/UI_Card2.h"

void CardMoveMono2::SetDataDelay() {
  if (const auto word = data.lock()) CardFace::Fill<ViewCom::UI_Card2>(cardPanel(), *word, false);
}
