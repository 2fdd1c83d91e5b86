#pragma once
#include "engine/core/MonoBehaviour.h"

namespace mireholt {

// Keeps the scene object that carries it alive across every later scene load.
class PersistentObject : public engine::MonoBehaviour {
public:
    void Awake() override;
};

} // namespace mireholt
