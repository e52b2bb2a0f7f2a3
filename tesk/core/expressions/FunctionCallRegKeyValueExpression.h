#pragma once

// A registry value, REG_DWORD as a number and REG_SZ as a string, followed
// through a registry watcher on its key: a change of the key reads the value
// again and tells the listeners when it changed. A key that does not exist
// gives undefined until it is created.
//
// Two bounds keep markup from making the process read or watch without
// limit: a string value longer than kMaxRegKeyValueBytes reads as undefined,
// and beyond kMaxRegKeyValueWatchers live watchers a node reads its value
// once but does not follow it.

#include "tesk/base/WideString.h"
#include "tesk/core/expressions/FunctionCallExpression.h"
#include "tesk/core/runtime/RegistryWatcher.h"

#include <windows.h>

namespace tesk {

constexpr DWORD kMaxRegKeyValueBytes = 64 * 1024;
constexpr int32_t kMaxRegKeyValueWatchers = 256;

class FunctionCallRegKeyValueExpression : public FunctionCallExpression {
public:
    explicit FunctionCallRegKeyValueExpression(int32_t functionId) : FunctionCallExpression(functionId) {}
    ~FunctionCallRegKeyValueExpression() override;

    // Splits the path argument; watches and reads unless the node already
    // watches the same value.
    bool Recompute() override;
    // Reads the watched value into the cached value; true when it changed.
    bool ReadValue();

    bool IsWatching() const { return watching_; }
    const RegistryWatcher& GetWatcher() const { return watcher_; }
    // The watchers that run in the process.
    static int32_t GetLiveWatcherCount();

private:
    static void OnKeyChanged(RegistryWatcher* watcher, void* userData);
    void StopWatching();

    HKEY root_ = nullptr;
    WideString keyPath_;
    WideString valueName_;
    bool watching_ = false;
    bool watcherCounted_ = false;
    RegistryWatcher watcher_;
};

}  // namespace tesk
