/*
 * Tests the text form of the current parameter values. StateCode::make builds one Brevalon element
 * with an attribute per parameter, and copy and paste carry it through a clipboard into another
 * engine as a single undo step. StateCode::apply searches any text for an element with an accepted
 * root tag. Loops call SetUp again so every case starts from the default state. A randomised test
 * mutates a valid code and checks that whatever apply does leaves every normalised value inside
 * 0..1.
 */
#include "state/StateCode.h"
#include "state/Clipboard.h"
#include "tests/support/StateEngineFixture.h"

#include <random>

using namespace brevalon;

// The state code: the current values as text, copied to the clipboard and pasted from any text
// that contains it.
class CopyAndPaste : public StateEngineFixture
{
};

TEST_F (CopyAndPaste, DefaultCodeText)
{
    // Attributes follow parameter order: continuous values use one decimal place and the bypass
    // switch uses its text, Off. These are the default program's values.
    EXPECT_EQ (StateCode::make (*engine), "<Brevalon freqParam=\"21000.0\" slopeParam=\"75.0\" mixParam=\"100.0\" bypassParam=\"Off\"/>");
}

TEST_F (CopyAndPaste, CopyAndPasteBetweenInstancesIsOneUndoStep)
{
    // Frequency goes through plainToNormalised so that 23500 Hz lands exactly; the other two
    // values are already normalised.
    engine->setValueWithUndo (0, param (0).plainToNormalised (23500.0));
    engine->setValueWithUndo (1, 0.4f);
    engine->setValueWithUndo (3, 1.0f);
    MemoryClipboard clipboard;
    StateCode::copy (*engine, clipboard);
    // The copied code holds no carriage return or line feed, so it is a single line.
    EXPECT_FALSE (clipboard.getText().containsAnyOf ("\r\n"));

    // The second engine shares the fixture clock and is moved to program 1, Light, so the paste is
    // recorded against that preset.
    auto other = makeEngine (&now);
    other->selectProgram (1);
    const int entries = other->getHistory().getNumEntries();
    EXPECT_TRUE (StateCode::paste (*other, clipboard));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (other->getModel().getParameterAt (i)->getText(), param (i).getText()) << i;
    // All four values arrive in exactly one new entry, named after the preset that was current
    // when the paste happened.
    EXPECT_EQ (other->getHistory().getNumEntries(), entries + 1);
    EXPECT_EQ (other->getUndoDescription(), "Restore \"Light\" preset values");
    EXPECT_FALSE (other->isProgramModified());
    other->undo();
    // Undo brings back Light's stored frequency, 23000 Hz, not the pasted 23500 Hz.
    EXPECT_EQ (other->getModel().getParameterAt (0)->getValue(), 23000.0);
}

TEST_F (CopyAndPaste, PasteFindsTheCodeInSurroundingText)
{
    // Accepted: the code inside other lines and text, a root tag in any case, and the Quillfen,
    // BrevalonStudio and BrevalonLite roots.
    const struct
    {
        const char* text;
        double frequency;
    } accepted[] = {
        { "Hi,\n\nhere is my setting:\n-----\n<Brevalon freqParam=\"22000.0\" slopeParam=\"40.0\" mixParam=\"90.0\" "
          "bypassParam=\"Off\"/>\n-----\nCheers",
          22000.0 },
        { "forum post text <brevalon freqParam=\"24000\"/> more text after />", 24000.0 },
        { "<Quillfen freqParam=\"20500.0\" slopeParam=\"10.0\"/>", 20500.0 },
        { "<BrevalonStudio freqParam=\"23100.0\"/>", 23100.0 },
        { "<BrevalonLite freqParam=\"21700.0\"/>", 21700.0 },
    };
    for (const auto& c : accepted)
    {
        SetUp();
        EXPECT_TRUE (StateCode::apply (*engine, c.text)) << c.text;
        EXPECT_EQ (param (0).getValue(), c.frequency) << c.text;
    }
    // Missing parameters take their defaults: mix 100 %, slope 100 %.
    SetUp();
    // Mix is moved away from its default first, so the check below proves that a missing attribute
    // resets it rather than leaving it as it was.
    engine->setValueWithUndo (2, 0.2f);
    EXPECT_TRUE (StateCode::apply (*engine, "<Brevalon freqParam=\"22000.0\" slopeParam=\"40.0\"/>"));
    EXPECT_EQ (param (2).getValue(), 100.0);

    // Rejected: text with no element, an unclosed tag, a broken nested tag, a foreign root, a root
    // that only begins with Brevalon, no text at all, and a lone closing mark.
    const char* ignored[] = {
        "just some text",
        "<Brevalon freqParam=\"22000.0\"",
        "<Brevalon freqParam=\"22000.0\" <broken/>",
        "<Other freqParam=\"22000.0\"/>",
        "<BrevalonX freqParam=\"22000.0\"/>",
        "",
        "/>",
    };
    for (const char* text : ignored)
    {
        SetUp();
        EXPECT_FALSE (StateCode::apply (*engine, text)) << text;
        // A rejected text records nothing and leaves the default 21000 Hz.
        EXPECT_FALSE (engine->canUndo());
        EXPECT_EQ (param (0).getValue(), 21000.0);
    }
}

TEST_F (CopyAndPaste, RandomisedPasteKeepsParametersInRange)
{
    const juce::String code = StateCode::make (*engine);
    // The fixed seed replays the same 3000 mutated codes on every run.
    std::mt19937 random (77);
    for (int iteration = 0; iteration < 3000; ++iteration)
    {
        juce::String text = code;
        for (int m = 0; m < 1 + (int)(random() % 5); ++m)
        {
            // jmax keeps the modulus at 1 or more when deletions have emptied the text.
            const int at = (int)(random() % (uint32_t)juce::jmax (1, text.length()));
            // One to five mutations per code: replace a character with printable ASCII 32..126,
            // delete 1 to 5 characters, insert an overflowing or not-a-number literal, or prefix
            // up to 19 x characters.
            switch (random() % 4)
            {
            case 0:
                text = text.replaceSection (at, 1, juce::String::charToString ((juce::juce_wchar) (32 + random() % 95)));
                break;
            case 1:
                text = text.substring (0, at) + text.substring (at + 1 + (int)(random() % 5));
                break;
            case 2:
                text = text.replaceSection (at, 0, random() % 2 ? "1e308" : "nan");
                break;
            case 3:
                text = juce::String::repeatedString ("x", (int)(random() % 20)) + text;
                break;
            }
        }
        // The result is ignored: accepted or not, every value must stay in range.
        StateCode::apply (*engine, text);
        for (int i = 0; i < 4; ++i)
        {
            const float v = value (i);
            ASSERT_TRUE (v >= 0.0f && v <= 1.0f) << text;
        }
    }
}
