/*
 * Tells well-formed UTF-8 from other bytes and converts the rest from code page 936 through iconv,
 * so that ToUtf8FromFile passes valid UTF-8 through untouched and converts anything else.
 */
#include "platform/files/TextEncoding.h"

#include <cerrno>
#include <iconv.h>

bool IsValidUtf8(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char c = *p;
        size_t extra;
        unsigned min;
        unsigned code;
        if (c < 0x80) {
            ++p;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            min = 0x80;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            min = 0x10000;
            code = c & 0x07;
        } else {
            return false;
        }
        // The lead byte and its extra continuation bytes must all lie before end: a two-byte lead
        // as the last byte leaves end - p == 1, not more than extra, so the text counts as cut
        // off.
        if (static_cast<size_t>(end - p) <= extra)
            return false;
        for (size_t i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values above U+10FFFF are not UTF-8.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

std::string Cp936ToUtf8(const std::string& text)
{
    iconv_t cd = iconv_open("UTF-8", "CP936");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return text;
    std::string out;
    char buffer[1024];
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // Whatever iconv converted before it stopped is kept, even when it stopped on an error.
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (result == static_cast<size_t>(-1)) {
            // E2BIG only means the buffer filled: the loop runs again with an empty buffer from
            // where iconv left off.
            if (errno == E2BIG)
                continue;
            // An unmappable or cut-off byte: mark it and go on after it.
            out += "\xEF\xBF\xBD";
            // One byte is skipped per U+FFFD, so the loop always advances and ends.
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

std::string ToUtf8FromFile(const std::string& text)
{
    return IsValidUtf8(text) ? text : Cp936ToUtf8(text);
}
