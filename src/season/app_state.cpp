#include "app_state.h"

#include <algorithm>

namespace kestrel {

int CapCurrentWeek(int week, int maxWeeks)
{
    // Below the first week no picker line would be selected at all.
    return std::max(FirstWeek, std::min(week, maxWeeks));
}

} // namespace kestrel
