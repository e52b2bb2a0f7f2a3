/*
 * Turns a registry path, with the value name in the path or in a second argument, into the node's
 * cached value. Recompute resolves the target, reads it through ReadValue and starts the watcher,
 * whose callback returns through OnKeyChanged to ReadValue. The nodes share one count of live
 * watchers, which Recompute raises and StopWatching lowers.
 */
#include "tesk/core/expressions/FunctionCallRegKeyValueExpression.h"

#include "tesk/base/RegistryKey.h"
#include "tesk/base/RegistryPath.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/core/expressions/ExpressionPropagation.h"

#include <cstring>
#include <cwchar>
#include <memory>
#include <new>

namespace tesk {

namespace {

// Equals the number of nodes whose watcherCounted_ is set; flag and count change together.
int32_t g_liveWatchers = 0;

}  // namespace

FunctionCallRegKeyValueExpression::~FunctionCallRegKeyValueExpression()
{
    // The watcher holds a raw pointer to this node as user data, so it stops before the members
    // go.
    StopWatching();
}

int32_t FunctionCallRegKeyValueExpression::GetLiveWatcherCount()
{
    return g_liveWatchers;
}

void FunctionCallRegKeyValueExpression::StopWatching()
{
    watcher_.Stop();
    // The flag lets StopWatching run twice: the second call finds it clear and leaves the count
    // alone.
    if (watcherCounted_) {
        --g_liveWatchers;
        watcherCounted_ = false;
    }
}

bool FunctionCallRegKeyValueExpression::Recompute()
{
    const ExpressionNodeList& arguments = GetArguments();
    HKEY root = nullptr;
    WideString keyPath;
    WideString valueName;
    bool ok = arguments.GetCount() >= 1 && arguments.GetCount() <= 2 &&
        SplitRegistryPath(arguments.At(0)->GetText(), root, keyPath, valueName);
    if (ok && arguments.GetCount() == 2) {
        // The second argument names the value; a path that names one as well
        // is ambiguous.
        ok = valueName.IsEmpty() && valueName.Assign(arguments.At(1)->GetText());
    }
    if (!ok) {
        watching_ = false;
        root_ = nullptr;
        keyPath_.Clear();
        valueName_.Clear();
        StopWatching();
        return CachedValue().SetUndefined();
    }
    if (watching_ && root == root_ && StrEquals(keyPath.CStr(), keyPath_.CStr()) &&
        StrEquals(valueName.CStr(), valueName_.CStr()))
        return false;

    root_ = root;
    keyPath_ = std::move(keyPath);
    valueName_ = std::move(valueName);
    // Says that a target is set, not that a watcher runs: it stays true past the watcher limit.
    watching_ = true;
    const bool changed = ReadValue();
    // A node already counted may move its watcher to another key even with 256 live, since it
    // reuses its own place.
    if (!watcherCounted_ && g_liveWatchers >= kMaxRegKeyValueWatchers) {
        watcher_.Stop();
        return changed;
    }
    if (watcher_.Start(root_, keyPath_.CStr(), &OnKeyChanged, this)) {
        if (!watcherCounted_) {
            ++g_liveWatchers;
            watcherCounted_ = true;
        }
    } else {
        StopWatching();
    }
    return changed;
}

bool FunctionCallRegKeyValueExpression::ReadValue()
{
    RegistryKey key;
    if (!root_ || !key.Open(root_, keyPath_.CStr(), KEY_QUERY_VALUE, false))
        return CachedValue().SetUndefined();
    // One read into a bounded buffer: a value that grows between a size query
    // and the read cannot make it larger.
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[kMaxRegKeyValueBytes]);
    if (!buffer)
        return CachedValue().SetUndefined();
    DWORD type = REG_NONE;
    DWORD size = kMaxRegKeyValueBytes;
    if (RegQueryValueExW(key.Get(), valueName_.CStr(), nullptr, &type, buffer.get(), &size) != ERROR_SUCCESS)
        return CachedValue().SetUndefined();
    if (type == REG_DWORD && size == sizeof(DWORD)) {
        int32_t number;
        // The bits are taken as signed, so a stored 0xFFFFFFFF becomes -1.
        std::memcpy(&number, buffer.get(), sizeof(number));
        return CachedValue().SetNumber(number);
    }
    if (type == REG_SZ) {
        // Stored strings need not end in a terminator.
        const auto* units = reinterpret_cast<const wchar_t*>(buffer.get());
        // size counts bytes: "abcd" with its terminator is 10 bytes, so at most 5 units are
        // searched and the length is 4.
        const size_t length = wcsnlen(units, size / sizeof(wchar_t));
        WideString text;
        if (!text.Assign(units, static_cast<int32_t>(length)))
            return CachedValue().SetUndefined();
        return CachedValue().SetString(text.CStr());
    }
    return CachedValue().SetUndefined();
}

void FunctionCallRegKeyValueExpression::OnKeyChanged(RegistryWatcher*, void* userData)
{
    auto* node = static_cast<FunctionCallRegKeyValueExpression*>(userData);
    // The listeners may drop the last reference while they are told.
    ExpressionNodeRef keep(node);
    // The watcher follows the key, so a change that leaves this value as it was ends here.
    if (node->ReadValue())
        PropagateValueChange(node);
}

}  // namespace tesk
