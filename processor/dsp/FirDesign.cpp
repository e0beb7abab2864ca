#include "processor/dsp/FirDesign.h"

#include "processor/dsp/CornerCompensationTable.h"

#include <cmath>

namespace brevalon
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kKaiserBeta = 14.0;
const double kTrimThreshold = std::pow (10.0, -5.5);
constexpr int kMaxHalfLength = kMaxNominalLength >> 1;

// -0.1 dB as a linear factor, and how closely the cutoff search meets it (about 1e-5 dB) or
// how narrow its bracket may get: the trimming makes the magnitude jump by up to about 1e-5
// where a tap crosses the threshold, so the crossing may lie in such a jump.
const double kCornerMagnitude = std::pow (10.0, -0.1 / 20.0);
constexpr double kSearchTolerance = 1e-6;
constexpr double kCutoffResolutionHz = 1e-3;
// The search's bound: it converges in a few steps; this many always stop it.
constexpr int kMaxSearchSteps = 60;
// Distance of the cutoff above the -0.1 dB point in units of rate / window length, and the
// relative half-width of the first bracket around it.
constexpr double kCutoffOffset = 2.59;
constexpr double kFirstBracket = 0.03;

// The left half of the Kaiser window over the N taps (the centre's value is 1). The taps before
// firstInside lie outside the window.
struct HalfWindow
{
    int nominalLength = 0;
    int half = 0;
    int firstInside = 0;
    std::array<double, kMaxHalfLength> values{};
};

HalfWindow kaiserHalfWindow (double windowParameter, double sampleRate) noexcept
{
    HalfWindow window;
    window.nominalLength = nominalLengthFor (sampleRate);
    window.half = window.nominalLength >> 1;

    const double windowLength = std::exp (windowParameter) + 1.0;
    const double centre = (window.nominalLength - 1) / 2.0;
    const double besselAtBeta = besselI0 (kKaiserBeta);
    for (int i = 0; i < window.half; ++i)
    {
        const double u = (i - centre) / windowLength + 0.5;
        if (u >= 0.0 && u <= 1.0)
        {
            const double t = 2.0 * u - 1.0;
            window.values[static_cast<size_t> (i)] = besselI0 (kKaiserBeta * std::sqrt (1.0 - t * t)) / besselAtBeta;
        }
        else
        {
            window.firstInside = i + 1;
        }
    }
    return window;
}

FirDesign windowedSinc (const HalfWindow& window, double sincCutoffHz, double sampleRate) noexcept
{
    FirDesign design;
    const int n = window.nominalLength;
    const int half = window.half;
    design.nominalLength = n;

    const double centre = (n - 1) / 2.0;
    const double omega = 2.0 * kPi * sincCutoffHz / sampleRate;

    // Untrimmed taps. Only the left half is computed and then mirrored, so the filter is
    // symmetric bit for bit; the centre tap's window value is exactly 1.
    std::array<double, kMaxNominalLength + 1> untrimmed{};
    for (int i = window.firstInside; i < half; ++i)
    {
        const double d = i - centre;
        const double tap = std::sin (omega * d) / (kPi * d) * window.values[static_cast<size_t> (i)];
        untrimmed[static_cast<size_t> (i)] = tap;
        untrimmed[static_cast<size_t> (n - 1 - i)] = tap;
    }
    untrimmed[static_cast<size_t> (half)] = 2.0 * sincCutoffHz / sampleRate;

    // Trim the outer taps below the threshold, symmetrically.
    int z = 0;
    while (z < half && std::abs (untrimmed[static_cast<size_t> (z)]) < kTrimThreshold)
        ++z;

    const int m = n - 2 * z;
    double sum = 0.0;
    for (int i = z; i < n - z; ++i)
        sum += untrimmed[static_cast<size_t> (i)];

    for (int k = 0; k < m; ++k)
        design.coefficients[static_cast<size_t> (k)] = untrimmed[static_cast<size_t> (z + k)] / sum;

    design.count = m;
    design.readOffset = half - (m >> 1);
    return design;
}

// The magnitude at one frequency of the trimmed, normalised design for any sinc cutoff, with the
// window fixed. What does not depend on the cutoff is computed once, so one evaluation costs a
// few operations per tap; sines and cosines of the tap positions come from their recurrences.
class CornerProbe
{
public:
    CornerProbe (const HalfWindow& window, double frequencyHz, double rate) noexcept
        : reach (window.half - window.firstInside),
          sampleRate (rate)
    {
        // Tap k to either side of the centre is the window's value at i = half - k times
        // sin (omega k) / (pi k); its term in the zero-phase response is 2 cos (theta k) times the
        // tap. Taps beyond the window's reach are 0.
        const double theta = 2.0 * kPi * frequencyHz / sampleRate;
        const double twoCos = 2.0 * std::cos (theta);
        double cosinePrevious = 1.0;
        double cosine = std::cos (theta);
        for (int k = 1; k <= reach; ++k)
        {
            scaledWindow[static_cast<size_t> (k)] = window.values[static_cast<size_t> (window.half - k)] / (kPi * k);
            cosines[static_cast<size_t> (k)] = cosine;
            const double next = twoCos * cosine - cosinePrevious;
            cosinePrevious = cosine;
            cosine = next;
        }
    }

    double magnitudeFor (double sincCutoffHz) const noexcept
    {
        const double omega = 2.0 * kPi * sincCutoffHz / sampleRate;
        const double twoCos = 2.0 * std::cos (omega);
        double sinePrevious = 0.0;
        double sine = std::sin (omega);
        double response = 0.0;
        double sum = 0.0;
        double keptResponse = 0.0;
        double keptSum = 0.0;
        for (int k = 1; k <= reach; ++k)
        {
            const double tap = scaledWindow[static_cast<size_t> (k)] * sine;
            response += tap * cosines[static_cast<size_t> (k)];
            sum += tap;
            // The design trims the taps below the threshold from the outside in: the sums up to
            // the outermost tap it keeps are the ones that count.
            if (std::abs (tap) >= kTrimThreshold)
            {
                keptResponse = response;
                keptSum = sum;
            }
            const double next = twoCos * sine - sinePrevious;
            sinePrevious = sine;
            sine = next;
        }
        const double centreTap = 2.0 * sincCutoffHz / sampleRate;
        return std::abs ((centreTap + 2.0 * keptResponse) / (centreTap + 2.0 * keptSum));
    }

private:
    int reach;
    double sampleRate;
    std::array<double, kMaxHalfLength + 1> scaledWindow{};
    std::array<double, kMaxHalfLength + 1> cosines{};
};

// The sinc cutoff that puts the design's -0.1 dB point at the corner, for a rate without a table
// section. With the cutoff at the corner the corner lies near -6 dB; with the cutoff at half the
// rate every tap but the centre vanishes and the corner is at 0 dB. In between the magnitude at
// the corner rises steadily, so the crossing is bracketed. The Kaiser window (beta 14) puts the
// -0.1 dB point about 2.59 * rate / window length below the cutoff, which gives a narrow first
// bracket (widened to the full one if it misses); the Illinois variant of the false position
// method then narrows it to the crossing within a fixed number of steps, usually four or five.
double searchCutoff (const HalfWindow& window, double windowParameter, double cornerHz, double sampleRate) noexcept
{
    const CornerProbe probe (window, cornerHz, sampleRate);
    auto error = [&probe] (double cutoff) { return probe.magnitudeFor (cutoff) - kCornerMagnitude; };

    const double nyquist = 0.5 * sampleRate;
    const double offset = kCutoffOffset * sampleRate / (std::exp (windowParameter) + 1.0);
    double low = std::fmin (cornerHz + (1.0 - kFirstBracket) * offset, nyquist);
    double high = std::fmin (cornerHz + (1.0 + kFirstBracket) * offset, nyquist);
    double errorLow = error (low);
    if (! (errorLow < 0.0 && low < high))
    {
        low = cornerHz;
        errorLow = error (low);
    }
    double errorHigh = error (high);
    if (! (errorHigh > 0.0))
    {
        high = nyquist;
        errorHigh = error (high);
    }
    if (! (errorLow < 0.0))
        return low;
    if (! (errorHigh > 0.0))
        return high;

    double cutoff = low;
    int lastSide = 0;
    for (int step = 0; step < kMaxSearchSteps; ++step)
    {
        cutoff = (low * errorHigh - high * errorLow) / (errorHigh - errorLow);
        const double e = error (cutoff);
        if (std::abs (e) < kSearchTolerance || high - low < kCutoffResolutionHz)
            break;
        if (e < 0.0)
        {
            low = cutoff;
            errorLow = e;
            if (lastSide < 0)
                errorHigh *= 0.5;
            lastSide = -1;
        }
        else
        {
            high = cutoff;
            errorHigh = e;
            if (lastSide > 0)
                errorLow *= 0.5;
            lastSide = 1;
        }
    }
    return cutoff;
}

double tableCutoff (const double* row, double windowParameter) noexcept
{
    // Horner's scheme for c0 + c1 g + ... + c9 g^9.
    double fc = row[CornerCompensationTable::polynomialDegree];
    for (int k = CornerCompensationTable::polynomialDegree - 1; k >= 0; --k)
        fc = fc * windowParameter + row[k];
    return fc;
}
} // namespace

int nominalLengthFor (double sampleRate) noexcept
{
    auto n = static_cast<int> (std::floor (sampleRate / 192000.0 * 180.0 + 0.5));
    return (n % 2 == 0) ? n + 1 : n;
}

double windowParameterFor (double slope, double sampleRate) noexcept
{
    const double gLow = std::log (sampleRate * 18.0 / 192000.0);
    const double gHigh = std::log (sampleRate * 180.0 / 192000.0);
    return gLow + slope * (gHigh - gLow);
}

FirDesign designLowpass (double cornerHz, double slope, double sampleRate) noexcept
{
    const double g = windowParameterFor (slope, sampleRate);
    const HalfWindow window = kaiserHalfWindow (g, sampleRate);
    const double* row = CornerCompensationTable::rowFor (cornerHz, sampleRate);
    const double cutoff =
        row != nullptr ? tableCutoff (row, g) : searchCutoff (window, g, CornerCompensationTable::keyFor (cornerHz), sampleRate);
    return windowedSinc (window, cutoff, sampleRate);
}

FirDesign designWindowedSinc (double sincCutoffHz, double windowParameter, double sampleRate) noexcept
{
    return windowedSinc (kaiserHalfWindow (windowParameter, sampleRate), sincCutoffHz, sampleRate);
}

double compensatedCutoff (double cornerHz, double windowParameter, double sampleRate) noexcept
{
    if (const double* row = CornerCompensationTable::rowFor (cornerHz, sampleRate))
        return tableCutoff (row, windowParameter);
    return searchCutoff (kaiserHalfWindow (windowParameter, sampleRate), windowParameter, CornerCompensationTable::keyFor (cornerHz),
                         sampleRate);
}

double besselI0 (double x) noexcept
{
    const double q = (x * 0.5) * (x * 0.5);
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k <= 79; ++k)
    {
        term = term * q / (static_cast<double> (k) * k);
        sum += term;
        if (term < 1e-6)
            break;
    }
    return sum;
}

double magnitudeAt (const double* taps, int count, double nu) noexcept
{
    const double x = 2.0 * std::cos (kPi * nu);
    double sPrev = 0.0;
    double sPrev2 = 0.0;
    for (int n = 0; n < count; ++n)
    {
        const double s = taps[n] + x * sPrev - sPrev2;
        sPrev2 = sPrev;
        sPrev = s;
    }
    const double power = sPrev * sPrev + sPrev2 * sPrev2 - x * sPrev * sPrev2;
    return power > 0.0 ? std::sqrt (power) : 1e-12;
}

} // namespace brevalon
