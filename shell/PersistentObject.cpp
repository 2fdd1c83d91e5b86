/*
 * Marks its object on waking, before its Start can run.
 */
#include "shell/PersistentObject.h"

namespace mireholt {

void PersistentObject::Awake() { engine::Object::DontDestroyOnLoad(gameObject()); }

} // namespace mireholt
