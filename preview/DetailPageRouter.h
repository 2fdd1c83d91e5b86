#pragma once
#include "preview/CatalogItem.h"

namespace mireholt {

// Which of the preview's twelve detail pages fits the worn cape (slot 5) and shield (slot 9):
// 0 by default, 1 for a cape with the first rule flag, 2 … 11 for shields with pages of their
// own (pages 8, 9 and 10 only for shields with the eighth rule flag). Either item may be none.
class DetailPageRouter {
public:
    static int GetPageIndex(const CatalogItem* cape, const CatalogItem* shield);
};

} // namespace mireholt
