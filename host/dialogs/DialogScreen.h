// What shows the module's dialogs to the user while a dialog command runs:
// on Windows the system itself; on Linux the terminal front end of the
// stand-in's windows, when standard input and output are a terminal.
#pragma once

#include <memory>
#include <string>

class CDialogScreen
{
public:
    // Null with a one-line reason when the dialogs cannot be shown.
    static std::unique_ptr<CDialogScreen> Open(std::string& sError);
    virtual ~CDialogScreen() = default;

protected:
    CDialogScreen() = default;
};
