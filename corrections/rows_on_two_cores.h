#pragma once
#include "corrections/correction_session.h"
#include "merge/split_work.h"

#include <algorithm>
#include <cstdint>

namespace tessary {

// Makes the rows [0, height) of a correction with `row(r)` on both cores: a band of rows at a
// time is split between the calling thread and a helper, and `progress` hears of the band's rows
// on the calling thread once the band is done (it may paint). Each row must write only its own
// output row, so the bytes are those of one row after the other.
template <class Row> void correctRowsOnTwoCores(int32_t height, const RowProgress& progress, const Row& row)
{
    const int32_t band = std::max<int32_t>(64, height / 16);
    for (int32_t from = 0; from < height; from += band) {
        const int32_t to = std::min(height, from + band);
        splitInTwo(from, to, 8, true, [&row](int32_t a, int32_t b) {
            for (int32_t r = a; r < b; ++r)
                row(r);
        });
        if (progress)
            for (int32_t r = from; r < to; ++r)
                progress(r);
    }
}

} // namespace tessary
