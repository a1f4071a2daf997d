/*
 * Collects the interfaces the host needs from one MP3 target and turns a module status into text
 * for error messages. Query must run after pUnknown is set, and the members count as usable once
 * it has returned an empty string.
 */
#include "module/Target.h"

#include <cstdio>
#include <utility>

std::string STarget::Query()
{
    IUnknown* p = pUnknown.Get();
    pLocation = TComPtr<IURLHolderW>::Query(p, IID_IURLHolderW);
    pWriter = TComPtr<IAudioRawWriter>::Query(p, IID_IAudioRawWriter);
    pProcess = TComPtr<IProcess>::Query(p, IID_IProcess);
    pInfo = TComPtr<IInfoWriterW>::Query(p, IID_IInfoWriterW);
    pComment = TComPtr<ICommentW>::Query(p, IID_ICommentW);
    pTrack = TComPtr<ITrackNumber>::Query(p, IID_ITrackNumber);
    pSettings = TComPtr<IGetMp3EncSet>::Query(p, IID_IGetMp3EncSet);
    const std::pair<bool, const char*> aNeeded[] = {
        {bool(pLocation), "IURLHolderW"},   {bool(pWriter), "IAudioRawWriter"}, {bool(pProcess), "IProcess"},
        {bool(pInfo), "IInfoWriterW"},      {bool(pComment), "ICommentW"},      {bool(pTrack), "ITrackNumber"},
        {bool(pSettings), "IGetMp3EncSet"},
    };
    // The first gap ends the search, so the table's order decides which name is reported when
    // several are missing.
    for (const auto& [bHave, pszName] : aNeeded)
        if (!bHave)
            return pszName;
    return {};
}

std::string StatusSuffix(IStatus* pStatus)
{
    if (pStatus == nullptr)
        return {};
    // Ten characters and the terminator need 11 bytes: code 5 gives "0x00000005".
    char szCode[16];
    std::snprintf(szCode, sizeof szCode, "0x%08X", pStatus->GetCode());
    std::string s = std::string(" (module status ") + szCode;
    const char* pszText = pStatus->GetText();
    if (pszText != nullptr && pszText[0] != '\0')
        s += std::string(": ") + pszText;
    return s + ")";
}
