#pragma once
// The bird kinds a flock can be made of. Each kind's object template is a
// content package of its own, named after the kind in lower case, so adding
// a kind means adding a package, not code.

#include <string>

enum class SimpleBirdName { Crow = 0, Eagle = 1, Pigeon = 2, Sparrow = 3, Seagull = 4 };

namespace SimpleBirdNames {

/// The member's name as written ("Crow"); "" for a value that is no member.
std::string Name(SimpleBirdName bird);
/// The kind's package: "flock/" + lower-case name + ".ab".
std::string PackagePath(SimpleBirdName bird);
/// The kind named `name` (case as written); false when no member has that name.
bool Parse(const std::string& name, SimpleBirdName& bird);

}  // namespace SimpleBirdNames
