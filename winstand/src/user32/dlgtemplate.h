// Dialog templates as a resource compiler lays them out, DIALOG
// (DLGTEMPLATE with DLGITEMTEMPLATE items) and DIALOGEX (the extended form
// that starts with version 1 and signature 0xFFFF), read into plain records
// with their texts converted to the ANSI code page.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace winstand::user
{

// A menu, class or text field: absent, a number, or a string.
struct TemplateName
{
    bool bPresent = false;
    bool bOrdinal = false;
    WORD wOrdinal = 0;
    std::string sName;
    // The form CreateWindowEx takes: null, MAKEINTRESOURCE or the string.
    LPCSTR AsArgument() const
    {
        if (!bPresent)
            return nullptr;
        return bOrdinal ? MAKEINTRESOURCEA(wOrdinal) : sName.c_str();
    }
};

struct DialogItemTemplate
{
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    DWORD id = 0;
    TemplateName className;
    TemplateName text;
    const void* pCreationData = nullptr;  // its size word first; null for none
};

struct DialogTemplate
{
    bool bExtended = false;
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    TemplateName menu;
    TemplateName className;
    std::string sTitle;
    // DS_SETFONT: the font of the dialog and its items.
    bool bHasFont = false;
    WORD wPointSize = 0;
    WORD wWeight = 0;
    BYTE bItalic = 0;
    BYTE bCharSet = 0;
    std::string sFaceName;
    std::vector<DialogItemTemplate> items;
};

// Reads the template at pTemplate, at most cbMax bytes of it; false when it
// is cut short or malformed.
bool ReadDialogTemplate(const void* pTemplate, size_t cbMax, DialogTemplate& dialog);

}  // namespace winstand::user
