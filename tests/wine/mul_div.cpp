// MulDiv: rounding of halves on each side of zero, negative denominators,
// a zero denominator, products past 32 bits and results past the int range.
// The same source runs against our layer (a test compares it with the
// expected lines) and under Wine (scripts/check-under-wine.sh).
#include <windows.h>

#include <cstdio>

int main()
{
    const int cases[][3] = {
        {2540, 100, 96},   {2540, 96, 96},  {5, 1, 2},           {-5, 1, 2},          {5, -1, 2},
        {5, 1, -2},        {-5, -1, -2},    {7, 1, 2},           {1, 1, 3},           {2, 1, 3},
        {-2, 1, 3},        {1, 1, 0},       {0, 0, 0},           {65536, 65536, 2},   {65536, 65536, 65536},
        {2147483647, 2, 2}, {2147483647, 2, 1}, {-2147483647, 1, 1}, {-2147483647 - 1, 1, 1},
        {-2147483647 - 1, -1, 1}, {2147483647, 1, -1},
    };
    for (const auto& c : cases)
        printf("MulDiv(%d, %d, %d) = %d\n", c[0], c[1], c[2], MulDiv(c[0], c[1], c[2]));
    return 0;
}
