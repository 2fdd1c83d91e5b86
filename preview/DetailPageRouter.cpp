/*
 * Combines two items into one page number: a shield with a page of its own comes first, and the
 * cape's result is the fallback for the rest.
 */
#include "preview/DetailPageRouter.h"

#include "preview/CatalogueNames.h"

namespace mireholt {

int DetailPageRouter::GetPageIndex(const CatalogItem* cape, const CatalogItem* shield) {
    const int base = cape && cape->ruleFlag[0] ? 1 : 0;
    if (!shield) return base;
    const std::string& id = shield->id;
    const bool marked = shield->ruleFlag[7];
    using N = CatalogueNames;
    if (id == N::PageIdFor2) return 2;
    if (id == N::PageIdFor3) return 3;
    if (id == N::PageIdFor4) return 4;
    if (id == N::PageIdFor5) return 5;
    if (id == N::PageIdFor6) return 6;
    if (id == N::PageIdFor7) return 7;
    if (id == N::PageIdFor9) return marked ? 9 : base;
    if (id == N::PageIdFor10) return marked ? 10 : base;
    if (id == N::PageIdFor11) return 11;
    // An unlisted shield shares page 8 when marked; otherwise the cape decides between 0 and 1.
    return marked ? 8 : base;
}

} // namespace mireholt
