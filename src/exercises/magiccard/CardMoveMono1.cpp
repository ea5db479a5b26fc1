/*
 * Fills UI_Card from the carried word with the English shown; without a word the face stays as it
 * is.
 */
#include "exercises/magiccard/CardMoveMono1.h"

#include "exercises/magiccard/CardFace.h"
#include "ui/ViewCom/UI_Card.h"

void CardMoveMono1::SetDataDelay() {
  if (const auto word = data.lock()) CardFace::Fill<ViewCom::UI_Card>(cardPanel(), *word, true);
}
