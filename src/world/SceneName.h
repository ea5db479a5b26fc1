#pragma once
// The app's engine scenes. A member's name is the name the scene is
// registered under; 4 and 6 are not used.

enum class SceneName : int { Empty = 0, Startup = 1, Login = 2, Main = 3, Course = 5, MagicCard = 7 };

/// The member's name: "Login" for SceneName::Login.
const char* sceneNameText(SceneName scene);
