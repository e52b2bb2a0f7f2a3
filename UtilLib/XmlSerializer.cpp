#include "XmlSerializer.h"

struct COvXmlSerializer::Impl {};

COvXmlSerializer::COvXmlSerializer(XmlRootResolver, uint32_t) : m_impl(std::make_unique<Impl>()) {}
COvXmlSerializer::~COvXmlSerializer() = default;

HRESULT COvXmlSerializer::DeserializeMapFromFile(const wchar_t*, bool, void**, XmlCastFunction) {
    return HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);
}
HRESULT COvXmlSerializer::PushStructure(const XmlMapNode*, const wchar_t*, void*) {
    return HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);
}
