#include "tests/support/StateEngineFixture.h"

#include "state/PresetNames.h"
#include "state/UserPresetStore.h"
#include "state/XmlFile.h"

#if ! JUCE_WINDOWS
#    include <csignal>
#    include <sys/resource.h>
#    include <sys/stat.h>
#    include <unistd.h>
#endif

using namespace brevalon;

namespace
{
using Outcome = UserPresetStore::Outcome;

juce::String presetNames (const juce::File& file)
{
    juce::String names;
    if (const auto document = juce::parseXML (file))
        if (const auto* presets = document->getChildByName ("presets"))
            for (const auto* preset : presets->getChildIterator())
                names << preset->getStringAttribute ("_No_") << " " << preset->getStringAttribute ("_Name_")
                      << (preset->getBoolAttribute ("_Deleted_") ? " deleted" : "") << "\n";
    return names;
}

#if ! JUCE_WINDOWS
bool runningAsRoot()
{
    return ::geteuid() == 0;
}

int permissionsOf (const juce::File& file)
{
    struct stat info;
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? static_cast<int> (info.st_mode & 07777) : -1;
}

// Limits the size of files this process may write, as a full disk does: a write beyond it
// fails (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t bytes)
    {
        ::getrlimit (RLIMIT_FSIZE, &saved);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        ::setrlimit (RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler) (int) = nullptr;
};
#endif
} // namespace

// A preset file that cannot be written: every change reports it, and neither the file nor the
// instance changes.
class UnwritablePresetFile : public StateEngineFixture
{
protected:
    // Nothing but the file's own changes: no temporary file may be left beside it.
    int temporariesBeside() const
    {
        int count = 0;
        for (const auto& entry : juce::RangedDirectoryIterator (sharedFolder, false, "*", juce::File::findFiles))
            count += XmlFile::isTemporaryFor (presetFile(), entry.getFile()) ? 1 : 0;
        return count;
    }

    // Saving a new preset fails with `expected`; the instance and the file stay as they were.
    void expectSaveAsNewRefused (Outcome::Kind expected)
    {
        const auto fileBefore = presetFile().loadFileAsString();
        const int programBefore = engine->getCurrentProgram();
        const auto undoBefore = engine->getUndoDescription();
        engine->setValueWithUndo (0, 0.9f);
        Outcome outcome;
        EXPECT_EQ (engine->saveAsNewUserPreset (engine->firstFreeSlot() < 0 ? 5 : engine->firstFreeSlot(), "Lost", &outcome), -1);
        EXPECT_EQ (outcome.kind, expected);
        EXPECT_EQ (outcome.reason.isNotEmpty(), expected == Outcome::notWritten) << outcome.reason;
        EXPECT_EQ (engine->getCurrentProgram(), programBefore);
        EXPECT_FALSE (engine->programNameExists ("Lost"));
        EXPECT_TRUE (engine->isProgramModified()) << "the edit is still unsaved";
        EXPECT_NE (engine->getUndoDescription(), undoBefore) << "the edit's own undo entry";
        EXPECT_TRUE (engine->getUndoDescription().startsWith ("Change \"Frequency\""));
        EXPECT_EQ (presetFile().loadFileAsString(), fileBefore);
        EXPECT_EQ (temporariesBeside(), 0);
    }
};

TEST_F (UnwritablePresetFile, AFolderThatCannotBeCreatedReportsWhatFailedAndWhere)
{
    // The shared folder's parent is a regular file: not even root can create the folder.
    const auto blocker = sharedFolder.getSiblingFile (sharedFolder.getFileName() + "-file");
    ASSERT_TRUE (blocker.replaceWithText ("a file, not a folder"));
    sharedFolder = blocker.getChildFile ("Quillfen");
    engine = makeEngine (&now);

    expectSaveAsNewRefused (Outcome::notWritten);
    Outcome outcome;
    engine->saveAsNewUserPreset (5, "Lost", &outcome);
    EXPECT_TRUE (outcome.reason.contains (sharedFolder.getFullPathName())) << outcome.reason;
    EXPECT_TRUE (blocker.deleteFile());
}

#if ! JUCE_WINDOWS
TEST_F (UnwritablePresetFile, AReadOnlyFolderKeepsTheFileAndTheInstance)
{
    if (runningAsRoot())
        GTEST_SKIP() << "running as root: folder permissions do not stop root (the full-disk and no-folder cases run instead)";
    ASSERT_GE (engine->saveAsNewUserPreset (5, "Kept"), 0);
    engine->selectProgram (0);
    ASSERT_EQ (::chmod (sharedFolder.getFullPathName().toRawUTF8(), 0555), 0);
    expectSaveAsNewRefused (Outcome::notWritten);
    ::chmod (sharedFolder.getFullPathName().toRawUTF8(), 0755);
}

// A full disk: writing the replacement fails part-way. Save, overwrite and delete all report it
// and change nothing.
TEST_F (UnwritablePresetFile, AFullDiskKeepsTheFileAndTheInstance)
{
    ASSERT_GE (engine->saveAsNewUserPreset (5, "Kept"), 0);
    engine->selectProgram (0);
    const auto fileBefore = presetFile().loadFileAsString();
    {
        const FileSizeLimit diskFull (64);
        expectSaveAsNewRefused (Outcome::notWritten);

        engine->selectProgram (5);
        engine->setValueWithUndo (2, 0.2f);
        EXPECT_EQ (engine->overwriteCurrentUserPreset().kind, Outcome::notWritten);
        EXPECT_TRUE (engine->isProgramModified()) << "not saved: still modified";
        EXPECT_EQ (engine->overwriteCurrentUserPreset ("Renamed").kind, Outcome::notWritten);
        EXPECT_EQ (engine->getCurrentProgramName(), "Kept") << "not renamed either";

        const auto deleted = engine->deleteCurrentUserPreset();
        EXPECT_EQ (deleted.kind, Outcome::notWritten);
        EXPECT_TRUE (engine->isAvailable (5));
        EXPECT_EQ (engine->getCurrentProgram(), 5);
    }
    EXPECT_EQ (presetFile().loadFileAsString(), fileBefore);
    EXPECT_EQ (temporariesBeside(), 0);

    // Room again: the same operations go through.
    EXPECT_TRUE (engine->overwriteCurrentUserPreset().ok());
    EXPECT_TRUE (engine->deleteCurrentUserPreset().ok());
    EXPECT_EQ (presetNames (presetFile()), "1000 Kept deleted\n");
}
#endif

TEST_F (UnwritablePresetFile, AnUnreadableFileIsReportedAsSuch)
{
    ASSERT_TRUE (sharedFolder.createDirectory());
    ASSERT_TRUE (presetFile().replaceWithText ("<Quillfen><presets><preset"));
    expectSaveAsNewRefused (Outcome::unreadable);
}

//==============================================================================
// A project restores the user presets it knew; the shared file may hold others in those slots
// by now. The file is the truth: what it holds is never overwritten or deleted from a stale copy.
class StalePresetFromProject : public StateEngineFixture
{
protected:
    void SetUp() override
    {
        StateEngineFixture::SetUp();
        // Saved in a project while "Mine" was the current user preset.
        engine->setValueWithUndo (2, 0.5f);
        ASSERT_EQ (engine->saveAsNewUserPreset (5, "Mine"), 5);
        project = engine->createStateDocument();
        // Later, elsewhere: "Mine" deleted, and the slot reused for "Other".
        engine->deleteCurrentUserPreset();
        auto elsewhere = makeEngine (&now);
        ASSERT_EQ (elsewhere->saveAsNewUserPreset (5, "Other"), 5);
        fileBefore = presetFile().loadFileAsString();

        reopened = makeEngine (&now);
        reopened->restoreFromDocument (project.get());
        ASSERT_EQ (reopened->getCurrentProgram(), 5);
        ASSERT_EQ (reopened->getCurrentProgramName(), "Mine");
    }

    std::unique_ptr<juce::XmlElement> project;
    juce::String fileBefore;
    std::unique_ptr<StateEngine> reopened;
};

TEST_F (StalePresetFromProject, DeleteLeavesTheFilesPresetAlone)
{
    const auto outcome = reopened->deleteCurrentUserPreset();
    EXPECT_EQ (outcome.kind, Outcome::replacedElsewhere);
    EXPECT_EQ (outcome.nameInFile, "Other");
    EXPECT_EQ (presetFile().loadFileAsString(), fileBefore);
    EXPECT_EQ (presetNames (presetFile()), "1000 Other\n");
    EXPECT_TRUE (reopened->isAvailable (5)) << "nothing changed in the instance either";
}

TEST_F (StalePresetFromProject, OverwriteLeavesTheFilesPresetAlone)
{
    reopened->setValueWithUndo (1, 0.1f);
    for (const juce::String name : { "", "Mine, changed" })
    {
        const auto outcome = reopened->overwriteCurrentUserPreset (name);
        EXPECT_EQ (outcome.kind, Outcome::replacedElsewhere) << name;
        EXPECT_EQ (outcome.nameInFile, "Other");
    }
    EXPECT_EQ (reopened->getCurrentProgramName(), "Mine");
    EXPECT_EQ (presetFile().loadFileAsString(), fileBefore);

    // The preset can still be kept: as a new one, in a free slot.
    EXPECT_EQ (reopened->saveAsNewUserPreset (reopened->firstFreeSlot(), "Mine again"), 6);
    EXPECT_EQ (presetNames (presetFile()), "1000 Other\n1001 Mine again\n");
}

// On a machine whose file does not hold the slot (a project moved to another computer), the
// project's preset is written: nothing of anyone else's is in the way.
TEST_F (StalePresetFromProject, ASlotTheFileDoesNotUseIsWritten)
{
    ASSERT_TRUE (presetFile().deleteFile());
    EXPECT_TRUE (reopened->overwriteCurrentUserPreset().ok());
    EXPECT_EQ (presetNames (presetFile()), "1000 Mine\n");
}

// The instance that saw "Other" arrive through a reset may change it.
TEST_F (StalePresetFromProject, AfterAResetTheSlotIsTheFilesAndMayBeChanged)
{
    reopened->resetCurrentProgram();
    EXPECT_EQ (reopened->getCurrentProgramName(), "Other");
    EXPECT_TRUE (reopened->deleteCurrentUserPreset().ok());
    EXPECT_EQ (presetNames (presetFile()), "1000 Other deleted\n");
}

//==============================================================================
// Saving as new is one undo step (the program change), so undo never edits the new preset with
// what belongs to the program the values came from.
class SaveAsNewHistory : public StateEngineFixture
{
};

TEST_F (SaveAsNewHistory, UndoReturnsToTheProgramTheValuesCameFrom)
{
    const float original = value (0);
    engine->setValueWithUndo (0, 0.9f);
    ASSERT_EQ (engine->saveAsNewUserPreset (5, "Mine"), 5);
    EXPECT_EQ (engine->getUndoDescription(), "Change the current preset back to \"Default\"");

    engine->undo();
    EXPECT_EQ (engine->getCurrentProgram(), 0);
    EXPECT_FLOAT_EQ (value (0), 0.9f) << "\"Default\" as it was when saved";
    engine->undo();
    EXPECT_EQ (engine->getCurrentProgram(), 0);
    EXPECT_FLOAT_EQ (value (0), original) << "the change is undone in \"Default\"";
    EXPECT_FLOAT_EQ (model().programs[5].getValue (0), 0.9f) << "\"Mine\" keeps what was saved";
    EXPECT_EQ (engine->getProgramNameForDisplay (5), "Mine");

    engine->redo();
    engine->redo();
    EXPECT_EQ (engine->getCurrentProgram(), 5);
    EXPECT_FLOAT_EQ (value (0), 0.9f);
}

TEST_F (SaveAsNewHistory, ARenamedFactoryNameNeverReachesAUserPreset)
{
    engine->selectProgram (1);
    engine->renameProgram (1, "Light bright");
    ASSERT_EQ (engine->saveAsNewUserPreset (5, "Mine"), 5);
    engine->undo();
    EXPECT_EQ (engine->getCurrentProgram(), 1);
    EXPECT_EQ (engine->getProgramNameForDisplay (5), "Mine");
    engine->undo();
    EXPECT_EQ (engine->getProgramNameForDisplay (1), "Light");
    engine->selectProgram (5);
    EXPECT_TRUE (engine->overwriteCurrentUserPreset().ok());
    EXPECT_EQ (presetNames (presetFile()), "1000 Mine\n");
}

// Names the dialogs refuse are refused on every path that writes a user preset.
TEST_F (SaveAsNewHistory, NamesTheDialogsRefuseAreNeverWritten)
{
    struct Case
    {
        const char* name;
        bool allowed;
    };
    const Case cases[] = { { "Light", false }, { "  ", false }, { "", false }, { "HARD", false }, { "Mine", true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Outcome outcome;
        const int slot = engine->saveAsNewUserPreset (engine->firstFreeSlot(), c.name, &outcome);
        EXPECT_EQ (slot >= 0, c.allowed);
        EXPECT_EQ (outcome.kind, c.allowed ? Outcome::done : Outcome::nameRefused);
    }
    // A user slot renamed through the host to a factory name cannot be written under it.
    ASSERT_EQ (engine->getCurrentProgram(), 5);
    engine->renameProgram (5, "light");
    EXPECT_EQ (engine->overwriteCurrentUserPreset().kind, Outcome::nameRefused);
    EXPECT_EQ (engine->overwriteCurrentUserPreset ("Intermediate").kind, Outcome::nameRefused);
    EXPECT_EQ (presetNames (presetFile()), "1000 Mine\n");
}

//==============================================================================
// Leftovers of writers that never finished, and the file's permissions.
class PresetFileHousekeeping : public StateEngineFixture
{
};

TEST_F (PresetFileHousekeeping, StaleTemporariesOfTheFileAreRemovedOnTheNextWrite)
{
    ASSERT_TRUE (sharedFolder.createDirectory());
    const auto old = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1.0);
    struct Case
    {
        const char* name;
        bool old;
        bool removed;
    };
    // What a crash during a save leaves, as the writer names it, beside look-alikes that are not ours.
    const Case cases[] = {
        { ".Brevalon_temp1a2b3c4d.conf", true, true }, { ".Brevalon_tempffffffff.conf", true, true },
        { ".Brevalon_temp0.conf", true, true },        { ".Brevalon_temp5e6f7a8b.conf", false, false }, // maybe being written now
        { ".global_temp1a2b3c4d.conf", true, false },  { "Brevalon_temp1a2b3c4d.conf", true, false },
        { ".Brevalon_tempnothex.conf", true, false },  { ".Brevalon_temp1a2b.xml", true, false },
        { ".Other_temp1a2b3c4d.conf", true, false },
    };
    for (const auto& c : cases)
    {
        const auto file = sharedFolder.getChildFile (c.name);
        ASSERT_TRUE (file.replaceWithText ("<Quillfen><presets><preset _No_=\"1000\" _Name_=\"Ha"));
        if (c.old)
        {
            ASSERT_TRUE (file.setLastModificationTime (old));
        }
    }
    ASSERT_EQ (engine->saveAsNewUserPreset (5, "Mine"), 5);
    for (const auto& c : cases)
        EXPECT_EQ (sharedFolder.getChildFile (c.name).exists(), ! c.removed) << c.name;
}

#if ! JUCE_WINDOWS
TEST_F (PresetFileHousekeeping, ReplacingTheFileKeepsItsPermissions)
{
    ASSERT_EQ (engine->saveAsNewUserPreset (5, "Mine"), 5);
    for (const int mode : { 0600, 0640, 0644 })
    {
        SCOPED_TRACE (mode);
        ASSERT_EQ (::chmod (presetFile().getFullPathName().toRawUTF8(), static_cast<mode_t> (mode)), 0);
        engine->setValueWithUndo (2, static_cast<float> (mode) / 1000.0f);
        ASSERT_TRUE (engine->overwriteCurrentUserPreset().ok());
        EXPECT_EQ (permissionsOf (presetFile()), mode);
    }
}
#endif

//==============================================================================
TEST (PresetNames, CompareWithoutRegardToCaseInEveryAlphabet)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool same;
    };
    // UTF-8 spelled out, so the table does not depend on the source file's encoding.
    const Case cases[] = {
        { "M\xc3\x84RZ MASTER", "M\xc3\xa4rz Master", true }, // MÄRZ / März
        { "\xc3\x89T\xc3\x89", "\xc3\xa9t\xc3\xa9", true },   // ÉTÉ / été
        { "\xc5\x81\xc3\x93"
          "D\xc5\xb9",
          "\xc5\x82\xc3\xb3"
          "d\xc5\xba",
          true },                                                                                         // ŁÓDŹ / łódź
        { "\xce\x91\xce\x98\xce\x97\xce\x9d\xce\x91", "\xce\xb1\xce\xb8\xce\xb7\xce\xbd\xce\xb1", true }, // ΑΘΗΝΑ / αθηνα
        { "\xd0\x9c\xd0\x9e\xd0\xa1\xd0\x9a\xd0\x92\xd0\x90", "\xd0\xbc\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0", true }, // МОСКВА / москва
        { "\xc3\x98RE", "\xc3\xb8re", true },                                                                             // ØRE / øre
        { "Hard", "hARD", true },
        { "M\xc3\xa4rz", "Marz", false },
        { "\xc3\x97", "\xc3\xb7", false }, // × is not the capital of ÷
        { "Mine", "Mine ", false },
        { "", "", true },
    };
    for (const auto& c : cases)
    {
        const auto a = juce::String::fromUTF8 (c.a), b = juce::String::fromUTF8 (c.b);
        EXPECT_EQ (PresetNames::same (a, b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ (PresetNames::same (b, a), c.same) << c.b << " / " << c.a;
    }
}

TEST_F (SaveAsNewHistory, TheDialogsRuleFindsNonAsciiNamesInAnyCase)
{
    ASSERT_EQ (engine->saveAsNewUserPreset (5, juce::String::fromUTF8 ("M\xc3\xa4rz Master")), 5);
    EXPECT_TRUE (engine->programNameExists (juce::String::fromUTF8 ("M\xc3\x84RZ MASTER")));
    EXPECT_FALSE (engine->isNameAllowedFor (-1, juce::String::fromUTF8 ("m\xc3\xa4rz master")));
}
