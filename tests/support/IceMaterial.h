// Ice: no friction, no bounce, every tangential speed kept. A rock let go on
// it in an open valley slides to and fro until the engine gives up on it.
#pragma once

#include "model/TalusimSlopeType.h"

inline CTalusimSlopeType* MakeIce(CTalusimSlopeType* material) {
    material->SetRnMean(0.0);
    material->SetRnStdDev(0.0);
    material->SetRtMean(1.0);
    material->SetRtStdDev(0.0);
    material->SetFrictionAngleMean(0.0);
    material->SetFrictionAngleStdDev(0.0);
    return material;
}
