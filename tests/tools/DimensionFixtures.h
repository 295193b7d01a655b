// Dimensions as a tools file gives them, for the tools' tests.
#pragma once

#include <memory>
#include "tools/ToolDimLength.h"

// A length dimension from v0 to v1 with its handle at h.
inline std::unique_ptr<CToolDimLength> MakeLength(CVector2D v0, CVector2D v1, CVector2D h, int style)
{
    auto tool = std::make_unique<CToolDimLength>();
    tool->SetStartPoint(v0);
    tool->SetEndPoint(v1);
    CVectorArray extra;
    extra.Add(v1);
    extra.Add(h);
    extra.Add(v0);
    tool->ApplyDimensionVertices(extra, true, true, style);
    return tool;
}
