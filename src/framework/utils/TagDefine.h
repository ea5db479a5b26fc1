#pragma once
// Scene-object tags and render layers. A loaded prop or scene puts its
// tagged objects on the layer named like the tag, so the two share names.

class TagDefine {
 public:
  static constexpr const char* TAG_UNTAGGED = "Untagged";
  static constexpr const char* TAG_SUB_CAMERA = "SubCamera";
  static constexpr const char* TAG_GLOBAL_CAMERA = "GlobalCamera";
  static constexpr const char* TAG_FLOOR = "Floor";
  static constexpr const char* TAG_WALL = "Wall";
  static constexpr const char* TAG_HUMANOID = "Humanoid";
  static constexpr const char* TAG_ANIMAL = "Animal";
  static constexpr const char* TAG_PROPS = "Props";
  static constexpr const char* TAG_NPC = "npc";
  static constexpr const char* TAG_SCREEN = "Screen";
  static constexpr const char* TAG_PARTICLE = "particle";
  static constexpr const char* TAG_SIT = "Sit";
  static constexpr const char* TAG_LAYDOWN = "Laydown";
  static constexpr const char* TAG_PLACE = "Place";
  static constexpr const char* LAYER_DEFAULT = "Default";
  static constexpr const char* LAYER_SELECTED = "Selected";
  static constexpr const char* LAYER_RENDER_MIDDLE = "RenderMiddle";
  static constexpr const char* LAYER_RENDER_FRONT = "RenderFront";
};
