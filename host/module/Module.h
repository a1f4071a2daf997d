// Loads the plug-in module like a host does: the dynamic loader and the two
// exports, nothing else of the module.
#pragma once

#include <cstdint>
#include <string>

#include <wexa/comptr.h>
#include <wexa/component.h>
#include <wexa/exports.h>

class CModule
{
public:
    CModule() = default;
    ~CModule();
    CModule(const CModule&) = delete;
    CModule& operator=(const CModule&) = delete;

    // False with a one-line reason in sError when the file is missing, is no
    // loadable module, or lacks one of the two exports.
    bool Load(const std::string& sPath, std::string& sError);

    // Leaves the module loaded at the end: for a module that says it is not
    // ready to finish, since objects of it may still be in use.
    void KeepLoaded() { m_bKeepLoaded = true; }
    // Lets the module go now, unless it is to be kept; true when it is gone.
    bool Unload();

    PFN_WEXA_PLUGIN_GetPrimaryAudioObject GetPrimaryAudioObject = nullptr;
    PFN_WEXA_PLUGIN_ReadyToFinish ReadyToFinish = nullptr;

private:
    void* m_hModule = nullptr;
    bool m_bKeepLoaded = false;
};

// Component iIndex of a loaded module, through the primary object's list,
// with one reference; empty when the module has none there.
TComPtr<IAudioComponent> ComponentOf(CModule& module, int32_t iIndex = 0);

// The module next to the running program.
std::string DefaultModulePath();
