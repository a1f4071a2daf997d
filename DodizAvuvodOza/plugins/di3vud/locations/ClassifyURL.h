// The kind of a location text: a local file path, an http or ftp address, or
// nothing the module recognises.
#pragma once

#include <wexa/urlholder.h>

// "http://" and "ftp://" (any letter case) and a leading two backslashes decide
// when something follows them; otherwise a drive letter, a colon and a
// backslash followed by at least one character make a file path. Null and
// empty texts are eURLNone. Only the text is looked at, never the file system.
EURLKind ClassifyURL(const WXCHAR* pszURL);
