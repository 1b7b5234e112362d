/*
 * Turns slider positions into the engine's integer speech values and the tag string that carries
 * them.
 */
#include "docs/unitTTSAttribute.h"

#include <cmath>

int32_t TTSSpeedValue(float AValue)
{
    if (AValue >= 100.0f)
        return static_cast<int32_t>(std::nearbyint(AValue));
    // Example: 97 halves to 48.5, which rounds to 48 and gives 98; 120 stays 120.
    return static_cast<int32_t>(std::nearbyint(AValue / 2.0f)) + 50;
}

int32_t TTSAttrValue(float AValue) { return static_cast<int32_t>(std::nearbyint(AValue)); }

QString TTSTagStringOf(int32_t ASpeed, int32_t AVolume, int32_t APitch)
{
    return QStringLiteral("<speed=\"%1\"></speed><volume=\"%2\"></volume><pitch=\"%3\"></pitch>").arg(ASpeed).arg(AVolume).arg(APitch);
}
