#pragma once
// The median of a bench's figures, for counters that report one figure of many runs.

#include <algorithm>
#include <vector>

namespace lexoran::test_support {

// The middle value (the upper one of an even count); 0 for none.
inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace lexoran::test_support
