/*
 * Loads a VST 2.4 library, creates its effect with `hostCallback` and drives it through one fixed
 * sequence: open, ask about bypass, read both input pins, resume at 96 kHz, then check latency,
 * tail and processed impulses with bypass on and off, then resume at 192 kHz and check again, then
 * suspend and close. Each step relies on the state the previous ones left, so the order matters.
 * The plug-in talks back only through `hostCallback`, which writes the atomics that the later
 * checks read. Every check goes through `check`, which reports it and counts failures; that count
 * is the result.
 */
#include "Vst2HostChecks.h"

#include <math.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#ifdef _WIN32
#    include <windows.h>
#else
#    include <dlfcn.h>
#    include <time.h>
#endif

/* The VST 2.4 effect structure (64-bit layout of the published interface). */
typedef struct Effect Effect;
typedef intptr_t (*Dispatcher) (Effect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
typedef intptr_t (*HostCallback) (Effect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
typedef void (*ProcessReplacing) (Effect*, float** inputs, float** outputs, int32_t numSamples);

/* Field order and types must match the plug-in's structure exactly, because the host reads
   `initialDelay` straight from it and calls `dispatcher` and `processReplacing` through it. */
struct Effect
{
    int32_t magic;
    Dispatcher dispatcher;
    void* process;
    void (*setParameter) (Effect*, int32_t, float);
    float (*getParameter) (Effect*, int32_t);
    int32_t numPrograms, numParams, numInputs, numOutputs, flags;
    intptr_t reserved1, reserved2;
    int32_t initialDelay, realQualities, offQualities;
    float ioRatio;
    void* object;
    void* user;
    int32_t uniqueID, version;
    ProcessReplacing processReplacing;
    void* processDoubleReplacing;
    char future[56];
};

/* Filled in by the plug-in for effGetInputProperties. */
typedef struct
{
    char label[64];
    int32_t flags, arrangementType;
    char shortLabel[8];
    char future[48];
} PinProperties;

/* The VST 2.4 numbers this host uses. */
enum
{
    effOpen = 0,
    effClose = 1,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effGetInputProperties = 33,
    effSetBypass = 44,
    effCanDo = 51,
    effGetTailSize = 52,

    audioMasterVersion = 1,
    audioMasterIOChanged = 13,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,

    pinIsActive = 1,
    pinIsStereo = 2,
    pinUseSpeaker = 4,
    speakerArrangementStereo = 1,

    /* No VST 2.4 opcode is this high; FST's placeholders are 100000 and more. */
    highestRealOpcode = 1000,
    /* Used for the block size the host announces and passes to effSetBlockSize, and for the length
       of every sample buffer here. */
    blockSize = 512,
    /* The expected peaks are at 10 + 45 = 55 (96 kHz) and 10 + 90 = 100 (192 kHz), both inside one
       512-sample block. */
    impulseAt = 10
};

/* What the plug-in told the host through its callback (possibly from another thread). */
static atomic_int ioChangedCalls;
/* Holds `initialDelay` as read during the callback itself, or -1 without an effect, so a check can
   tell whether the delay was already updated when the host was told. */
static atomic_int delayAtLastIoChanged;
static atomic_int unknownOpcode;
/* Set by `resumeAt` before it dispatches anything, so audioMasterGetSampleRate gives the new rate
   during the resume. */
static atomic_int hostRate;

static intptr_t hostCallback (Effect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    (void)index;
    (void)value;
    (void)ptr;
    (void)opt;
    switch (opcode)
    {
    case audioMasterVersion:
        return 2400;
    case audioMasterIOChanged:
        atomic_store (&delayAtLastIoChanged, effect != NULL ? effect->initialDelay : -1);
        atomic_fetch_add (&ioChangedCalls, 1);
        return 1;
    case audioMasterGetSampleRate:
        return atomic_load (&hostRate);
    case audioMasterGetBlockSize:
        return blockSize;
    default:
        /* Only opcodes above 1000 or below zero are recorded, and only the last one is kept. Every
           opcode not handled above gets 0. */
        if (opcode > highestRealOpcode || opcode < 0)
            atomic_store (&unknownOpcode, opcode);
        return 0;
    }
}

typedef struct
{
    Vst2CheckReport report;
    void* context;
    int failures;
} Checks;

/* The format attribute lets the compiler check the printf-style arguments of every `check` call. */
static void check (Checks* checks, int passed, const char* format, ...) __attribute__ ((format (printf, 3, 4)));

static void check (Checks* checks, int passed, const char* format, ...)
{
    char text[256];
    va_list args;
    va_start (args, format);
    /* Longer descriptions are cut to 255 characters. */
    vsnprintf (text, sizeof text, format, args);
    va_end (args);
    checks->report (checks->context, passed, text);
    if (! passed)
        ++checks->failures;
}

/* Lets the plug-in's message thread (Linux) or the host's message queue (Windows) deliver. */
static void waitBriefly (void)
{
#ifdef _WIN32
    MSG message;
    while (PeekMessageA (&message, NULL, 0, 0, PM_REMOVE))
    {
        TranslateMessage (&message);
        DispatchMessageA (&message);
    }
    Sleep (10);
#else
    const struct timespec pause = { 0, 10 * 1000 * 1000 };
    nanosleep (&pause, NULL);
#endif
}

/* Waits (at most five seconds, a guard against a hang) for audioMasterIOChanged number `calls`. */
static int waitForIoChanged (int calls)
{
    for (int i = 0; i < 500 && atomic_load (&ioChangedCalls) < calls; ++i)
        waitBriefly();
    return atomic_load (&ioChangedCalls) >= calls;
}

static intptr_t dispatch (Effect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

/* Suspends, sets the rate and block size, then resumes; the checks below expect the plug-in to
   send audioMasterIOChanged after this. */
static void resumeAt (Effect* effect, float rate)
{
    atomic_store (&hostRate, (int)rate);
    dispatch (effect, effMainsChanged, 0, 0, NULL, 0.0f);
    dispatch (effect, effSetSampleRate, 0, 0, NULL, rate);
    dispatch (effect, effSetBlockSize, 0, blockSize, NULL, 0.0f);
    dispatch (effect, effMainsChanged, 0, 1, NULL, 0.0f);
}

/* Runs `blocks` blocks of silence, then one block with a unit impulse at `impulseAt` on the
 * left channel; `left` and `right` receive that last block's output. */
static void runImpulse (Effect* effect, int blocks, float* left, float* right)
{
    /* Inputs are zeroed before every block. Each block overwrites `left` and `right`, so only the
       last of the `blocks + 1` blocks is left in them. */
    static float inLeft[blockSize], inRight[blockSize];
    float* inputs[2] = { inLeft, inRight };
    float* outputs[2] = { left, right };
    for (int b = 0; b <= blocks; ++b)
    {
        memset (inLeft, 0, sizeof inLeft);
        memset (inRight, 0, sizeof inRight);
        if (b == blocks)
            inLeft[impulseAt] = 1.0f;
        effect->processReplacing (effect, inputs, outputs, blockSize);
    }
}

/* On equal magnitudes the earlier index wins. */
static int peakIndex (const float* samples)
{
    int peak = 0;
    for (int i = 1; i < blockSize; ++i)
        if (fabsf (samples[i]) > fabsf (samples[peak]))
            peak = i;
    return peak;
}

/* Largest magnitude outside sample `except`. */
static float largestElsewhere (const float* samples, int except)
{
    /* Passing -1 excludes no sample, so the whole block is measured. */
    float largest = 0.0f;
    for (int i = 0; i < blockSize; ++i)
        if (i != except && fabsf (samples[i]) > largest)
            largest = fabsf (samples[i]);
    return largest;
}

typedef Effect* (*PluginMain) (HostCallback);

static PluginMain findEntry (const char* path)
{
#ifdef _WIN32
    HMODULE module = LoadLibraryA (path);
    return module != NULL ? (PluginMain)(void*)GetProcAddress (module, "VSTPluginMain") : NULL;
#else
    /* RTLD_NOW resolves every symbol at load time, so a library with unresolved symbols fails here
       and its error is printed. */
    void* module = dlopen (path, RTLD_NOW | RTLD_LOCAL);
    if (module == NULL)
        fprintf (stderr, "%s\n", dlerror());
    return module != NULL ? (PluginMain)dlsym (module, "VSTPluginMain") : NULL;
#endif
}

int vst2RunHostChecks (const char* libraryPath, Vst2CheckReport report, void* context)
{
    Checks checks = { report, context, 0 };
    static float left[blockSize], right[blockSize];

    const PluginMain pluginMain = findEntry (libraryPath);
    check (&checks, pluginMain != NULL, "the library exports VSTPluginMain");
    /* Nothing can run without an entry point, so the count here is 1. */
    if (pluginMain == NULL)
        return checks.failures;
    Effect* effect = pluginMain (hostCallback);
    /* Only a null effect stops the run; a wrong magic number is counted as a failure but the
       checks go on. */
    check (&checks, effect != NULL && effect->magic == 0x56737450, "VSTPluginMain returns an effect");
    if (effect == NULL)
        return checks.failures;
    dispatch (effect, effOpen, 0, 0, NULL, 0.0f);

    check (&checks, dispatch (effect, effCanDo, 0, 0, (void*)"bypass", 0.0f) == 1, "effCanDo (51) \"bypass\" answers 1");

    PinProperties pins[2];
    for (int i = 0; i < 2; ++i)
    {
        memset (&pins[i], 0, sizeof pins[i]);
        dispatch (effect, effGetInputProperties, i, 0, &pins[i], 0.0f);
    }
    /* The expected flags are 1 | 2 | 4 = 7 with arrangement 1 for pin 0, and 1 | 4 = 5 for pin 1. */
    check (&checks, pins[0].flags == (pinIsActive | pinIsStereo | pinUseSpeaker) && pins[0].arrangementType == speakerArrangementStereo,
           "input pin 0: active, first of a stereo pair, stereo arrangement (flags %d, arrangement %d)", pins[0].flags,
           pins[0].arrangementType);
    check (&checks, pins[1].flags == (pinIsActive | pinUseSpeaker), "input pin 1: active, not a pair's first (flags %d)", pins[1].flags);

    /* Resumed at 96 kHz: the latency reaches the host with audioMasterIOChanged. */
    resumeAt (effect, 96000.0f);
    check (&checks, waitForIoChanged (1), "audioMasterIOChanged (13) after the first resume at 96000 Hz");
    check (&checks, atomic_load (&delayAtLastIoChanged) == 45 && effect->initialDelay == 45,
           "initialDelay 45 at 96000 Hz (%d when the host was told, %d now)", atomic_load (&delayAtLastIoChanged), effect->initialDelay);
    const intptr_t tail96 = dispatch (effect, effGetTailSize, 0, 0, NULL, 0.0f);
    check (&checks, tail96 == 45, "effGetTailSize (52) gives 45 samples at 96000 Hz (got %ld)", (long)tail96);

    /* The filter: the impulse comes out low-passed, peaking at the latency. */
    runImpulse (effect, 2, left, right);
    /* Read at sample 55. A value strictly between 0.1 and 0.9 rules out both silence and a
       bypassed impulse. */
    const float filteredPeak = left[impulseAt + 45];
    check (&checks, peakIndex (left) == impulseAt + 45 && filteredPeak > 0.1f && filteredPeak < 0.9f,
           "processed: the impulse comes out filtered 45 samples later (peak %g at %d)", (double)filteredPeak,
           peakIndex (left) - impulseAt);

    /* Soft bypass: after the ramp (5 ms), the impulse comes out untouched, still 45 samples late. */
    dispatch (effect, effSetBypass, 0, 1, NULL, 0.0f);
    /* Eight silent blocks are 4096 samples, about 42.7 ms at 96 kHz, well past a 5 ms ramp of 480
       samples; the impulse comes in the ninth block. */
    runImpulse (effect, 8, left, right);
    check (&checks, fabsf (left[impulseAt + 45] - 1.0f) < 1.0e-6f && largestElsewhere (left, impulseAt + 45) < 1.0e-6f,
           "effSetBypass (44) on: the unfiltered impulse 45 samples later (%g there, %g elsewhere)", (double)left[impulseAt + 45],
           (double)largestElsewhere (left, impulseAt + 45));
    /* With -1 the entire right block must stay below 1e-6. */
    check (&checks, largestElsewhere (right, -1) < 1.0e-6f, "bypassed: the other channel stays silent");

    dispatch (effect, effSetBypass, 0, 0, NULL, 0.0f);
    runImpulse (effect, 8, left, right);
    /* Compared with the peak of the first filtered run, so the filter after bypass off must give
       the same output as before bypass was on. */
    check (&checks, fabsf (left[impulseAt + 45] - filteredPeak) < 1.0e-6f, "effSetBypass (44) off: filtered again (peak %g)",
           (double)left[impulseAt + 45]);

    /* Resumed at 192 kHz: a new latency, announced again, and the tail follows. */
    const int callsBefore = atomic_load (&ioChangedCalls);
    resumeAt (effect, 192000.0f);
    /* Waiting for one call past `callsBefore` means the announcement from the 96 kHz resume cannot
       satisfy this check. */
    check (&checks, waitForIoChanged (callsBefore + 1), "audioMasterIOChanged (13) after resuming at 192000 Hz");
    check (&checks, atomic_load (&delayAtLastIoChanged) == 90 && effect->initialDelay == 90,
           "initialDelay 90 at 192000 Hz (%d when the host was told, %d now)", atomic_load (&delayAtLastIoChanged), effect->initialDelay);
    const intptr_t tail192 = dispatch (effect, effGetTailSize, 0, 0, NULL, 0.0f);
    check (&checks, tail192 == 90, "effGetTailSize (52) gives 90 samples at 192000 Hz (got %ld)", (long)tail192);
    /* One silent block, then the impulse block; the peak is expected at sample 100. */
    runImpulse (effect, 1, left, right);
    check (&checks, peakIndex (left) == impulseAt + 90, "at 192000 Hz the impulse peaks 90 samples later (at %d)",
           peakIndex (left) - impulseAt);

    check (&checks, atomic_load (&unknownOpcode) == 0, "every host call uses a VST 2.4 opcode (last unknown: %d)",
           atomic_load (&unknownOpcode));

    /* The effect is suspended before effClose, the same order as in `resumeAt`. */
    dispatch (effect, effMainsChanged, 0, 0, NULL, 0.0f);
    dispatch (effect, effClose, 0, 0, NULL, 0.0f);
    return checks.failures;
}
