#include "platform/Random.h"

#include <QTime>
#include <cmath>

namespace platform {

int drawIndex(IRandom& random, int n) {
    const int index = static_cast<int>(std::floor(random.next() * n));
    // A generator that returned 1.0 would otherwise index past the end.
    return index >= n ? n - 1 : index;
}

double SystemRandom::next() {
    return std::generate_canonical<double, 53>(m_engine);
}

void SystemRandom::seedFromTime() {
    m_engine.seed(static_cast<unsigned long long>(QTime::currentTime().msecsSinceStartOfDay()));
}

} // namespace platform
