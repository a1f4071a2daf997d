// Storing the settings that a session's factory holds, and making sure they
// are stored: the module's store reports no failure, by design.
#pragma once

#include <cstdint>
#include <string>

#include <wexa/mp3encset.h>

#include "module/FactorySession.h"

// Ends the session's factory, whose Exit saves its settings, and reads them
// back through a fresh session: the module loaded anew and its factory
// started, so that the values come from the store, not from memory. Both run
// under one exclusive hold of the settings lock, so that no other save gets
// between the save and its check. k_iExitDone with stored set to the values
// read back; else the exit status (4 when they were not stored) with a
// one-line reason in sError, naming the place and, where the host can tell,
// the cause. The caller holds no interface of the module: it goes before the
// settings are read back.
int StoreSettings(CFactorySession& session, const std::string& sModulePath, uint16_t wLanguageId, SMp3EncSet& stored,
                  std::string& sError);
