// Rectangles and points: arithmetic without windows.
#include <windows.h>

#include <algorithm>

// Stores the edges as given, without putting them in order: xLeft 10 with xRight 5 succeeds, and
// IsRectEmpty then calls the result empty.
BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom)
{
    if (lprc == nullptr)
        return FALSE;
    *lprc = RECT{xLeft, yTop, xRight, yBottom};
    return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT lprc)
{
    return SetRect(lprc, 0, 0, 0, 0);
}

BOOL WINAPI CopyRect(LPRECT lprcDst, const RECT* lprcSrc)
{
    if (lprcDst == nullptr || lprcSrc == nullptr)
        return FALSE;
    *lprcDst = *lprcSrc;
    return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy)
{
    if (lprc == nullptr)
        return FALSE;
    lprc->left += dx;
    lprc->right += dx;
    lprc->top += dy;
    lprc->bottom += dy;
    return TRUE;
}

// Each edge moves, so the width changes by twice dx. A negative amount can cross the edges:
// {0,0,10,10} by -6 becomes {6,6,4,4}, which counts as empty.
BOOL WINAPI InflateRect(LPRECT lprc, int dx, int dy)
{
    if (lprc == nullptr)
        return FALSE;
    lprc->left -= dx;
    lprc->right += dx;
    lprc->top -= dy;
    lprc->bottom += dy;
    return TRUE;
}

// Crossed edges count as empty just like equal ones, and so does a null pointer.
BOOL WINAPI IsRectEmpty(const RECT* lprc)
{
    return lprc == nullptr || lprc->right <= lprc->left || lprc->bottom <= lprc->top;
}

BOOL WINAPI EqualRect(const RECT* lprc1, const RECT* lprc2)
{
    if (lprc1 == nullptr || lprc2 == nullptr)
        return FALSE;
    return lprc1->left == lprc2->left && lprc1->top == lprc2->top && lprc1->right == lprc2->right &&
           lprc1->bottom == lprc2->bottom;
}

// The right and bottom edges lie outside: in {0,0,10,10} the point (9,9) is inside and (10,10) is
// not, so rectangles side by side share no point.
BOOL WINAPI PtInRect(const RECT* lprc, POINT pt)
{
    return lprc != nullptr && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom;
}

BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2)
{
    if (lprcDst == nullptr || lprcSrc1 == nullptr || lprcSrc2 == nullptr)
        return FALSE;
    // Built in a local first, so the destination may be one of the sources. Rectangles that only
    // touch, such as 0 to 10 and 10 to 20, give left 10 and right 10, which is empty.
    const RECT rc{std::max(lprcSrc1->left, lprcSrc2->left), std::max(lprcSrc1->top, lprcSrc2->top),
                  std::min(lprcSrc1->right, lprcSrc2->right), std::min(lprcSrc1->bottom, lprcSrc2->bottom)};
    if (IsRectEmpty(&rc))
    {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    *lprcDst = rc;
    return TRUE;
}

BOOL WINAPI UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2)
{
    if (lprcDst == nullptr || lprcSrc1 == nullptr || lprcSrc2 == nullptr)
        return FALSE;
    const bool bEmpty1 = IsRectEmpty(lprcSrc1) != FALSE;
    const bool bEmpty2 = IsRectEmpty(lprcSrc2) != FALSE;
    if (bEmpty1 && bEmpty2)
    {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    // An empty source is ignored rather than spanned: {0,0,0,0} with {5,5,10,10} gives
    // {5,5,10,10}, not a rectangle stretched to the origin.
    if (bEmpty1 || bEmpty2)
    {
        *lprcDst = bEmpty1 ? *lprcSrc2 : *lprcSrc1;
        return TRUE;
    }
    *lprcDst = RECT{std::min(lprcSrc1->left, lprcSrc2->left), std::min(lprcSrc1->top, lprcSrc2->top),
                    std::max(lprcSrc1->right, lprcSrc2->right), std::max(lprcSrc1->bottom, lprcSrc2->bottom)};
    return TRUE;
}

BOOL WINAPI SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2)
{
    if (lprcDst == nullptr || lprcSrc1 == nullptr || lprcSrc2 == nullptr)
        return FALSE;
    RECT rc = *lprcSrc1;
    RECT rcCut{};
    // Only a cut across the whole width or height makes the rest smaller.
    if (IntersectRect(&rcCut, lprcSrc1, lprcSrc2))
    {
        if (EqualRect(&rcCut, &rc))
        {
            SetRectEmpty(lprcDst);
            return FALSE;
        }
        // A cut across the full width: {0,0,10,10} less {0,0,10,4} leaves {0,4,10,10}. A band from
        // 3 to 6 touches neither end, and as the rest would be two rectangles, rc stays whole.
        if (rcCut.left == rc.left && rcCut.right == rc.right)
        {
            if (rcCut.top == rc.top)
                rc.top = rcCut.bottom;
            else if (rcCut.bottom == rc.bottom)
                rc.bottom = rcCut.top;
        }
        else if (rcCut.top == rc.top && rcCut.bottom == rc.bottom)
        {
            if (rcCut.left == rc.left)
                rc.left = rcCut.right;
            else if (rcCut.right == rc.right)
                rc.right = rcCut.left;
        }
    }
    *lprcDst = rc;
    // Also FALSE when the first source was empty from the start; it is then copied unchanged.
    return IsRectEmpty(&rc) ? FALSE : TRUE;
}
