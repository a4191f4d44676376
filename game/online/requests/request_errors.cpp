#include "game/online/requests/request_errors.h"

namespace nomzo {

EHeaderXCode RequestErrorsMod::CheckAndSetValidErrorForModule(int errValue) const {
    // The module number is small and the header's number was read as a 32-bit
    // value; the sum is taken wide so a huge header cannot overflow.
    const long long v =
        static_cast<long long>(errValue) +
        static_cast<long long>(static_cast<int>(m_eMod)) * RequestErrorsGlobals::XModOffset;
    if (v < INT32_MIN || v > INT32_MAX) return EHeaderXCode::UNDEFINED;
    return m_arrHashCodes.contains(static_cast<int>(v)) ? static_cast<EHeaderXCode>(v)
                                                        : EHeaderXCode::UNDEFINED;
}

void RequestErrorsMod::AddExistingEnumValues(int first, int count) {
    m_arrHashCodes.clear();
    for (int v = first; v < count; ++v) {
        if (!kiln::EnumName(static_cast<EHeaderXCode>(v)).empty()) m_arrHashCodes.insert(v);
    }
}

void RequestErrorsModApp::Init() {
    m_eMod = EHeaderXMod::APP;
    AddExistingEnumValues(1, 3);
}

void RequestErrorsModApi::Init() {
    m_eMod = EHeaderXMod::API;
    AddExistingEnumValues(1001, 1028);
}

void RequestErrorsModJwt::Init() {
    m_eMod = EHeaderXMod::JWT;
    AddExistingEnumValues(2001, 2004);
}

RequestErrorsManager& RequestErrorsManager::Instance() {
    static RequestErrorsManager instance;
    return instance;
}

void RequestErrorsManager::Init() {
    m_arrMod.clear();
    m_arrMod[0] = std::make_unique<RequestErrorsModApp>();
    m_arrMod[1] = std::make_unique<RequestErrorsModApi>();
    m_arrMod[2] = std::make_unique<RequestErrorsModJwt>();
}

void RequestErrorsManager::CheckAndSetError(int nModVal, int nCodeVal, EHeaderXMod& eMod,
                                            EHeaderXCode& eCode) {
    if (m_arrMod.empty()) Init();
    eMod = EHeaderXMod::UNDEFINED;
    eCode = EHeaderXCode::UNDEFINED;
    const auto found = m_arrMod.find(nModVal);
    if (found == m_arrMod.end()) return;
    eMod = static_cast<EHeaderXMod>(nModVal);
    eCode = found->second->CheckAndSetValidErrorForModule(nCodeVal);
}

}  // namespace nomzo
