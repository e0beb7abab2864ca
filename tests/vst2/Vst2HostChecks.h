/* A VST 2.4 host written from the published VST 2.4 numbers alone: it includes no VST header
 * (neither the FST headers nor the plug-in's generated ones), declares the effect structure
 * itself and writes every opcode as a number, so it agrees with the plug-in only where the
 * plug-in uses the real VST 2.4 values. Runs on Linux (dlopen) and Windows (LoadLibrary). */
#ifndef BREVALON_VST2_HOST_CHECKS_H
#define BREVALON_VST2_HOST_CHECKS_H

#ifdef __cplusplus
extern "C"
{
#endif

    /* Called once per check with its outcome and a description. */
    typedef void (*Vst2CheckReport) (void* context, int passed, const char* what);

    /* Loads the VST 2.4 library, then checks the host's soft bypass (effSetBypass), the tail size
     * (effGetTailSize) at two rates, and the latency change announced with audioMasterIOChanged
     * when the host resumes the plug-in at a new rate. Returns the number of failed checks. */
    int vst2RunHostChecks (const char* libraryPath, Vst2CheckReport report, void* context);

#ifdef __cplusplus
}
#endif

#endif
