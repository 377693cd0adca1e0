#pragma once

#include <random>

// The program's one uniform generator of values in [0, 1).
namespace platform {

class IRandom {
public:
    virtual ~IRandom() = default;
    virtual double next() = 0;
    virtual void seedFromTime() = 0;
};

// A draw among n things: Int(random x n).
int drawIndex(IRandom& random, int n);

class SystemRandom final : public IRandom {
public:
    double next() override;
    void seedFromTime() override;

private:
    std::mt19937_64 m_engine{0};
};

} // namespace platform
