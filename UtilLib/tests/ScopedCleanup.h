#pragma once

#include <utility>

namespace utillib {

// Runs a clean-up when its scope ends, also when a failed assertion leaves the
// test early, so no registry key, file or setting outlives the test.
template <class Cleanup>
class ScopeExit {
public:
    explicit ScopeExit(Cleanup cleanup) : cleanup_(std::move(cleanup)) {}
    ~ScopeExit() { cleanup_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Cleanup cleanup_;
};

}  // namespace utillib
