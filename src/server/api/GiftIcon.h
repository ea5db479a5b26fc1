#pragma once
// The address of a gift's or an award's picture: the gift-picture root
// followed by the picture's file name. Both come from outside (the root
// from the settings, the name from the server), so the address is formed
// only when it is safe to fetch: the root is https, or plain http to a
// loopback host (the development backend), and the name is a plain file
// name ([0-9A-Za-z._-]+, not "." or ".."). Anything else gives "" (the
// loader stays empty) and logs the refusal once per refused address.

#include <string>
#include <string_view>

std::string GiftIconUrl(std::string_view name);   // GIFT_ICON_ROOT_PATH() + name, or ""

bool IsPlainPictureName(std::string_view name);   // [0-9A-Za-z._-]+, not "." or ".."
bool IsFetchablePictureRoot(std::string_view root);   // https, or http to a loopback host
