#pragma once
// Kinds of one-hand action. A member's name is the name of the built-in
// template that holds the action's interaction target.

enum class IKActionEnum : int { SingleHandCatch = 0, SingleHandTake0 = 1, SingleHandTake1 = 2 };

/// The member's name: "SingleHandTake1" for IKActionEnum::SingleHandTake1; "" for a value without a member.
const char* ikActionEnumText(IKActionEnum kind);
