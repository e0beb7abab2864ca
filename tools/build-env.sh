# Sourced by the build scripts (tools/run.sh, tools/asan-stress.sh, tools/tsan-stress.sh,
# tools/fuzz.sh, tools/windows/build.sh, bench/compare-sox.sh): the Debian packages each kind of
# build needs, the rule naming its build folder, and configuring it from a preset of
# CMakePresets.json.

brevalon_repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What configuring and building brevalon-render needs (JUCE, its codecs, the editor's font,
# which the configuration embeds).
brevalon_renderer_packages=(
    build-essential cmake pkg-config ccache
    juce-modules-source libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
    fonts-dejavu-core
)
# The plug-ins on top: VST 2.4 from the FST headers, LV2.
brevalon_plugin_packages=(fst-dev lv2-dev)
# Making the Debian package: the manual as PDF (pandoc, WeasyPrint, which sets it in the DejaVu
# fonts); dpkg-shlibdeps comes with build-essential.
brevalon_package_packages=(pandoc weasyprint)
# The tests and benchmarks (xdotool sends the GUI tests real input through the X server, openbox
# is the window manager some of them run under), and the tools the package's test checks its
# desktop entry, PDF and manual page with.
brevalon_test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libx11-dev locales xdotool openbox
    sordi liblilv-dev
    desktop-file-utils poppler-utils man-db groff-base
)
# The fuzz build on top of the renderer and plug-ins: clang with its sanitizer and libFuzzer
# runtimes.
brevalon_fuzz_packages=(clang libclang-rt-dev libx11-dev)
# The Windows cross build: MinGW-w64, Wine to test under, zlib for MinGW.
brevalon_windows_packages=(mingw-w64 wine64 libz-mingw-w64-dev dpkg-dev cmake ccache juce-modules-source fst-dev)
# The comparison of brevalon-render with sox.
brevalon_bench_packages=(sox)

# Installs the given packages that are missing.
brevalon_install() {
    "$brevalon_repo/tools/install-packages.sh" "$@"
}

# The build folder of a variant (build, asan, tsan, fuzz, windows): OVERRIDE when given and not
# empty, else a folder under /tmp named after the variant and this checkout.
#   brevalon_build_dir VARIANT [OVERRIDE]
brevalon_build_dir() {
    if [ -n "${2:-}" ]; then
        printf '%s\n' "$2"
    else
        printf '/tmp/brevalon-%s-%s\n' "$1" "$(printf %s "$brevalon_repo" | md5sum | cut -c1-8)"
    fi
}

# ON when CI=true (warnings in the project's own code are errors there), else OFF.
brevalon_warnings_as_errors() {
    if [ "${CI:-}" = "true" ]; then echo ON; else echo OFF; fi
}

# Configures BUILD from the preset, with any further cache options.
#   brevalon_configure PRESET BUILD [OPTION...]
brevalon_configure() {
    local preset=$1 build=$2
    shift 2
    cmake -S "$brevalon_repo" -B "$build" --preset "$preset" "$@" >/dev/null
}
