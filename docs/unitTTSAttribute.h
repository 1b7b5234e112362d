#pragma once
// The speech attributes (speed, volume, pitch) as the engine takes them.
#include <QString>
#include <cstdint>

// The engine's value of a slider: speed 0 to 200 becomes 50 to 200 (values below 100 halved,
// plus 50); volume and pitch as they stand. Halves round to even.
int32_t TTSSpeedValue(float AValue);
int32_t TTSAttrValue(float AValue);

// <speed="S"></speed><volume="V"></volume><pitch="P"></pitch>
QString TTSTagStringOf(int32_t ASpeed, int32_t AVolume, int32_t APitch);
