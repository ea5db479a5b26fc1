#pragma once
// The UI layers, by code. Stacking from bottom to top: space, world,
// background, ui, top; a component added to the root itself lies above them.

enum class EUIDepth { top = 0, ui = 1, background = 2, world = 3, root = 4, space = 5 };
