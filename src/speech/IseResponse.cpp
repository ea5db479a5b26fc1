/*
 * Names a recording by its clip, even if that name is empty, before falling back to Url.
 */
#include "speech/IseResponse.h"

std::string IseResponse::GetUrl() const {
  if (Audio) return Audio->name();
  return Url;
}
