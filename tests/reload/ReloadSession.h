// What the load and unload tests and the soak benchmark share: loading a
// library and seeing whether it is still mapped, and one whole host session
// with the plug-in module.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "module/Module.h"

// A library loaded by path, unloaded at the end (or by Unload).
class CLoadedLibrary
{
public:
    CLoadedLibrary() = default;
    ~CLoadedLibrary() { Unload(); }
    CLoadedLibrary(const CLoadedLibrary&) = delete;
    CLoadedLibrary& operator=(const CLoadedLibrary&) = delete;

    bool Load(const std::string& sPath);
    void* Find(const char* pszName) const;
    void Unload();

private:
    void* m_hLibrary = nullptr;
};

// A file beside the running program.
std::string BesideProgram(const std::string& sFileName);
// The probe module's file name.
std::string ProbeModulePath();
// True while a library of this path is mapped into the process.
bool IsMapped(const std::string& sPath);

struct SSessionPlan
{
    std::string sSecondKeyName;                  // the host context's second key name
    std::string sLocation;                       // the output's drive path
    const std::vector<int16_t>* pPcm = nullptr;  // 44.1 kHz stereo
    bool bExitBeforeInit = false;                // an Exit before Init, which must do nothing
};

// One session as a host runs it: the primary object, Init with a new host
// context, a target that writes the PCM, Exit (which saves the settings),
// everything released, ReadyToFinish 1. Empty when it went well, else
// what failed.
std::string RunSession(CModule& module, const SSessionPlan& plan);
// The settings value that Exit stored under the context's key names, or -1.
int64_t StoredSettingsValue(const std::string& sSecondKeyName, const char* pszComponent, const char* pszValue);
// The factory's component name.
std::string FactoryName(CModule& module);

// A thread that runs one job and then stays alive until it is let go, so
// that a test can unload modules while the thread still exists.
class CLingeringThread
{
public:
    explicit CLingeringThread(std::function<void()> job)
        : m_thread([this, job = std::move(job)] {
              job();
              std::unique_lock lock(m_mutex);
              m_bDone = true;
              m_changed.notify_all();
              m_changed.wait(lock, [this] { return m_bLetGo; });
          })
    {
    }
    ~CLingeringThread() { End(); }
    CLingeringThread(const CLingeringThread&) = delete;
    CLingeringThread& operator=(const CLingeringThread&) = delete;

    void WaitForJob()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_bDone; });
    }
    void End()
    {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard lock(m_mutex);
            m_bLetGo = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bDone = false;
    bool m_bLetGo = false;
    std::thread m_thread;
};
