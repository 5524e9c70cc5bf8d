// Pieces of the messages the pattern readers give: bytes taken from a file
// are shown so that a dialog can always print them; and how every message
// shown to the user ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace messagetext {

// `text` with every byte outside printable ASCII shown as '?', cut to
// `limit` characters followed by "..." when longer.
inline std::string Shown(std::string_view text, std::size_t limit = 40)
{
    std::string shown;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        shown += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?';
    }
    if (text.size() > limit)
        shown += "...";
    return shown;
}

// "character '%'" for a printable ASCII byte, "byte 0x00" for any other.
inline std::string CharacterText(unsigned char byte)
{
    if (byte > 0x20 && byte < 0x7F)
        return std::string("character '") + static_cast<char>(byte) + "'";
    if (byte == ' ')
        return "blank";
    static constexpr char Hex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + Hex[byte >> 4] + Hex[byte & 0xF];
}

// The error box's rule for ending a message, applied to UTF-8 text: a full
// stop is added when the last byte sorts after "." (letters and digits do,
// and so does the last byte of any character beyond ASCII); a text ending in
// "." or in ")" gets none. The window and the run without windows both show
// messages this way.
inline bool NeedsFullStop(std::string_view text)
{
    return !text.empty() && static_cast<unsigned char>(text.back()) > '.';
}

inline std::string WithFullStop(std::string_view text)
{
    std::string shown(text);
    if (NeedsFullStop(text))
        shown += '.';
    return shown;
}

} // namespace messagetext
