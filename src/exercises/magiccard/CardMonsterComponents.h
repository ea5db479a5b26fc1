#pragma once
// Makes the card monster components known to object templates by their
// names, with their settings (each entry's other keys; every key optional,
// a key of the wrong kind refuses the template):
//
//   {"type": "CardMoveMono1" | "CardMoveMono2" | "CardMoveMono3",
//    "localFirePosition": [x, y, z],      where beams leave, in the monster's space
//    "localGetHitPosition": [x, y, z],    where hits and popups go, in the monster's space
//    "bulletPrefab": node or "Prefabs/...",   the projectile: a template node carrying a
//                                         CardProjectileScript, or a built-in template's name
//    "attackSmoke": "Fart",               the taunt cloud's path below the monster
//    "deathSmoke": "DeathSmoke",          the death cloud's path below the monster
//    "deathSound": "Sounds/...",          a built-in sound (engine::Resources) for the death
//    "maxRoamTime": 10, "maxDashTime": 2}
//   {"type": "CardProjectileScript",
//    "beamStart": "BeamStart", "beamEnd": "BeamEnd", "beam": "Beam",   paths below the projectile
//    "beamEndOffset": 1, "textureScrollSpeed": 8, "textureLengthScale": 3}
//   {"type": "CardFillBlankMono", "smoke": "Smoke"}
//   {"type": "FrameAniMono", "DelayFrameOfUpdate": 5,
//    "Card_n": ["Textures/...", ...], "Card_v", "Card_adj", "Card_adv", "Card_group", "Card_other"}
//                                         picture sets as built-in textures, in frame order

namespace CardMonsterComponents {

/// Registers the kinds once per engine run (later calls do nothing).
void Register();

}  // namespace CardMonsterComponents
