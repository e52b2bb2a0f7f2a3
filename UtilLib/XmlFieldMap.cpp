#include "UtilLib/XmlFieldMap.h"

#include <cwchar>
#include <mutex>

namespace utillib {

namespace {

// Maps are completed on first use from any thread; a derived class completes
// its base's map while holding the lock, hence recursive.
std::recursive_mutex& MapLock()
{
    static std::recursive_mutex lock;
    return lock;
}

const XmlFieldMapEntry* MapOf(const XmlMapChain* chain, XmlMapKind kind)
{
    if (!chain || !chain->node)
        return nullptr;
    return kind == XmlMapKind::Attributes ? chain->node->attributes : chain->node->children;
}

const XmlMapChain* NextChain(const XmlMapChain* chain)
{
    return chain->base ? chain->base : chain->back;
}

bool RowAnswers(const XmlFieldMapEntry& row, const wchar_t* name)
{
    if (row.name && std::wcscmp(row.name, name) == 0)
        return true;
    return row.nameMatcher && row.nameMatcher(name);
}

// A chain that never leads back to its start (a malformed back link) must not
// hang the reader.
constexpr int kMaxChainsWalked = 64;

}  // namespace

const XmlFieldMapEntry* FindXmlMapRow(const XmlMapChain* start, XmlMapKind kind, const wchar_t* name,
    XmlMapPosition* position, bool quick, const XmlMapChain** owner)
{
    if (!start || !name)
        return nullptr;
    const XmlMapChain* chain = start;
    const XmlFieldMapEntry* const startMap = MapOf(start, kind);
    const XmlFieldMapEntry* row = startMap;
    // Only a position in the start chain's own map may be resumed: one left
    // in a base class's map would let that map answer before the derived
    // map that hides its rows.
    if (quick && position && position->chain == start && position->row)
        row = position->row;
    const XmlMapChain* const firstChain = chain;
    const XmlFieldMapEntry* const firstRow = row;
    int chainsWalked = 0;
    for (;;) {
        if (row && row->type != XmlEnd) {
            if (RowAnswers(*row, name)) {
                // Resumed part-way: the start map's rows before the resumed
                // one still come before any other chain's rows.
                if (chain != start) {
                    for (const XmlFieldMapEntry* skipped = startMap; skipped && skipped != firstRow; ++skipped) {
                        if (RowAnswers(*skipped, name)) {
                            row = skipped;
                            chain = start;
                            break;
                        }
                    }
                }
                if (position)
                    *position = XmlMapPosition {chain, row};
                if (owner)
                    *owner = chain;
                return row;
            }
            ++row;
        } else {
            chain = NextChain(chain);
            if (!chain || ++chainsWalked > kMaxChainsWalked)
                return nullptr;
            row = MapOf(chain, kind);
        }
        if (chain == firstChain && row == firstRow)
            return nullptr;
    }
}

const XmlMapChain* IOvXmlSerialize::ChainFor(
    bool alternate, const XmlMapChain* parent, const XmlMapNode* node, const XmlMapChain* base)
{
    std::lock_guard<std::recursive_mutex> guard(MapLock());
    XmlMapChain& chain = alternate ? alternateChain_ : chain_;
    if (alternate) {
        static const XmlFieldMapEntry emptyMap[] = {XmlMapEnd()};
        static const XmlMapNode emptyNode = {L"", emptyMap, emptyMap};
        node = &emptyNode;
        base = nullptr;
    }
    chain.object = this;
    chain.back = parent ? parent : &chain;
    chain.base = base;
    chain.node = node;
    return &chain;
}

void IOvXmlSerialize::CompleteMapOnce(bool& done, void (*complete)(void* context), void* context)
{
    std::lock_guard<std::recursive_mutex> guard(MapLock());
    if (!done) {
        complete(context);
        done = true;
    }
}

}  // namespace utillib
