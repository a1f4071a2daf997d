// CObject and CRuntimeClass: the library's objects know their class by name
// and base at run time (IsKindOf), as the plug-in's code asks of them.
//
// Every class that declares DECLARE_DYNAMIC has one constant CRuntimeClass
// object, named class<ClassName>, made at compile time by IMPLEMENT_DYNAMIC:
// its name, its size and its base class's object. RUNTIME_CLASS(C) names it.
#pragma once

#include <windows.h>

class CObject;

struct CRuntimeClass
{
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    // The base class's object; null for CObject.
    const CRuntimeClass* m_pBaseClass;

    // True when this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

// The class objects are constants; the pointer that GetRuntimeClass and
// RUNTIME_CLASS give is not const only because that is the shape callers
// expect. Nothing writes through it.
#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

#define DECLARE_DYNAMIC(class_name)               \
public:                                           \
    static const CRuntimeClass class##class_name; \
    CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                                \
    constinit const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                                   0xFFFF, RUNTIME_CLASS(base_class_name)};           \
    CRuntimeClass* class_name::GetRuntimeClass() const                                                                \
    {                                                                                                                 \
        return RUNTIME_CLASS(class_name);                                                                             \
    }

class CObject
{
public:
    static const CRuntimeClass classCObject;

    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;
    // True when the object's class is pClass or derives from it.
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};
