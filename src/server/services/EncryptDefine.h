#pragma once
// EncryptDefine: per content-package category, whether its packages are
// stored in the scrambled form. A loader passes its category's flag as the
// scrambled argument when it asks the resource manager for a package.
// Fixed at build time: the content store decides them, not the app.

class EncryptDefine {
 public:
  EncryptDefine() = default;

  static constexpr bool cardScene = true;
  static constexpr bool qzpath = false;
  static constexpr bool mushroom = true;
  static constexpr bool avatar = true;
  static constexpr bool monster = true;
  static constexpr bool vehicle = true;
  static constexpr bool scene = true;
  static constexpr bool animal = true;
  static constexpr bool plant = true;
  static constexpr bool props = true;
  static constexpr bool skybox = true;
  static constexpr bool sfx = true;
  static constexpr bool weather = true;
  static constexpr bool flock = true;
  static constexpr bool mapProfile = false;
  static constexpr bool mcProfile = false;
};
