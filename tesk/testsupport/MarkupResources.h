#pragma once

// Markup documents for the parser tests, served as resources of the
// application's module through its resource provider: found by name without
// regard to case and without the options, as a module's resources are. Every
// markup request is counted, files too; after the budget every further one
// is answered with nothing, so a parse that would include without end stops
// with a missing document instead.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tesk {
class ResourceLocation;
}

namespace tesk_test {

// Installs itself as the resource provider of the running application.
class MarkupProvider {
public:
    explicit MarkupProvider(int budget);
    ~MarkupProvider();
    MarkupProvider(const MarkupProvider&) = delete;
    MarkupProvider& operator=(const MarkupProvider&) = delete;

    // UTF-8 markup served for the resource name; a name set again is replaced.
    void Set(const std::wstring& name, const std::string& document);
    // Markup requests so far, for files and resources, refused ones too.
    int Requests() const { return requests_; }

private:
    static bool Serve(const tesk::ResourceLocation& location, const wchar_t* resourceType, const void** data,
        uint32_t* size, void (**freeData)(const void* data));

    std::vector<std::pair<std::wstring, std::string>> documents_;
    int budget_;
    int requests_ = 0;
};

}  // namespace tesk_test
