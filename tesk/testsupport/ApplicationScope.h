#pragma once

#include "tesk/base/TeskApplication.h"

namespace tesk_test {

// The framework's application object for one scope. A framework singleton
// built without it has no clean-up and lives until the process ends, where
// every later test of the program would meet it; under the scope it is freed
// again by the shutdown. Not for nesting: the scope shuts down whatever
// application object is current when it ends.
class ApplicationScope {
public:
    ApplicationScope() : initialized_(tesk::TeskApplication::Initialize(false)) {}
    ~ApplicationScope()
    {
        if (initialized_)
            tesk::TeskApplication::Shutdown();
    }
    ApplicationScope(const ApplicationScope&) = delete;
    ApplicationScope& operator=(const ApplicationScope&) = delete;

    bool IsInitialized() const { return initialized_; }

private:
    bool initialized_;
};

}  // namespace tesk_test
