/*
 * Matches genre names by a reduced key instead of their spelling. Words splits a text into
 * lower-case words, GenreKey joins them again without the joining words, and Id3v1GenreNumber
 * looks the key up in a map whose keys GenreKeys made with the same function, so both sides are
 * reduced alike.
 */
#include "tags/GenreSpelling.h"

#include <map>
#include <vector>

#include <taglib/id3v1genres.h>

namespace
{

std::vector<std::string> Words(const std::string& s)
{
    std::vector<std::string> aWords(1);
    for (const char c : s)
    {
        if (c == ' ' || c == '-' || c == '&' || c == '+' || c == '\'' || c == '/' || c == '_')
        {
            // Several separators in a row make one break; an empty word left at the end adds
            // nothing to the key.
            if (!aWords.back().empty())
                aWords.emplace_back();
            continue;
        }
        aWords.back() += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return aWords;
}

// Key → number, made once from TagLib's list of the ID3v1 genres.
const std::map<std::string, int>& GenreKeys()
{
    static const std::map<std::string, int> k_keys = [] {
        std::map<std::string, int> keys;
        const TagLib::StringList names = TagLib::ID3v1::genreList();
        // Counts every name, also one whose key is already taken; emplace then keeps the lower
        // number.
        int i = 0;
        for (const TagLib::String& name : names)
            keys.emplace(GenreKey(name.to8Bit(true)), i++);
        return keys;
    }();
    return k_keys;
}

}  // namespace

std::string GenreKey(const std::string& sGenre)
{
    std::string sKey;
    // Whole words are compared, so "Band" keeps its "and", while "Rock 'n' Roll" becomes
    // "rockroll".
    for (const std::string& sWord : Words(sGenre))
        if (sWord != "and" && sWord != "n")
            sKey += sWord;
    return sKey;
}

std::optional<int> Id3v1GenreNumber(const std::string& sGenre)
{
    const auto& keys = GenreKeys();
    const auto it = keys.find(GenreKey(sGenre));
    // A text such as "&" or "And" reduces to the empty key, which stands for no genre.
    if (it == keys.end() || it->first.empty())
        return std::nullopt;
    return it->second;
}

std::string Id3v1GenreName(int iGenre)
{
    const TagLib::String name = TagLib::ID3v1::genre(iGenre);
    return name.to8Bit(true);
}
