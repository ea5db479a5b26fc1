// The three speech-attack overlays' templates, made here once for all users.

#include "world/overlays/Parachute.h"
#include "world/overlays/Railing.h"
#include "world/overlays/ShootMonster.h"

template class SpeechOverlayCmd<ParachuteFamily>;
template class SpeechOverlayView<ParachuteFamily>;
template class SpeechOverlayCmd<RailingFamily>;
template class SpeechOverlayView<RailingFamily>;
template class SpeechOverlayCmd<ShootMonsterFamily>;
template class SpeechOverlayView<ShootMonsterFamily>;
