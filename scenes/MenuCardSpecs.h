#pragma once
#include "scenes/CardGridLayout.h"

namespace mireholt::MenuCardSpecs {

// The preview tab's three start cards, as the menu builds them.
inline CardGridLayout::Spec Preview() {
    CardGridLayout::Spec s;
    s.cardSize = {236, 132};
    s.gap = {16, 16};
    s.count = 3;
    s.maxColumns = 3;
    s.footHeight = 20;
    return s;
}

// The links tab's four link cards and the row under them.
inline CardGridLayout::Spec Links() {
    CardGridLayout::Spec s;
    s.cardSize = {360, 64};
    s.gap = {12, 12};
    s.count = 4;
    s.maxColumns = 2;
    s.footGap = 20;
    s.footHeight = 30;
    return s;
}

} // namespace mireholt::MenuCardSpecs
