#pragma once
#include "engine/core/MonoBehaviour.h"

namespace mireholt {

// The editor's tool that draws a shape of the current item into a rectangle. While Active, the
// place tool neither places, erases nor shows its preview.
class AreaShapeTool : public engine::MonoBehaviour {
public:
    // The tool is open; false at start.
    bool Active = false;

    std::string TypeName() const override { return "AreaShapeTool"; }
};

} // namespace mireholt
