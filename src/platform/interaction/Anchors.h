#pragma once
// Mount points of a character are child objects found by part of their name.

#include <string_view>

namespace engine {
class Transform;
}

namespace interaction {

/// The first active object, depth first and pre-order starting with `root`
/// itself, whose name contains `text`; null when none. Inactive objects
/// and everything below them are skipped.
engine::Transform* findActiveNameContaining(engine::Transform& root, std::string_view text);

/// The same for an exact name.
engine::Transform* findActiveNamed(engine::Transform& root, std::string_view name);

}  // namespace interaction
