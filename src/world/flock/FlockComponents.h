#pragma once
// Makes the flock controller known to object and scene templates by name
// ("components": [{"type": "SimpleFlockController", ...}]); the entry's
// other keys are its settings under their field names ("_childAmount": 20,
// "_childPrefabName": "Crow", ...). A setting of the wrong type, a number
// that is not finite or an unknown bird name refuses the entry. Safe to
// call any number of times.

namespace FlockComponents {

void Register();

}  // namespace FlockComponents
