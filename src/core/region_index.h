#pragma once
// A strip of regions side by side (a toolbar picture cut into parts): which one a position falls in.
#include <QList>

struct Region {
    int start = 0;
    int width = 0;
};

// The 1-based index of the first region with position < start + width; the number of regions when
// none is (a position past the strip counts as its last region).
int find_region_index(const QList<Region>& regions, int position);
