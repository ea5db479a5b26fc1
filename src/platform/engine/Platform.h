#pragma once
// Which kind of device the game runs on, for the few places that take a
// different road on a phone (the speech hub records through the Android
// host there, and through the microphone on the desktop). This build always
// runs on the desktop; tests switch the kind to walk the phone roads against
// a scripted host. The kind goes back to the desktop with the other statics.

namespace engine {

enum class PlatformKind { Desktop, Android, IOS };

class Platform {
 public:
  static PlatformKind kind();                  // Desktop unless a test set another
  static void setKind(PlatformKind kind);      // tests
  static bool isAndroid() { return kind() == PlatformKind::Android; }
  static bool isDesktop() { return kind() == PlatformKind::Desktop; }
};

}  // namespace engine
