#pragma once
// Makes the monster, projectile and world-bar components known to object
// templates by their names, with their settings (each entry's other keys):
//
//   {"type": "Monster",
//    "firedPosition": [x, y, z],          the muzzle in the monster's space
//    "bulletPrefab": node,                a template node carrying an ETFXProjectileScript
//    "fireDelay": 0.5,                    seconds of real time from "Attack" to the shot
//    "maxRoamTime": 10,                   the longest roam leg in seconds
//    "audioGetHit": "Sounds/...",         a built-in sound (engine::Resources)
//    "shield": "Shield"}                  the shield's path below the monster
//   {"type": "ETFXProjectileScript",
//    "projectileParticle": node,          the flying effect, made a child of the projectile
//    "impactParticle": node,              made where it hits
//    "muzzleParticle": node or null,      made where it leaves
//    "trailParticles": ["Trail", ...],    names below the flying effect, shed at the hit
//    "impactNormal": [x, y, z]}
//   {"type": "BloodMono"}
//   {"type": "SelfBloodMono", "InitMax": 100, "Target": "path/of/object"}
//   {"type": "UIForwardCameraMono", "IsFrontToCamera": false}
//
// Every key is optional; a key of the wrong kind refuses the template.

namespace MonsterComponents {

/// Registers the kinds once per engine run (later calls do nothing).
void Register();

}  // namespace MonsterComponents
