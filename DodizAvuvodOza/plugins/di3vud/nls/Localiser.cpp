// Reading the text table into the English and the language's entries, and
// translating texts by their English wording.
#include "Localiser.h"

#include <new>
#include <string>

namespace
{

// Entry numbers above this are ignored: the arrays grow to the highest
// number read, so a damaged table must not make them huge.
constexpr unsigned k_nMaxEntry = 9999;

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// One pass over the table's bytes, line by line; see CLocaliser's constructor.
class CTableReader
{
public:
    CTableReader(const CString& sLang, CArray<CString>& asEnglish, CArray<CString>& asLang)
        : m_asEnglish(asEnglish), m_asLang(asLang)
    {
        m_sLangHeader.Format("[%s]", sLang.GetString());
    }

    void Read(const unsigned char* pb, size_t cb)
    {
        for (size_t i = 0; i < cb; ++i)
        {
            const char ch = static_cast<char>(pb[i]);
            if (ch == '\r' || ch == '\n' || ch == '\t')
            {
                EndLine();
            }
            else if (ch == '\\' && i + 1 < cb && (pb[i + 1] == 'n' || pb[i + 1] == 'r' || pb[i + 1] == 't'))
            {
                m_sLine += pb[i + 1] == 'n' ? '\n' : pb[i + 1] == 'r' ? '\r' : '\t';
                ++i;
            }
            else
            {
                m_sLine += ch;
            }
        }
        // Bytes after the last line end make no line.
    }

private:
    enum class EState
    {
        eOutside,
        eEnglish,
        eLang,
    };

    void EndLine()
    {
        if (m_sLine.empty())
            return;
        const size_t iNul = m_sLine.find('\0');
        if (iNul != std::string::npos)
            m_sLine.resize(iNul);
        while (!m_sLine.empty() && m_sLine.back() == ' ')
            m_sLine.pop_back();

        if (m_eState != EState::eOutside)
        {
            if (!m_sLine.empty() && IsDigit(m_sLine[0]))
            {
                StoreEntry(m_eState == EState::eEnglish ? m_asEnglish : m_asLang);
                m_sLine.clear();
                return;
            }
            // Anything else ends the section and may be the next header.
            m_eState = EState::eOutside;
        }
        const CString sContent(m_sLine.data(), static_cast<int>(m_sLine.size()));
        if (sContent.CompareNoCase("[ENU]") == 0)
            m_eState = EState::eEnglish;
        else if (sContent.CompareNoCase(m_sLangHeader) == 0)
            m_eState = EState::eLang;
        m_sLine.clear();
    }

    // "<number>" or "<number><anything> <text>": the text follows the first blank.
    void StoreEntry(CArray<CString>& asEntries) const
    {
        unsigned nEntry = 0;
        for (size_t i = 0; i < m_sLine.size() && IsDigit(m_sLine[i]); ++i)
        {
            if (nEntry <= k_nMaxEntry)
                nEntry = nEntry * 10 + static_cast<unsigned>(m_sLine[i] - '0');
        }
        if (nEntry > k_nMaxEntry)
            return;
        const size_t iBlank = m_sLine.find(' ');
        CString sText;
        if (iBlank != std::string::npos)
            sText = CString(m_sLine.data() + iBlank + 1, static_cast<int>(m_sLine.size() - iBlank - 1));
        asEntries.SetAtGrow(static_cast<INT_PTR>(nEntry), sText);
    }

    CArray<CString>& m_asEnglish;
    CArray<CString>& m_asLang;
    CString m_sLangHeader;
    std::string m_sLine;
    EState m_eState = EState::eOutside;
};

}  // namespace

CLocaliser::CLocaliser(const char* pszLang, const void* pTable, size_t cbTable) : m_sLang(pszLang)
{
    CTableReader reader(m_sLang, m_asEnglish, m_asLang);
    if (pTable != nullptr)
        reader.Read(static_cast<const unsigned char*>(pTable), cbTable);
}

void CLocaliser::Translate(const char* pszText, CString* pResult) const
{
    if (pszText == nullptr || pResult == nullptr)
        return;
    try
    {
        CString sKey(pszText);
        sKey.Remove('&');
        const INT_PTR nLang = m_asLang.GetSize();
        for (INT_PTR n = 0; n < m_asEnglish.GetSize(); ++n)
        {
            if (n < nLang && !m_asLang[n].IsEmpty() && m_asEnglish[n] == sKey)
            {
                *pResult = m_asLang[n];
                return;
            }
        }
        *pResult = sKey;
    }
    catch (const std::bad_alloc&)
    {
        // Out of memory: the result stays as it was.
    }
}

void CLocaliser::LoadText(UINT nId, CString& sResult) const
{
    try
    {
        CString sText;
        if (sText.LoadString(nId))
            Translate(sText, &sResult);
    }
    catch (const std::bad_alloc&)
    {
        // Out of memory: the result stays as it was.
    }
}
