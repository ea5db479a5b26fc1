#pragma once
// The popup that will confirm a finished sign-up of a school; it has no
// look or behaviour yet and nothing shows it.

#include "platform/core/Object.h"

class SettledInSuccessPopupView : public core::Object {
 public:
  SettledInSuccessPopupView() = default;
};
