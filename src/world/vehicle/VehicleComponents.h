#pragma once
// Makes the vehicle known to object templates by name, with its settings
// (the entry's other keys):
//
//   {"type": "Vehicle",
//    "normalVehicle": "Body",             paths below the vehicle object: the intact
//    "brokenVehicle": "Wreck",            model (its animator drives), the broken one
//    "weapon": "Body/Gun",                and the gun
//    "initPerspective": {"start": pose, "end": pose, "duration": 2},
//    "TPPerspectives": [pose, ...],       element 0 is the default view
//    "bulletPrefab": node}                a template node carrying an ETFXProjectileScript
//
// with pose = {"localPosition": [x, y, z], "localEulerAngles": [x, y, z]}
// (both optional, default zero). Every key is optional; a key of the wrong
// kind refuses the template. The projectile's kinds are registered too, so
// that the bullet can be made.

namespace VehicleComponents {

/// Registers the kinds once per engine run (later calls do nothing).
void Register();

}  // namespace VehicleComponents
