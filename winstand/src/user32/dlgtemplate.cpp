// Reading dialog templates. Every field is read with memcpy: a template in
// memory is only WORD-aligned.
#include "dlgtemplate.h"

#include <cstring>
#include <new>

namespace winstand::user
{
namespace
{
// A cursor over the template that never passes m_cbMax. Failure sticks: after the first read that
// does not fit, m_bOk stays false, the offset stands still and further reads give zeros. Callers
// can therefore read field after field and ask Ok() once at the end.
class TemplateReader
{
public:
    TemplateReader(const void* p, size_t cbMax) : m_pStart(static_cast<const BYTE*>(p)), m_cbMax(cbMax) {}

    bool Ok() const { return m_bOk; }
    const BYTE* Here() const { return m_pStart + m_off; }

    template <class T>
    T Read()
    {
        T value{};
        if (!Have(sizeof(T)))
            return value;
        std::memcpy(&value, m_pStart + m_off, sizeof(T));
        m_off += sizeof(T);
        return value;
    }
    void Skip(size_t cb)
    {
        if (Have(cb))
            m_off += cb;
    }
    // Items start on a DWORD boundary from the template's start.
    void AlignToDword() { Skip((4 - m_off % 4) % 4); }

    // A NUL-terminated UTF-16 string, converted to the ANSI code page.
    std::string ReadString()
    {
        std::u16string wide;
        // A failed read gives 0, which ends the loop as a terminator would; m_bOk tells the two
        // apart afterwards.
        for (WORD w = Read<WORD>(); m_bOk && w != 0; w = Read<WORD>())
            wide.push_back(static_cast<char16_t>(w));
        if (!m_bOk || wide.empty())
            return std::string();
        // The first call only measures, the second fills. The length is passed explicitly and
        // leaves out the NUL, so cb counts just the text's bytes.
        const int cb =
            WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<size_t>(cb > 0 ? cb : 0), '\0');
        if (cb > 0)
            WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), cb, nullptr,
                                nullptr);
        return text;
    }

    // 0x0000: none; 0xFFFF and a number; else a string.
    TemplateName ReadName()
    {
        TemplateName name;
        // The first word may be a marker or already the first character of a string, so its
        // position is kept for going back.
        const BYTE* pAt = Here();
        const WORD wFirst = Read<WORD>();
        if (!m_bOk || wFirst == 0)
            return name;
        name.bPresent = true;
        if (wFirst == 0xFFFF)
        {
            name.bOrdinal = true;
            name.wOrdinal = Read<WORD>();
            return name;
        }
        // Neither marker: step back over the word so that ReadString sees the whole string.
        m_off = static_cast<size_t>(pAt - m_pStart);
        name.sName = ReadString();
        return name;
    }

private:
    bool Have(size_t cb)
    {
        // Written as a subtraction so that a large cb cannot wrap the sum; cb > m_cbMax is tested
        // first to keep the subtraction from going below zero. With m_cbMax 10 and m_off 7, a cb
        // of 4 fails because 7 > 6, while a cb of 3 fits exactly.
        if (!m_bOk || cb > m_cbMax || m_off > m_cbMax - cb)
            m_bOk = false;
        return m_bOk;
    }

    const BYTE* m_pStart;
    size_t m_cbMax;
    size_t m_off = 0;
    bool m_bOk = true;
};

void ReadItem(TemplateReader& in, bool bExtended, DialogItemTemplate& item)
{
    // Offset 30 skips 2 bytes to 32; an offset already on the boundary skips none.
    in.AlignToDword();
    if (bExtended)
    {
        // Read only to move past it; the value is not kept.
        in.Read<DWORD>();  // help id
        item.dwExStyle = in.Read<DWORD>();
        item.dwStyle = in.Read<DWORD>();
    }
    else
    {
        // The classic form stores the two styles in the opposite order to the extended one.
        item.dwStyle = in.Read<DWORD>();
        item.dwExStyle = in.Read<DWORD>();
    }
    item.x = in.Read<short>();
    item.y = in.Read<short>();
    item.cx = in.Read<short>();
    item.cy = in.Read<short>();
    // The id's width differs too: 4 bytes in the extended form, 2 in the classic one. A wrong
    // width would shift each field after it.
    item.id = bExtended ? in.Read<DWORD>() : in.Read<WORD>();
    item.className = in.ReadName();
    item.text = in.ReadName();
    // The creation data: a size in bytes, then that many bytes.
    const BYTE* pData = in.Here();
    const WORD cbData = in.Read<WORD>();
    if (cbData != 0)
    {
        // Points at the size word, inside the caller's template; nothing is copied, so the
        // template must outlive the item.
        item.pCreationData = pData;
        in.Skip(cbData);
    }
}
}  // namespace

bool ReadDialogTemplate(const void* pTemplate, size_t cbMax, DialogTemplate& dialog)
{
    if (pTemplate == nullptr)
        return false;
    try
    {
        TemplateReader in(pTemplate, cbMax);
        // These two words are either the extended form's version and signature or the two halves
        // of the classic form's style, so they are read before the form is known.
        const WORD wVersion = in.Read<WORD>();
        const WORD wSignature = in.Read<WORD>();
        dialog.bExtended = wVersion == 1 && wSignature == 0xFFFF;
        WORD cItems = 0;
        if (dialog.bExtended)
        {
            in.Read<DWORD>();  // help id
            dialog.dwExStyle = in.Read<DWORD>();
            dialog.dwStyle = in.Read<DWORD>();
        }
        else
        {
            // Low word first: 0x0040 and 0x80C8 make the style 0x80C80040.
            dialog.dwStyle = static_cast<DWORD>(wVersion) | (static_cast<DWORD>(wSignature) << 16);
            dialog.dwExStyle = in.Read<DWORD>();
        }
        cItems = in.Read<WORD>();
        dialog.x = in.Read<short>();
        dialog.y = in.Read<short>();
        dialog.cx = in.Read<short>();
        dialog.cy = in.Read<short>();
        dialog.menu = in.ReadName();
        dialog.className = in.ReadName();
        dialog.sTitle = in.ReadString();
        // The font fields exist only when the style has this bit; reading them without it would
        // eat into the first item.
        dialog.bHasFont = (dialog.dwStyle & DS_SETFONT) != 0;
        if (dialog.bHasFont)
        {
            dialog.wPointSize = in.Read<WORD>();
            if (dialog.bExtended)
            {
                dialog.wWeight = in.Read<WORD>();
                dialog.bItalic = in.Read<BYTE>();
                dialog.bCharSet = in.Read<BYTE>();
            }
            dialog.sFaceName = in.ReadString();
        }
        // The count is a WORD, so even a damaged template asks for at most 65535 records.
        dialog.items.resize(cItems);
        for (DialogItemTemplate& item : dialog.items)
            ReadItem(in, dialog.bExtended, item);
        // One check covers the header and the items. On false, dialog may be partly filled and
        // should not be used.
        return in.Ok();
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

}  // namespace winstand::user
