#pragma once
// Makes the weather components known to object templates by name
// ("components": [{"type": ...}]): "WeatherBase", "ThunderAndLightning",
// "LightningFlash" and "RainRipples" (settings: "positionOffset", three
// numbers). Safe to call any number of times.

namespace WeatherComponents {

void Register();

}  // namespace WeatherComponents
