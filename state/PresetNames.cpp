/*
 * Folds Latin, Greek and Cyrillic letters to lower case by fixed code ranges, and compares two
 * strings character by character through that fold. No system locale or library case table is
 * consulted.
 */
#include "state/PresetNames.h"

namespace brevalon::PresetNames
{
namespace
{
bool inRange (juce::juce_wchar c, juce::juce_wchar first, juce::juce_wchar last) noexcept
{
    return c >= first && c <= last;
}

// In blocks where capitals and small letters alternate: the capital's partner.
juce::juce_wchar pairedLower (juce::juce_wchar c, bool capitalsEven) noexcept
{
    // For example, with capitalsEven true, 0x100 is even and gives 0x101, while 0x101 stays as it
    // is. With false, 0x139 is odd and gives 0x13a.
    return ((c % 2 == 0) == capitalsEven) ? c + 1 : c;
}
} // namespace

juce::juce_wchar fold (juce::juce_wchar c) noexcept
{
    if (c < 0x80)
        return inRange (c, 'A', 'Z') ? c + 0x20 : c;
    // Latin-1: À..Þ without the multiplication sign.
    if (inRange (c, 0xc0, 0xde) && c != 0xd7)
        return c + 0x20;
    // Latin Extended-A.
    if (c == 0x178)
        return 0xff; // Ÿ
    if (c == 0x17f)
        return 's'; // long s
    // These ranges leave out 0x130, 0x131, 0x138 and 0x149, which come back unchanged.
    if (inRange (c, 0x100, 0x12f) || inRange (c, 0x132, 0x137) || inRange (c, 0x14a, 0x177))
        return pairedLower (c, true);
    if (inRange (c, 0x139, 0x148) || inRange (c, 0x179, 0x17e))
        return pairedLower (c, false);
    // Greek.
    if (c == 0x386)
        return 0x3ac;
    if (inRange (c, 0x388, 0x38a))
        return c + 0x25;
    if (c == 0x38c)
        return 0x3cc;
    if (inRange (c, 0x38e, 0x38f))
        return c + 0x3f;
    if (inRange (c, 0x391, 0x3ab) && c != 0x3a2)
        return c + 0x20;
    if (c == 0x3c2)
        return 0x3c3; // final sigma
    // Cyrillic.
    if (inRange (c, 0x400, 0x40f))
        return c + 0x50;
    if (inRange (c, 0x410, 0x42f))
        return c + 0x20;
    if (inRange (c, 0x460, 0x481) || inRange (c, 0x48a, 0x4bf) || inRange (c, 0x4d0, 0x52f))
        return pairedLower (c, true);
    // Latin Extended Additional (Vietnamese and others), capital sharp s.
    if (c == 0x1e9e)
        return 0xdf;
    if (inRange (c, 0x1e00, 0x1e95) || inRange (c, 0x1ea0, 0x1eff))
        return pairedLower (c, true);
    return c;
}

bool same (const juce::String& a, const juce::String& b)
{
    auto p = a.getCharPointer();
    auto q = b.getCharPointer();
    for (;;)
    {
        // Both pointers advance together. A shorter string fails at its terminator, because
        // fold(0) is 0 and no other character folds to 0. When c is 0 and the check passes, d is 0
        // as well, so two empty strings count as the same.
        const auto c = p.getAndAdvance();
        const auto d = q.getAndAdvance();
        if (fold (c) != fold (d))
            return false;
        if (c == 0)
            return true;
    }
}

} // namespace brevalon::PresetNames
