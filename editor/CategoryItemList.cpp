/*
 * Appends a definition under its own name, refusing null before the name is read.
 */
#include "editor/CategoryItemList.h"

namespace mireholt {

void CategoryItemList::Add(ItemDefinition* definition) {
    if (!definition) throw engine::MissingReferenceException("CategoryItemList::Add needs a definition");
    Entries.emplace_back(definition->name(), definition);
}

} // namespace mireholt
