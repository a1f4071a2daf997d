// di3vud-host info [MODULE]: what the module says about itself.
#include <cstdio>

#include <wexa/wexa.h>

#include <wexa/comptr.h>
#include "cli/Commands.h"
#include "module/Module.h"
#include "platform/Text.h"

namespace
{

// The module's texts, shown escaped as every text from outside.
std::string Shown(const char* psz)
{
    // A null pointer cannot become a std::string, so a text the module does not supply prints as
    // empty quotes.
    return ShownText(psz != nullptr ? psz : "");
}

void PrintComponent(int32_t iIndex, IAudioComponent* pComponent)
{
    std::printf("  component %d: type %d, name \"%s\"", iIndex, pComponent->GetType(),
                Shown(pComponent->GetName()).c_str());
    // This interface and the next are optional: when the query comes back empty, that part of the
    // line is left out and the component still counts as described.
    auto pVendor = TComPtr<IVendorInfo>::Query(pComponent, IID_IVendorInfo);
    if (pVendor)
        std::printf(", vendor \"%s\"%s", Shown(pVendor->GetVendorName()).c_str(),
                    pVendor->HasAboutBox() ? ", about box" : "");
    auto pExtensions = TComPtr<IExtEnum>::Query(pComponent, IID_IExtEnum);
    if (pExtensions)
    {
        std::printf(", writes");
        for (int32_t i = 0; i < pExtensions->GetExtCount(); ++i)
            std::printf(" .%s", Shown(pExtensions->GetExt(i)).c_str());
    }
    std::printf("\n");
}

}  // namespace

int RunInfoCommand(const std::string& sModule, const SGlobalOptions&)
{
    const std::string sPath = sModule.empty() ? DefaultModulePath() : sModule;

    CModule module;
    std::string sError;
    if (!module.Load(sPath, sError))
        return Fail(sError, k_iExitModule);
    std::printf("module: %s\n", ShownText(sPath).c_str());
    // ReadyToFinish is only reported, here and twice below; its value never changes the exit
    // status.
    std::printf("ready to finish after load: %d\n", module.ReadyToFinish());
    {
        // The inner block bounds the lifetime of the interface pointers. They let go of their
        // objects at its closing brace, so the last ReadyToFinish is asked without them, and on an
        // early return they still go before the module does.
        TComPtr<IUnknown> pPrimary;
        // Success with a null pointer is refused too, since the queries below work on the object.
        if (!module.GetPrimaryAudioObject(pPrimary.Put()) || !pPrimary)
            return Fail("module '" + sPath + "' handed out no primary object", k_iExitModule);
        auto pDescription = TComPtr<IAudioComponentW>::Query(pPrimary.Get(), IID_IAudioComponentW);
        auto pEnum = TComPtr<IComponentEnum>::Query(pPrimary.Get(), IID_IComponentEnum);
        if (!pDescription || !pEnum)
            return Fail("module '" + sPath + "': primary object lacks its component interfaces", k_iExitModule);
        std::printf("primary object: type %d, name \"%s\" (wide \"%s\")\n", pDescription->GetType(),
                    Shown(pDescription->GetName()).c_str(), ShownText(Utf8FromWide(pDescription->GetNameW())).c_str());
        const int32_t nComponents = pEnum->GetCount();
        std::printf("components: %d\n", nComponents);
        for (int32_t i = 0; i < nComponents; ++i)
        {
            // A fresh pointer in each pass gives up one component before the next is fetched.
            TComPtr<IAudioComponent> pComponent;
            if (!pEnum->GetComponent(i, pComponent.Put()) || !pComponent)
                return Fail("module '" + sPath + "': component " + std::to_string(i) + " is missing", k_iExitModule);
            PrintComponent(i, pComponent.Get());
        }
        std::printf("ready to finish while holding references: %d\n", module.ReadyToFinish());
    }
    std::printf("ready to finish after releasing them: %d\n", module.ReadyToFinish());
    return 0;
}
