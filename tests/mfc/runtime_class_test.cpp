// Run-time classes: names, sizes and bases as the library's window classes
// declare them, and IsKindOf along the chain of bases.
#include <afxwin.h>

#include <gtest/gtest.h>

#include <string>

namespace
{

// A control class of a program's own, in the shape the plug-in declares its
// link control.
class CTestLink : public CStatic
{
    DECLARE_DYNAMIC(CTestLink)

public:
    // Gives the class data of its own, so that its size can differ from that of CStatic.
    int m_nExtra = 0;
};
IMPLEMENT_DYNAMIC(CTestLink, CStatic)

TEST(RuntimeClass, NamesSizesAndBasesOfTheWindowClasses)
{
    const CWnd wnd;
    const CStatic stat;
    const CButton button;
    const CComboBox combo;
    const CListBox list;
    const CTestLink link;
    // The objects are held as CObject pointers, so GetRuntimeClass has to find the real class
    // through the virtual call and not through the static type.
    const struct
    {
        const CObject* pObject;
        const char* pszName;
        int nSize;
        const char* pszBase;
    } cases[] = {
        {&wnd, "CWnd", sizeof(CWnd), "CObject"},       {&stat, "CStatic", sizeof(CStatic), "CWnd"},
        {&button, "CButton", sizeof(CButton), "CWnd"}, {&combo, "CComboBox", sizeof(CComboBox), "CWnd"},
        {&list, "CListBox", sizeof(CListBox), "CWnd"}, {&link, "CTestLink", sizeof(CTestLink), "CStatic"},
    };
    for (const auto& c : cases)
    {
        const CRuntimeClass* pClass = c.pObject->GetRuntimeClass();
        ASSERT_NE(pClass, nullptr);
        EXPECT_STREQ(pClass->m_lpszClassName, c.pszName);
        EXPECT_EQ(pClass->m_nObjectSize, c.nSize) << c.pszName;
        ASSERT_NE(pClass->m_pBaseClass, nullptr) << c.pszName;
        EXPECT_STREQ(pClass->m_pBaseClass->m_lpszClassName, c.pszBase) << c.pszName;
    }
    // CObject is the root, and its null base pointer is what ends a walk along the chain.
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
    EXPECT_EQ(link.GetRuntimeClass(), RUNTIME_CLASS(CTestLink));
}

TEST(RuntimeClass, IsKindOfFollowsTheBasesOnly)
{
    const CTestLink link;
    const CButton button;
    // The cases go up the chain from CTestLink to CObject, then across to CButton. Two classes
    // that share only CWnd are not of each other's kind, in either direction.
    const struct
    {
        const CObject* pObject;
        const CRuntimeClass* pClass;
        bool bKindOf;
    } cases[] = {
        {&link, RUNTIME_CLASS(CTestLink), true},  {&link, RUNTIME_CLASS(CStatic), true},
        {&link, RUNTIME_CLASS(CWnd), true},       {&link, RUNTIME_CLASS(CObject), true},
        {&link, RUNTIME_CLASS(CButton), false},   {&button, RUNTIME_CLASS(CTestLink), false},
        {&button, RUNTIME_CLASS(CStatic), false}, {&button, RUNTIME_CLASS(CWnd), true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.pObject->IsKindOf(c.pClass) != FALSE, c.bKindOf)
            << c.pObject->GetRuntimeClass()->m_lpszClassName << " kind of " << c.pClass->m_lpszClassName;
    }
    // The relation runs one way: CTestLink derives from CStatic, but the base does not derive from
    // it. A null class is answered with false.
    EXPECT_FALSE(RUNTIME_CLASS(CStatic)->IsDerivedFrom(RUNTIME_CLASS(CTestLink)));
    EXPECT_FALSE(link.IsKindOf(nullptr));
}

// FromHandle picks the class of the temporary object from the window's class. An Edit control has
// no wrapper of its own in this table, so a plain CWnd is expected for it.
TEST(RuntimeClass, TemporaryObjectsAreOfTheControlsClass)
{
    HWND hParent = ::CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hParent, nullptr);
    const struct
    {
        const char* pszClass;
        const CRuntimeClass* pClass;
    } cases[] = {
        {"Button", RUNTIME_CLASS(CButton)},     {"Static", RUNTIME_CLASS(CStatic)},
        {"ComboBox", RUNTIME_CLASS(CComboBox)}, {"ListBox", RUNTIME_CLASS(CListBox)},
        {"Edit", RUNTIME_CLASS(CWnd)},
    };
    for (const auto& c : cases)
    {
        HWND hWnd = ::CreateWindowExA(0, c.pszClass, "", WS_CHILD, 0, 0, 50, 20, hParent, nullptr, nullptr, nullptr);
        ASSERT_NE(hWnd, nullptr) << c.pszClass;
        EXPECT_EQ(CWnd::FromHandle(hWnd)->GetRuntimeClass(), c.pClass) << c.pszClass;
    }
    ::DestroyWindow(hParent);
    // Destroying the parent also destroyed its children, so the temporary objects made in the loop
    // now stand for dead windows and are dropped.
    CWnd::DeleteTempMap();
}

}  // namespace
