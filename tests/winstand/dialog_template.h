// Dialog templates in memory, laid out as a resource compiler lays out a
// DIALOG or DIALOGEX resource, for the dialog tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wintest
{

struct TemplateItem
{
    DWORD dwStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
    WORD wClass;  // 0x0080 button, 0x0081 edit, 0x0082 static, 0x0083 list box, 0x0085 combo box
    const char* pszText;
    DWORD dwExStyle = 0;
};

struct TemplateDialog
{
    DWORD dwStyle;
    short x;
    short y;
    short cx;
    short cy;
    const char* pszTitle;
    WORD wPointSize;  // with DS_SETFONT
    const char* pszFace;
    std::vector<TemplateItem> items;
};

// The template's bytes, DWORD-aligned in memory as a resource is.
class DialogTemplateBytes
{
public:
    DialogTemplateBytes(const TemplateDialog& dialog, bool bExtended)
    {
        if (bExtended)
        {
            Word(1);
            Word(0xFFFF);
            Dword(0);  // help id
            Dword(0);  // extended style
            Dword(dialog.dwStyle);
        }
        else
        {
            Dword(dialog.dwStyle);
            Dword(0);
        }
        Word(static_cast<WORD>(dialog.items.size()));
        for (short v : {dialog.x, dialog.y, dialog.cx, dialog.cy})
            Word(static_cast<WORD>(v));
        Word(0);  // no menu
        Word(0);  // the dialog class
        String(dialog.pszTitle);
        if ((dialog.dwStyle & DS_SETFONT) != 0)
        {
            Word(dialog.wPointSize);
            if (bExtended)
            {
                Word(400);     // weight
                Word(0x0100);  // not italic, character set 1
            }
            String(dialog.pszFace);
        }
        for (const TemplateItem& item : dialog.items)
        {
            if (m_words.size() % 2 != 0)
                Word(0);
            if (bExtended)
            {
                Dword(0);
                Dword(item.dwExStyle);
                Dword(item.dwStyle);
            }
            else
            {
                Dword(item.dwStyle);
                Dword(item.dwExStyle);
            }
            for (short v : {item.x, item.y, item.cx, item.cy})
                Word(static_cast<WORD>(v));
            if (bExtended)
                Dword(item.id);
            else
                Word(item.id);
            Word(0xFFFF);
            Word(item.wClass);
            String(item.pszText);
            Word(0);  // no creation data
        }
        m_dwords.assign((m_words.size() + 1) / 2, 0);
        for (size_t i = 0; i < m_words.size(); ++i)
            m_dwords[i / 2] |= static_cast<uint32_t>(m_words[i]) << (16 * (i % 2));
    }

    LPCDLGTEMPLATEA Get() const { return reinterpret_cast<LPCDLGTEMPLATEA>(m_dwords.data()); }

private:
    void Word(WORD w) { m_words.push_back(w); }
    void Dword(DWORD d)
    {
        Word(LOWORD(d));
        Word(HIWORD(d));
    }
    // ASCII only, which is all the tests use.
    void String(const char* psz)
    {
        for (; *psz != '\0'; ++psz)
            Word(static_cast<WORD>(static_cast<unsigned char>(*psz)));
        Word(0);
    }

    std::vector<WORD> m_words;
    std::vector<uint32_t> m_dwords;
};

}  // namespace wintest
