// Elastic ice: no friction, every bounce and every tangential speed kept. A
// rock let go on it high in a wide open valley bounces to and fro until the
// engine gives up on it (the hair under the surface an impact puts it is all
// it loses).
#pragma once

#include "model/TalusimSlopeType.h"

inline CTalusimSlopeType* MakeIce(CTalusimSlopeType* material) {
    material->SetRnMean(1.0);
    material->SetRnStdDev(0.0);
    material->SetRtMean(1.0);
    material->SetRtStdDev(0.0);
    material->SetFrictionAngleMean(0.0);
    material->SetFrictionAngleStdDev(0.0);
    return material;
}
