/* The checks of Vst2HostChecks.c as a console program, for the Windows DLL under Wine:
 *
 *   IndependentVst2Host Brevalon.dll */
#include "Vst2HostChecks.h"

#include <stdio.h>

static void print (void* context, int passed, const char* what)
{
    (void)context;
    printf ("%s %s\n", passed ? "ok  " : "FAIL", what);
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf (stderr, "usage: %s VST2-library\n", argv[0]);
        return 2;
    }
    const int failures = vst2RunHostChecks (argv[1], print, NULL);
    printf ("%d failure(s)\n", failures);
    return failures == 0 ? 0 : 1;
}
