// The host's lock over the module's stored settings as a whole. The module's
// store opens, sets and closes the settings key once for each of the ten
// values, so two runs that save at once could leave values of both, and a run
// that loads while another saves could start with such a mix. A save (the
// factory's Exit) holds the lock exclusively, a load (its Init) shared.
//
// On Linux the lock is an flock on a file of its own beside the stand-in's
// registry file, its name plus ".settings.lock" (made when missing): not the
// registry file, which every change replaces by a rename, and not the
// stand-in's ".lock", which the stand-in takes for every single value and
// which a lock of this process would then keep from it. On Windows it is
// LockFileEx on Wexa\di3vud-host\settings.lock in the user's local
// application data folder: shared and exclusive like flock, and let go by the
// system when the process ends, however it ends.
#pragma once

#include <string>

class CSettingsLock
{
public:
    enum class EMode
    {
        shared,
        exclusive,
    };

    CSettingsLock() = default;
    ~CSettingsLock();
    CSettingsLock(const CSettingsLock&) = delete;
    CSettingsLock& operator=(const CSettingsLock&) = delete;

    // Takes the lock, waiting for other holders k_iWaitSeconds at most; false
    // with a one-line reason when they keep it longer. Where no lock file can
    // be opened or made (a folder that cannot be written or is missing), no
    // settings can be stored there either: the call then holds nothing and
    // says true.
    bool Take(EMode eMode, std::string& sError);

    static constexpr int k_iWaitSeconds = 20;

private:
#ifdef _WIN32
    void* m_hFile = nullptr;
#else
    int m_iFd = -1;
#endif
};
