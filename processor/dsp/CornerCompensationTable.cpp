#include "processor/dsp/CornerCompensationTable.h"

#include <cmath>

namespace brevalon
{

const double* CornerCompensationTable::sectionFor (double sampleRate) noexcept
{
    for (size_t s = 0; s < sectionRates.size(); ++s)
        if (values[s * sectionSize] == sampleRate)
            return values.data() + s * sectionSize;
    return nullptr;
}

int CornerCompensationTable::keyIndexFor (double cornerHz) noexcept
{
    // Written so that NaN clamps to the first key.
    const double corner = cornerHz > lastKey ? lastKey : (cornerHz >= firstKey ? cornerHz : firstKey);
    const int row = static_cast<int> (std::floor ((corner - firstKey) / keyStep));
    if (row >= rowCount - 1)
        return rowCount - 1;
    // Both distances are exact, so only a corner exactly halfway counts as a tie; it rounds up,
    // as the value's text does.
    const double lowerKey = firstKey + keyStep * row;
    return (lowerKey + keyStep) - corner <= corner - lowerKey ? row + 1 : row;
}

double CornerCompensationTable::keyFor (double cornerHz) noexcept
{
    return firstKey + keyStep * keyIndexFor (cornerHz);
}

const double* CornerCompensationTable::rowFor (double cornerHz, double sampleRate) noexcept
{
    const double* section = sectionFor (sampleRate);
    if (section == nullptr)
        return nullptr;
    return section + 1 + keyIndexFor (cornerHz) * rowSize + 1;
}

} // namespace brevalon
