#pragma once

namespace kvx {
// The cores this process may run on (its affinity, which a shared machine or
// taskset narrows), at least 1: work is shared between that many threads.
unsigned UsableCores();
} // namespace kvx
