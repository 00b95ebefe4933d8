#include "core/region_index.h"

int find_region_index(const QList<Region>& regions, int position) {
    for (int index = 0; index < regions.size(); ++index)
        if (double(position) - (double(regions[index].start) + regions[index].width) < -0.0000001)
            return index + 1;
    return int(regions.size());
}
